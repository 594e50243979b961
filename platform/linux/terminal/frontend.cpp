#include <poll.h>
#include <string.h>
#include <sys/ioctl.h>

#include "platform/messages.h"
#include "platform/pc/console.h"
#include "platform/linux/frontend.h"
#include "platform/pc/keyboard_buffer.h"
#include "platform/linux/host.h"
#include "platform/pc/ports.h"
#include "platform/linux/cp437.h"
#include "platform/linux/terminal/ask.h"
#include "platform/linux/terminal/device.h"
#include "platform/linux/terminal/keys.h"

namespace {

constexpr int64_t Millisecond = 1000000, Second = 1000 * Millisecond;
// 80x25 text mode shows 70.087 frames a second.
constexpr int64_t RetracePeriod = 14268003;
constexpr int64_t FrameInterval = Second / 60;
constexpr int64_t KeyTestTime = 15 * Millisecond;
// How often output that reads no key looks for a Ctrl-C.
constexpr int64_t BreakTestInterval = 50 * Millisecond;

char frame[FrameBytes];
uint8_t input[1024];
int inputLength;
int64_t inputAt, breakTestAt;

bool windowSmall;
int64_t nextFrameAt;
bool framePending;

int64_t clockStart, statusReadAt;
bool retraceShown;
// The stream's last line has no line end yet.
bool streamLineOpen;

int64_t Now() {
    timespec now;
    HostClock(CLOCK_MONOTONIC, &now);
    return now.tv_sec * Second + now.tv_nsec;
}

void Present(bool force);

// Takes in what the terminal sends and, with keys, delivers every key that is
// complete, until a key waits in the buffer, Ctrl-C was pressed or the time
// until has come. It wakes for a lone Esc's wait and for a frame held back.
// Without keys it only looks for Ctrl-C: what else was typed waits, to be
// read as keys or handed on to the program that runs next.
void TakeInput(int64_t until, bool keys) {
    for (;;) {
        int64_t deadline = until;
        if (inputLength && inputAt + EscapeDelay < deadline) deadline = inputAt + EscapeDelay;
        if (framePending && nextFrameAt < deadline) deadline = nextFrameAt;
        int64_t wait = (deadline - Now()) / Millisecond + 1;
        bool broken = false;
        if (HostPoll(TerminalInputs, 2, wait > 1 << 30 ? -1 : wait < 0 ? 0 : int(wait)) > 0) {
            char drain[64];
            HostRead(TerminalInputs[1].fd, drain, sizeof drain);
            if (TerminalInputs[0].revents) {
                // A full buffer takes the newest bytes over its last ones, as
                // the BIOS drops keys.
                int at = inputLength < int(sizeof input) ? inputLength : int(sizeof input) - 16;
                long count = HostRead(TerminalFd(), input + at, long(sizeof input) - at);
                // A terminal that has hung up presses no more keys: the
                // program ends as at Ctrl-Break. (The terminal blocks and the
                // handlers restart reads, so nothing else fails a read.)
                broken = count <= 0;
                for (long i = 0; i < count; ++i) broken |= !keys && input[at + i] == KeyCtrlC;
                if (count > 0) inputLength = at + int(count);
                inputAt = Now();
            }
        }
        int64_t now = Now();
        bool complete = inputLength == int(sizeof input) || now >= inputAt + EscapeDelay;
        int used = 0, key, count;
        while (keys && used < inputLength && (count = DecodeKey(input + used, inputLength - used, complete, key))) {
            used += count;
            if (key == KeyBreak) {
                broken = true;
                continue;
            }
            if (key >= KeyExtended) KeyboardPush(KeyExtendedLead);
            if (key >= 0) KeyboardPush(uint8_t(key));
        }
        memmove(input, input + used, size_t(inputLength - used));
        inputLength -= used;
        // Ctrl-Break empties the keyboard buffer, and what came after it.
        if (broken) {
            inputLength = 0;
            BreakPressed();
        }
        if (framePending || RedrawWanted) Present(false);
        if (KeyboardWaiting() || broken || now >= until) return;
    }
}

// The first whole-screen change leaves the command line for the alternate
// screen; whether the screen is drawn there.
bool FollowScreen() {
    if (!FullScreen && WholeScreenChanged) TerminalEnterFullScreen();
    return FullScreen;
}

// Sends what changed; at most one frame in FrameInterval unless forced, and a
// frame held back is sent once it is due.
void Present(bool force) {
    if (!FollowScreen()) return;
    int64_t now = Now();
    framePending = !force && now < nextFrameAt;
    if (framePending) return;
    nextFrameAt = now + FrameInterval;
    char* out = frame;
    if (RedrawWanted) {
        RedrawWanted = 0;
        View.valid = false;
        winsize size;
        if (HostIoctl(TerminalFd(), TIOCGWINSZ, &size) == 0 && size.ws_col && size.ws_row) {
            windowSmall = size.ws_col < ScreenColumns || size.ws_row < ScreenRows;
            View.left = (size.ws_col - ScreenColumns) / 2;
            View.top = (size.ws_row - ScreenRows) / 2;
        }
        if (windowSmall) out = PutText(out, "\33[0m\33[?25l\33[H\33[2JThis program needs a window of at least 80x25.");
    }
    // In a small window the screen goes on changing unseen; the window shows
    // it again in full once it is large enough.
    if (windowSmall)
        View.valid = false;
    else
        out = DrawFrame(out, View);
    TerminalWrite(frame, int(out - frame));
}

void TakeKeys(bool wait) {
    Present(false);
    TakeInput(wait ? INT64_MAX : Now() + KeyTestTime, true);
}

void KeyRead() {}

// Retraces follow the real clock. A read just after the start of a retrace,
// or after a long while, finds the display between retraces; the next read
// sleeps until a retrace begins, so a wait for one costs no host time.
uint8_t ReadInputStatus() {
    int64_t now = Now();
    if (!clockStart) clockStart = now;
    if (retraceShown || now - statusReadAt > RetracePeriod) {
        retraceShown = false;
        statusReadAt = now;
        return 0;
    }
    // Absolute deadlines: a retrace missed while busy is skipped, not queued.
    int64_t next = (now - clockStart) / RetracePeriod + 1;
    int64_t at = clockStart + next * RetracePeriod;
    timespec until = {time_t(at / Second), long(at % Second)};
    while (HostSleepUntil(CLOCK_MONOTONIC, &until)) {
    }
    // Counted from the first read, as nothing else counts them here.
    RetracesBegun = uint32_t(next);
    statusReadAt = at;
    retraceShown = true;
    Present(true);
    return StatusRetrace;
}

void Written(const char* chars, int count) {
    if (FollowScreen()) return;
    if (count || !chars) streamLineOpen = chars;
    do {
        int part = count < FrameBytes / 4 ? count : FrameBytes / 4;
        TerminalWrite(frame, int(DrawStream(frame, chars, part, View) - frame));
        chars += part;
        count -= part;
    } while (count > 0);
}

// Output that reads no key (a long extraction) takes in what was typed now
// and then, so that Ctrl-C there takes effect at the next output.
void Changed() {
    int64_t now = Now();
    if (now >= breakTestAt) {
        breakTestAt = now + BreakTestInterval;
        TakeInput(0, false);
    }
    Present(false);
}

// Gives the terminal up with the normal screen's cursor at the start of a
// line, so that what comes next (another program, a notice) stands on its own.
// The keys typed and not yet read go to what comes next, as DOS leaves them
// in the BIOS buffer; once the terminal's own modes are back, so that an
// Enter ends a line there. Sequences of no key, the terminal's answers to the
// console's questions among them, are not handed on.
void GiveUp() {
    TakeInput(0, false);
    TerminalOwn(false);
    while (KeyboardWaiting()) {
        uint8_t code = KeyboardPop();
        // An extended key is 0 and its scan code: no character to hand on.
        // Below 128 a code is the byte its key sends (Enter 13, Tab 9).
        char typed[4] = {char(code)};
        if (!code && KeyboardWaiting())
            KeyboardPop();
        else
            TerminalHandOn(reinterpret_cast<uint8_t*>(typed), code < 0x80 ? 1 : int(Cp437Utf8(typed, code) - typed));
    }
    for (int used = 0, count, key; used < inputLength; used += count) {
        count = DecodeKey(input + used, inputLength - used, true, key);
        if (input[used] != KeyEsc || key != KeyNone) TerminalHandOn(input + used, count);
    }
    inputLength = 0;
    if (streamLineOpen) TerminalWrite(Control("\r\n"));
    streamLineOpen = false;
}

// The normal screen stays until the next whole-screen change.
void Resume() {
    TerminalOwn(true);
    WholeScreenChanged = false;
}

// In the stream the notice went out with the rest of the output; from the
// full screen it goes to standard output once the terminal is given back.
void End(uint8_t, const char* notice, int length) {
    bool hidden = FullScreen;
    GiveUp();
    if (hidden) HostWrite(1, notice, length);
}

// A terminal that answers that it does not take UTF-8 would show the picture's
// glyphs as bytes of its own 8-bit set, with C1 controls among them; it is
// given back untouched, with one line that says how to get one that does.
bool Start() {
    if (!TerminalStart()) return false;
    if (AskTerminal(input, inputLength, int(sizeof input))) return true;
    GiveUp();
    Complain("the terminal does not take UTF-8: start it in UTF-8 (LANG=C.UTF-8 xterm, xterm -u8)", "", 0);
    return false;
}

}  // namespace

const FrontEnd TerminalFrontEnd = {TakeKeys, KeyRead, ReadInputStatus, Written, Changed, GiveUp, Resume, End, Start};
