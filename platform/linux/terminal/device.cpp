#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include "platform/linux/disk_cache.h"
#include "platform/linux/host.h"
#include "platform/messages.h"
#include "platform/linux/terminal/device.h"

pollfd TerminalInputs[2] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}};
volatile sig_atomic_t FullScreen, RedrawWanted;
TerminalView View;
int64_t EscapeDelay = 40000000;

namespace {

// The kernel's termios (TCGETS, TCSETS) is the start of the C library's.
termios savedModes, rawModes;
// While the screen is ours, standard error goes into a pipe and comes out
// after the restore, so that nothing writes across the picture. Without a
// terminal there, both stay -1 and the calls on them fail harmlessly.
int savedStderr = -1, heldStderr[2] = {-1, -1};
volatile sig_atomic_t owned;
// What the terminal has of ours: raw mode (1), and the alternate screen (2) too.
volatile sig_atomic_t taken;
// Written to by the handlers, so that a wait for input wakes up.
int wakePipe[2] = {-1, -1};
// Held back while bytes go out and in every handler: the signals that draw
// or end, so that no sequence is cut in half (faults cannot be).
constexpr unsigned long Held = HostSignalBit(SIGINT) | HostSignalBit(SIGQUIT) | HostSignalBit(SIGTERM) |
                               HostSignalBit(SIGHUP) | HostSignalBit(SIGPIPE) | HostSignalBit(SIGABRT) |
                               HostSignalBit(SIGTSTP) | HostSignalBit(SIGCONT);
// Those that end the program come first; then a stop, a continue, a resize.
const uint8_t Signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP,  SIGPIPE, SIGABRT, SIGSEGV,
                           SIGBUS, SIGFPE,  SIGILL,  SIGTSTP, SIGCONT, SIGWINCH};

// SGR 0: the terminal's own colours, without blink; all that raw mode alone
// needs given back.
constexpr ControlString PlainColours = Control("\33[0m");
// Colours, cursor shape and visibility go back before the alternate screen is
// left, so that they hold on the normal screen too; the Linux console has no
// alternate screen and is cleared. Both begin with PlainColours, so that in
// raw mode alone the first part of either is written.
constexpr ControlString XtermRestore = Control("\33[0m\33[0 q\33[?25h\33[?1049l");
constexpr ControlString LinuxRestore = Control("\33[0m\33[?0c\33[?25h\33[;H\33[2J");
constexpr bool BeginsWithPlainColours(ControlString text) {
    for (int i = 0; i < PlainColours.length; ++i)
        if (text.bytes[i] != PlainColours.bytes[i]) return false;
    return true;
}
static_assert(BeginsWithPlainColours(XtermRestore) && BeginsWithPlainColours(LinuxRestore));
constexpr ControlString EnterAlternateScreen = Control("\33[?1049h");

void WriteAll(const char* bytes, long count) {
    while (count > 0) {
        long written = HostWrite(TerminalFd(), bytes, count);
        if (written < 0) {
            if (written != -EINTR && written != -EAGAIN) return;
            continue;
        }
        bytes += written;
        count -= written;
    }
}

// Idempotent and safe in a signal handler. The view then knows nothing of
// what the terminal shows, but that it draws in its own colours.
void Restore() {
    if (taken) {
        // Once the shell owns the terminal again, these would stop the
        // program halfway with SIGTTOU; held back, it lets them through.
        unsigned long before;
        HostHold(SIG_BLOCK, HostSignalBit(SIGTTOU), &before);
        bool linuxConsole = View.linuxConsole;
        int whole = linuxConsole ? LinuxRestore.length : XtermRestore.length;
        WriteAll(linuxConsole ? LinuxRestore.bytes : XtermRestore.bytes, taken > 2 ? whole : PlainColours.length);
        HostIoctl(TerminalFd(), TCSETSF, &savedModes);
        HostHold(SIG_SETMASK, before, nullptr);
    }
    taken = 0;
    View.valid = false;
    View.pen = PlainPen;
    HostDuplicate(savedStderr, 2);
    char bytes[512];
    long count;
    while ((count = HostRead(heldStderr[0], bytes, sizeof bytes)) > 0 && HostWrite(2, bytes, count) > 0) {
    }
}

