#include "screen/banner.h"

#include "package/package_block.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/console_helpers.h"
#include "screen/picture.h"

namespace {

constexpr int BannerColumn = 47;

void WriteLine(int row, const char* label, int labelLength, const char* value, int valueLength) {
    MoveCursor(BannerColumn, uint8_t(row));
    ConsoleWrite(label, labelLength);
    ConsoleWrite(value, valueLength);
}

}  // namespace

Text RestoreReleaseName(const ReleaseInfo& release) {
    Text name;
    Assign(name, release.name);
    // The packer pads a short name with code 0 before raising it, so the
    // padding comes back as trailing zeros; a zero inside the name stays.
    for (int i = 0; i < name.length; ++i) name.chars[i] = char(uint8_t(name.chars[i]) - NameOffset);
    while (name.length && LastChar(name) == 0) --name.length;
    return name;
}

void ShowReleaseBanner() {
    const ReleaseInfo& release = PackageData.release;
    Text name = RestoreReleaseName(release);
    SetLamp(LampValidationColumn, LampValidationRow, LampActive, 0);
    SetColours(7, 0);
    WriteLine(14, "releaser: ", 10, name.chars, name.length);
    WriteLine(15, "date: ", 6, release.date.chars, release.date.length);
    WriteLine(16, "time: ", 6, release.time.chars, release.time.length);
    MoveCursor(BannerColumn, 18);
    ConsoleWrite("hit a key to start unpacking...");

    // One code only: an extended key leaves its scan code for the next wait.
    while (!KeyPressed()) {
    }
    ReadKey();

    SetColours(15, 0);
    MoveCursor(38, 7);
    ConsoleWrite("progress      ");
    MoveCursor(37, 8);
    for (int i = 0; i < 43; ++i) ConsoleWriteChar(' ');
    SetLamp(LampValidationColumn, LampValidationRow, LampDone, 0);
}
