#include <errno.h>
#include <poll.h>
#include <string.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include "platform/frontend.h"
#include "platform/ports.h"
#include "platform/terminal.h"

TerminalView View;
int64_t EscapeDelay = 40000000;

namespace {

constexpr int64_t Second = 1000000000;
// 80x25 text mode shows 70.087 frames a second.
constexpr int64_t RetracePeriod = 14268003;
constexpr int64_t FrameInterval = Second / 60;
constexpr int64_t KeyTestTime = 15000000;

char frame[FrameBytes];
uint8_t input[1024];
int inputLength;
int64_t inputAt;
bool breakSeen;

int windowColumns = ScreenColumns, windowRows = ScreenRows;
int64_t nextFrameAt;
bool framePending, noticeShown;

int64_t clockStart, statusReadAt, retracesCounted;
bool retraceShown;
// The stream's last line has no line end yet.
bool streamLineOpen;

int64_t Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * Second + now.tv_nsec;
}

void Deliver(int key) {
    if (key == KeyBreak) {
        breakSeen = true;
        BreakPressed();
    } else if (key >= KeyExtended) {
        KeyboardPush(0);
        KeyboardPush(uint8_t(key));
    } else if (key >= 0) {
        KeyboardPush(uint8_t(key));
    }
}

// Reads what the terminal sends, waiting up to timeout milliseconds (-1: until
// something comes), and delivers every key that is complete.
void TakeInput(int timeout) {
    pollfd sources[2] = {{TerminalFd, POLLIN, 0}, {WakeFd, POLLIN, 0}};
    if (poll(sources, 2, timeout) > 0) {
        char drain[16];
        if (sources[1].revents)
            while (read(WakeFd, drain, sizeof drain) > 0) {}
        if (sources[0].revents) {
            ssize_t count = read(TerminalFd, input + inputLength, sizeof input - size_t(inputLength));
            if (count > 0) {
                inputLength += int(count);
                inputAt = Now();
            } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
                // A terminal that has hung up presses no more keys: the
                // program ends as at Ctrl-Break.
                Deliver(KeyBreak);
            }
        }
    }
    bool complete = inputLength == int(sizeof input) || Now() >= inputAt + EscapeDelay;
    int used = 0;
    while (used < inputLength) {
        int key, count = DecodeKey(input + used, inputLength - used, complete, key);
        if (!count) break;
        used += count;
        Deliver(key);
    }
    memmove(input, input + used, size_t(inputLength - used));
    inputLength -= used;
}

void MeasureWindow() {
    winsize size;
    if (ioctl(TerminalFd, TIOCGWINSZ, &size) == 0 && size.ws_col && size.ws_row) {
        windowColumns = size.ws_col;
        windowRows = size.ws_row;
    }
}

// Sends what changed; at most one frame in FrameInterval unless forced, and a
// frame held back is sent once it is due.
void Present(bool force) {
    if (!FullScreen) return;
    int64_t now = Now();
    if (!force && now < nextFrameAt) {
        framePending = true;
        return;
    }
    framePending = false;
    nextFrameAt = now + FrameInterval;
    if (RedrawWanted) {
        RedrawWanted = 0;
        MeasureWindow();
        View.valid = false;
        noticeShown = false;
    }
    char* out = frame;
    if (windowColumns < ScreenColumns || windowRows < ScreenRows) {
        // The screen goes on changing unseen; the window shows it again in
        // full once it is large enough.
        static const char notice[] = "\33[0m\33[?25l\33[H\33[2JThis program needs a window of at least 80x25.";
        if (!noticeShown) out = static_cast<char*>(mempcpy(out, notice, sizeof notice - 1));
        noticeShown = true;
        View.valid = false;
    } else {
        if (!View.valid) {
            View.left = (windowColumns - ScreenColumns) / 2;
            View.top = (windowRows - ScreenRows) / 2;
        }
        out = DrawFrame(out, View);
    }
    if (out != frame) TerminalWrite(frame, int(out - frame));
}

// The first whole-screen change leaves the command line for the alternate screen.
void FollowScreen() {
    if (!FullScreen && WholeScreenChanged) TerminalEnterFullScreen();
}

void TakeKeys(bool wait) {
    FollowScreen();
    Present(false);
    breakSeen = false;
    int64_t until = Now() + KeyTestTime;
    for (;;) {
        int64_t now = Now(), deadline = wait ? INT64_MAX : until;
        if (inputLength && inputAt + EscapeDelay < deadline) deadline = inputAt + EscapeDelay;
        if (framePending && nextFrameAt < deadline) deadline = nextFrameAt;
        TakeInput(deadline == INT64_MAX ? -1 : deadline <= now ? 0 : int((deadline - now + 999999) / 1000000));
        if (framePending || RedrawWanted) Present(false);
        if (KeyboardWaiting() || breakSeen || (!wait && Now() >= until)) return;
    }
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
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}
    RetracesBegun += uint32_t(next - retracesCounted);
    retracesCounted = next;
    statusReadAt = at;
    retraceShown = true;
    FollowScreen();
    Present(true);
    return StatusRetrace;
}

void Written(const char* chars, int count) {
    FollowScreen();
    if (FullScreen) return;
    streamLineOpen = chars && count;
    do {
        int part = count < FrameBytes / 4 ? count : FrameBytes / 4;
        TerminalWrite(frame, int(DrawStream(frame, chars, part, View) - frame));
        if (chars) chars += part;
        count -= part;
    } while (count > 0);
}

void Changed() {
    TakeInput(0);
    FollowScreen();
    Present(false);
}

// Gives the terminal up with the normal screen's cursor at the start of a
// line, so that what comes next (another program, a notice) stands on its own.
void GiveUp() {
    TerminalOwn(false);
    if (streamLineOpen) TerminalWrite("\r\n", 2);
    streamLineOpen = false;
}

void Suspend() { GiveUp(); }

// The normal screen stays until the next whole-screen change.
void Resume() {
    TerminalOwn(true);
    WholeScreenChanged = false;
    View.valid = false;
    View.foreground = View.background = DefaultColour;
    View.blink = false;
}

void End(uint8_t, const char* notice, int length) {
    // In the stream the notice went out with the rest of the output.
    bool hidden = FullScreen;
    GiveUp();
    if (hidden && notice) TerminalWrite(notice, length);
}

}  // namespace

const FrontEnd TerminalFrontEnd = {TakeKeys, KeyRead, ReadInputStatus, Written, Changed, Suspend, Resume, End};
