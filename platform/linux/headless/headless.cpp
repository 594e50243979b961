#include <linux/limits.h>  // PATH_MAX, from the kernel: freestanding compilers do not all give it
#include <signal.h>

#include "platform/linux/headless/keyscript.h"
#include "platform/linux/disk_cache.h"
#include "platform/linux/host.h"
#include "platform/messages.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/linux/frontend.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keyboard_buffer.h"
#include "platform/pc/ports.h"
#include "platform/runtime.h"

namespace {

const char* script;
unsigned snapshotCount;
bool shownOutside;
// The snapshot file: the folder and "/", set at the start, then the snapshot's
// number at number and "." and its kind at kind. Without snapshots number is
// null. The folder passed the check at the start, so it is shorter than PATH_MAX.
char path[PATH_MAX + 16];
char* number;
char* kind;

void Save(const char* suffix, const void* bytes, int count) {
    PutText(kind, suffix);
    int file = HostOpen(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool saved = file >= 0 && HostWrite(file, bytes, count) == count;
    if (file >= 0 && HostClose(file) != 0) saved = false;
    if (!saved) Complain("MOX_SNAPSHOTS: cannot write ", path, 300);
}

// Writes form at at, each "#" in it the next of values in decimal.
char* Fill(char* at, const char* form, const uint32_t* values) {
    for (; *form; ++form) {
        if (*form == '#') at = PutNumber(at, *values++, 1, 10);
        else *at++ = *form;
    }
    return at;
}

void Snapshot(const char* event, int exitCode) {
    if (!number) return;
    static char report[2048];
    const uint32_t values[] = {ConsoleCursorColumn(), ConsoleCursorRow(), CursorStartLine,  CursorEndLine,
                               ConsoleAttribute(),    RetracesBegun,      uint32_t(exitCode)};
    char* at = PutText(PutText(report, "event "), event);
    at = Fill(at, "\ncursor # #\ncursor-lines # #\nattribute #\nretraces #\npalette ", values);
    // Lower-case hex digits: setting bit 5 leaves the digits alone and lowers A-F.
    for (const uint8_t* value = ColourRegisters[0]; value < ColourRegisters[0] + sizeof ColourRegisters; ++value) {
        at = PutNumber(at, *value, 2, 16);
        at[-1] |= 0x20;
        at[-2] |= 0x20;
    }
    *at++ = '\n';
    if (exitCode >= 0) at = Fill(at, "exit-code #\n", values + 6);

    kind = PutText(PutNumber(number, ++snapshotCount, 4, 10), ".");
    Save("bin", ScreenMemory, ScreenBytes);
    Save("txt", report, int(at - report));
}

// A Ctrl-Break in the script is pressed once the key before it has been read;
// for an extended key, once its first code has, as the BIOS hands over a key whole.
// So the script never stands at a Ctrl-Break when the program asks for a key.
void PressBreaksDue() {
    for (const char* after = script; NextScriptKey(after) == ScriptBreak; script = after) BreakPressed();
}

// The callers ask only when the buffer is empty.
void TakeKeys(bool) {
    int key = NextScriptKey(script);
    if (key == ScriptEnd) {
        Complain("out of keys", "", 0);
        EndWithNotice(254, nullptr, 0);
    }
    if (key >= ScriptExtended) {
        KeyboardPush(KeyExtendedLead);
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

// Without a notice, length is 0 and nothing is written.
void End(uint8_t exitCode, const char* notice, int length) {
    Snapshot("exit", exitCode);
    HostWrite(1, notice, length);
}

// A Ctrl-C that the host reports is Ctrl-Break.
void Interrupted(int) { BreakPressed(); }

// The other ending signals end the program by that signal, once the disk
// cache is written: the handler acts once, then the signal's own action.
void EndBySignal(int signal) {
    FlushDiskCache();
    HostKill(HostProcessId(), signal);
}

bool Start() {
    script = HostSetting("MOX_KEYS");
    for (const char* at = script;;) {
        int key = NextScriptKey(at);
        if (key == ScriptEnd) break;
        if (key == ScriptMalformed) {
            Complain("MOX_KEYS: not a key: ", at, 16);
            return false;
        }
    }
    // Empty stands for none.
    const char* folder = HostSetting("MOX_SNAPSHOTS");
    if (folder && *folder) {
        int check = HostOpen(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (check < 0) {
            Complain("MOX_SNAPSHOTS: not a folder: ", folder, 200);
            return false;
        }
        HostClose(check);
        number = PutText(PutText(path, folder), "/");
    }
    HostAction interrupt = {Interrupted, SA_RESTART, nullptr, 0};  // the file services do not retry
    HostSetAction(SIGINT, &interrupt, nullptr);
    static const uint8_t ending[] = {SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};
    for (uint8_t signal : ending) HostCatch(signal, EndBySignal, 0, SA_RESETHAND | SA_NODEFER);
    PressBreaksDue();
    return true;
}

}  // namespace

const FrontEnd HeadlessFrontEnd = {TakeKeys, KeyRead, ReadInputStatus, Written, Unseen, Unseen, Unseen, End, Start};
