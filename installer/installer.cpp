#include "installer/installer.h"

#include <string.h>

#include "editor/editor.h"
#include "package/extract.h"
#include "format/package_block.h"
#include "package/separate.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/dos/dirs.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/dos/program.h"
#include "platform/runtime.h"
#include "screen/banner.h"
#include "screen/console_helpers.h"
#include "screen/fades.h"
#include "screen/layout.h"
#include "screen/picture.h"
#include "screen/progress.h"

Text DestinationPath;

namespace {

// The keys that end the destination field; a constant, so that the field is
// handed the set where it lies.
constexpr TerminatorKeys EnterOrEsc = [] {
    TerminatorKeys keys = {};
    keys.bits[KeyEnter / 8] |= 1 << (KeyEnter % 8);
    keys.bits[KeyEsc / 8] |= 1 << (KeyEsc % 8);
    return keys;
}();

void WriteMessage(const char* message) {
    static Text text;
    Assign(text, message, int(strlen(message)));
    WriteHighlighted(text, Green);
}

bool HasWildcard(const Text& path) {
    for (int i = 0; i < path.length; ++i)
        if (path.chars[i] == '?' || path.chars[i] == '*') return true;
    return false;
}

// The destination is taken when it is an existing directory named without
// wildcards, or when it can be made. A plain file, or a wildcard that matches,
// brings the field back as a failed make-directory does: extracting into it
// could only end with a run-time report.
bool DestinationReady() {
    uint8_t found;
    if (FindFirst(DestinationPath, AttributeDirectory, found) == DosOk)
        return (found & AttributeDirectory) && !HasWildcard(DestinationPath);
    return MakeDir(DestinationPath) == DosOk;
}

[[noreturn]] void Abort() {
    Text temp;
    TempArchiveName(temp);
    Check(FileErase(temp));
    ChangeInTheDark([] {
        SetColours(White, Black);
        ConsoleClearScreen();
    });
    EndProgram(0);
}

}  // namespace

void RunInstaller() {
    SetCursorShape(CursorHidden);
    BarPosition = {BarColumn, BarRow};
    ConsoleWriteLineEnd();
    SeparateArchive(ArchiveOffset);
    WriteMessage("separated installation package archive from executable...");
    ConsoleWriteLineEnd();
    CheckArchive();
    WriteMessage("file allocation index read...");

    ChangeInTheDark(ShowScreenImage);
    SetLamp(LampUserInputColumn, LampUserInputRow, LampActive, Black);
    WritePrompt("destination");

    for (;;) {
        SetCursorShape(CursorUnderline);
        uint8_t key = EditField(FieldColumn, FieldRow, FieldWidth, FieldFillColour, FieldTextColour, FieldBackground,
                                FieldFill, EnterOrEsc, DisplayTyped, DestinationPath);
        if (key == KeyEsc) Abort();
        SetCursorShape(CursorHidden);
        ExpandPath(DestinationPath, DestinationPath);
        // One trailing backslash goes, except a drive root's: a bare "C:"
        // would mean the drive's current directory, not its root.
        if (LastChar(DestinationPath) == '\\' && DestinationPath.length > 3) --DestinationPath.length;
        if (DestinationReady()) break;
    }

    SetLamp(LampUserInputColumn, LampUserInputRow, LampDone, Black);
    ShowReleaseBanner();
    ExtractPackage(DestinationPath);

    ChangeInTheDark(ConsoleClearScreen);
    // The destination is not needed after this: it becomes the path of the
    // release's information program.
    Text& information = DestinationPath;
    if (LastChar(information) == '\\') --information.length;
    Append(information, "\\DOCS\\MOX-INFO.EXE");
    Text noArguments = {};
    RunProgram(information, noArguments);
    SetCursorShape(CursorUnderline);
    EndProgram(0);
}
