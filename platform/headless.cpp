#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/frontend.h"
#include "platform/keyscript.h"
#include "platform/ports.h"

namespace {

const char* script;
const char* snapshotFolder;
unsigned snapshotCount;
bool shownOutside;

// One line on standard error; detail is cut at a line end, and at count.
void Complain(const char* what, const char* detail, int count) {
    int length = 0;
    while (length < count && (unsigned char)detail[length] >= ' ') ++length;
    char line[320];
    length = snprintf(line, sizeof line, "%s%.*s\n", what, length, detail);
    // Standard error is the last resort: a failed write has nowhere to go.
    if (write(2, line, length)) {}
}

bool WriteFile(const char* path, const void* bytes, int count) {
    int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return false;
    bool written = write(file, bytes, count) == count;
    return close(file) == 0 && written;
}

void Snapshot(const char* event, int exitCode) {
    if (!snapshotFolder) return;
    ++snapshotCount;
    static char report[2048];
    int length = snprintf(report, sizeof report,
                          "event %s\ncursor %d %d\ncursor-lines %d %d\nattribute %d\nretraces %u\npalette ", event,
                          ConsoleCursorColumn(), ConsoleCursorRow(), CursorStartLine, CursorEndLine,
                          ConsoleAttribute(), unsigned(RetracesBegun));
    const uint8_t* value = &ColourRegisters[0][0];
    for (int i = 0; i < 256 * 3; ++i) {
        report[length++] = "0123456789abcdef"[value[i] >> 4];
        report[length++] = "0123456789abcdef"[value[i] & 15];
    }
    report[length++] = '\n';
    if (exitCode >= 0) length += snprintf(report + length, sizeof report - length, "exit-code %d\n", exitCode);

    static char path[4200];
    int base = snprintf(path, sizeof path, "%s/%04u.", snapshotFolder, snapshotCount);
    if (base > int(sizeof path) - 4) return Complain("MOX_SNAPSHOTS: path too long: ", snapshotFolder, 200);
    strcpy(path + base, "bin");
    bool saved = WriteFile(path, ScreenMemory, ScreenBytes);
    strcpy(path + base, "txt");
    if (!saved || !WriteFile(path, report, length)) Complain("MOX_SNAPSHOTS: cannot write ", path, 300);
}

// A Ctrl-Break in the script is pressed once the key before it has been read;
// for an extended key, once its first code has, as the BIOS hands over a key whole.
void PressBreaksDue() {
    const char* after = script;
    while (NextScriptKey(after) == ScriptBreak) {
        script = after;
        BreakPressed();
    }
}

void TakeKeys(bool) {
    if (KeyboardWaiting()) return;
    PressBreaksDue();
    int key = NextScriptKey(script);
    if (key == ScriptEnd) {
        Complain("out of keys", "", 0);
        EndWithNotice(254, nullptr, 0);
    }
    if (key >= ScriptExtended) {
        KeyboardPush(0);
        key -= ScriptExtended;
    }
    KeyboardPush(uint8_t(key));
}

void KeyRead() {
    Snapshot("read-key", -1);
    PressBreaksDue();
}

// No time passes: the reads alternate between outside a retrace and the
// start of a new one, so each wait for a retrace costs exactly one.
uint8_t ReadInputStatus() {
    shownOutside = !shownOutside;
    if (shownOutside) return 0;
    ++RetracesBegun;
    return StatusRetrace;
}

// Nothing is shown while the program runs; the snapshots are the record.
void Written(const char*, int) {}
void Unseen() {}

void End(uint8_t exitCode, const char* notice, int length) {
    Snapshot("exit", exitCode);
    if (notice && write(1, notice, length)) {}
}

}  // namespace

const FrontEnd HeadlessFrontEnd = {TakeKeys, KeyRead, ReadInputStatus, Written, Unseen, Unseen, Unseen, End};

bool HeadlessStart() {
    script = getenv("MOX_KEYS");
    for (const char* at = script;;) {
        int key = NextScriptKey(at);
        if (key == ScriptEnd) break;
        if (key == ScriptMalformed) {
            Complain("MOX_KEYS: not a key: ", at, 16);
            return false;
        }
    }
    snapshotFolder = getenv("MOX_SNAPSHOTS");
    if (snapshotFolder && !*snapshotFolder) snapshotFolder = nullptr;
    struct stat folder;
    if (snapshotFolder && (stat(snapshotFolder, &folder) != 0 || !S_ISDIR(folder.st_mode))) {
        Complain("MOX_SNAPSHOTS: not a folder: ", snapshotFolder, 200);
        return false;
    }
    snapshotCount = 0;
    shownOutside = false;
    PressBreaksDue();
    return true;
}