// A fault is not held back, even in its own handler, so that it ends the
// program once the handler has given its default action back.
void SetAction(int signal, void (*handler)(int)) { HostCatch(signal, handler, Held, SA_RESTART | SA_NODEFER); }

// The host calls here leave the C library's errno alone: they are the
// kernel's own.
void OnSignal(int signal) {
    if (signal != SIGWINCH && signal != SIGCONT) {
        // An ending signal gives the terminal back for good: a continue that
        // comes while it ends (after a stop) must not take it again.
        if (signal != SIGTSTP) {
            owned = 0;
            FlushDiskCache();
        }
        // The terminal back, then the default action: the end, or a stop.
        Restore();
        // The held signals are let through: this one acts at once, and one
        // that came meanwhile follows it.
        SetAction(signal, SIG_DFL);
        HostHold(SIG_UNBLOCK, Held, nullptr);
        HostKill(HostProcessId(), signal);
        // Here after the stop, or at once when the kernel discarded it (a
        // process group without a job-control shell cannot be stopped).
        SetAction(signal, OnSignal);
    }
    // After a stop: raw mode again, the alternate screen again when the
    // screen is drawn there, and everything drawn anew.
    if (signal != SIGWINCH && owned) {
        TerminalOwn(true);
        if (FullScreen && taken < 3) TerminalEnterFullScreen();
    }
    RedrawWanted = 1;
    char byte = 0;
    HostWrite(wakePipe[1], &byte, 1);
}

}  // namespace

void TerminalWrite(const char* bytes, int count) {
    unsigned long before;
    HostHold(SIG_BLOCK, Held, &before);
    WriteAll(bytes, count);
    HostHold(SIG_SETMASK, before, nullptr);
}

void TerminalEnterFullScreen() {
    FullScreen = 1;
    // The Linux console has no alternate screen; the first frame clears it.
    if (!View.linuxConsole) WriteAll(EnterAlternateScreen.bytes, EnterAlternateScreen.length);
    taken = 3;
    HostDuplicate(heldStderr[1], 2);
    RedrawWanted = 1;
}

void TerminalOwn(bool take) {
    owned = take;
    if (take) {
        HostIoctl(TerminalFd(), TCSETS, &rawModes);
        taken |= 1;
    } else {
        FullScreen = 0;
        Restore();
    }
}

bool TerminalStart() {
    TerminalInputs[0].fd = HostOpen("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (HostIoctl(TerminalFd(), TCGETS, &savedModes) != 0) {
        Complain("no terminal: set MOX_CONSOLE=headless to run without one", "", 0);
        return false;
    }
    if (HostIoctl(2, TCGETS, &rawModes) == 0 && (savedStderr = HostDuplicateAbove(2, 3)) >= 0)
        HostPipe(heldStderr, O_CLOEXEC | O_NONBLOCK);
    HostPipe(wakePipe, O_CLOEXEC | O_NONBLOCK);
    TerminalInputs[1].fd = wakePipe[0];

    // Ctrl-C and Ctrl-Z come in as keys; bytes arrive as they are typed.
    rawModes = savedModes;
    rawModes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    rawModes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    rawModes.c_cflag = (rawModes.c_cflag & ~(CSIZE | PARENB)) | CS8;
    rawModes.c_cc[VMIN] = 1;
    rawModes.c_cc[VTIME] = 0;

    const char* term = HostSetting("TERM");
    const char* colours = HostSetting("COLORTERM");
    View.linuxConsole = HostHolds(term, "linux", false);
    // tmux keeps exact colours whatever the terminal outside it can show.
    if (HostHolds(colours, "truecolor", false) || HostHolds(colours, "24bit", false) || HostSetting("TMUX"))
        View.depth = Colours24Bit;
    else if (HostHolds(term, "256", true))
        View.depth = Colours256;
    // Milliseconds; what is not a number is none.
    const char* delay = HostSetting("ESCDELAY");
    if (delay && *delay) {
        int64_t milliseconds = 0;
        while (*delay >= '0' && *delay <= '9' && milliseconds < 1000000)
            milliseconds = milliseconds * 10 + *delay++ - '0';
        EscapeDelay = milliseconds * 1000000;
    }

    for (uint8_t signal : Signals) SetAction(signal, OnSignal);
    TerminalOwn(true);
    return true;
}
