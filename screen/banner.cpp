#include "screen/banner.h"

#include "format/package_block.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "screen/console_helpers.h"
#include "screen/layout.h"
#include "screen/picture.h"

namespace {

template <int N>
void WriteLine(uint8_t row, const char* label, const ShortText<N>& value) {
    WriteAt({BannerColumn, row}, label);
    ConsoleWrite(value);
}

}  // namespace

const Text& RestoreReleaseName(const ReleaseInfo& release) {
    static Text name;
    int length = Length(release.name);
    for (int i = 0; i < length; ++i) name.chars[i] = char(release.name.chars[i] - NameOffset);
    // The packer pads a short name with code 0 before raising it, so the
    // padding comes back as trailing zeros; a zero inside the name stays.
    while (length && name.chars[length - 1] == 0) --length;
    name.length = uint8_t(length);
    return name;
}

void ShowReleaseBanner() {
    const ReleaseInfo& release = PackageData.release;
    const Text& name = RestoreReleaseName(release);
    SetLamp(LampValidationColumn, LampValidationRow, LampActive, Black);
    SetColours(LightGrey, Black);
    WriteLine(BannerRow, "releaser: ", name);
    WriteLine(BannerRow + 1, "date: ", release.date);
    WriteLine(BannerRow + 2, "time: ", release.time);
    WriteAt({BannerColumn, BannerRow + 4}, "hit a key to start unpacking...");

    // One code only: an extended key leaves its scan code for the next wait.
    WaitForKey();

    WritePrompt("progress      ");
    MoveCursor(FieldColumn, FieldRow);
    WriteRun(' ', FieldWidth);
    SetLamp(LampValidationColumn, LampValidationRow, LampDone, Black);
}
