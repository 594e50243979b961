#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "platform/frontend.h"
#include "platform/terminal.h"

int TerminalFd = -1;
int WakeFd = -1;
volatile sig_atomic_t FullScreen, RedrawWanted;

namespace {

termios savedModes, rawModes;
int wakeWrite = -1;
// While the screen is ours, standard error goes into a pipe and comes out
// after the restore, so that nothing writes across the picture.
int savedStderr = -1, heldStderr[2] = {-1, -1};
volatile sig_atomic_t owned, rawOn, alternateOn, holding;
sigset_t handledSignals;

// The first six, with SIGTSTP and SIGCONT, are held back while bytes go out,
// so that no sequence is cut in half by a handler's own; faults cannot be.
const int EndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void WriteAll(const char* bytes, int count) {
    while (count > 0) {
        ssize_t written = write(TerminalFd, bytes, size_t(count));
        if (written > 0) {
            bytes += written;
            count -= int(written);
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out = {TerminalFd, POLLOUT, 0};
            poll(&out, 1, 100);
        } else if (!(written < 0 && errno == EINTR)) {
            return;
        }
    }
}

void WriteText(const char* text) { WriteAll(text, int(strlen(text))); }

void HoldStderr() {
    if (savedStderr < 0 || holding) return;
    dup2(heldStderr[1], 2);
    holding = 1;
}

void ReleaseStderr() {
    if (!holding) return;
    dup2(savedStderr, 2);
    holding = 0;
    char bytes[512];
    ssize_t count;
    while ((count = read(heldStderr[0], bytes, sizeof bytes)) > 0)
        if (write(2, bytes, size_t(count)) < 0) break;
}

void TakeRawMode() {
    tcsetattr(TerminalFd, TCSANOW, &rawModes);
    rawOn = 1;
}

void EnterAlternate() {
    // The Linux console has no alternate screen; the first frame clears it.
    if (!View.linuxConsole) WriteText("\33[?1049h");
    alternateOn = 1;
    HoldStderr();
    RedrawWanted = 1;
}

void Wake() {
    char byte = 0;
    if (write(wakeWrite, &byte, 1) < 0) return;
}

// After a stop: raw mode again, the alternate screen again when the screen
// is drawn there, and everything drawn anew.
void TakeBack() {
    if (!owned) return;
    TakeRawMode();
    if (FullScreen && !alternateOn) EnterAlternate();
    RedrawWanted = 1;
    Wake();
}

void Install(int signal, void (*handler)(int), int flags) {
    struct sigaction action = {}, previous;
    action.sa_handler = handler;
    action.sa_mask = handledSignals;
    action.sa_flags = flags | SA_RESTART;
    sigaction(signal, nullptr, &previous);
    // What was ignored when we were started (nohup, a background job) stays so.
    if (previous.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
}

// SA_RESETHAND has put the default action back; it follows the handler.
void OnEndingSignal(int signal) {
    TerminalRestore();
    raise(signal);
}

void OnStop(int) {
    int error = errno;
    TerminalRestore();
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Here after the stop, or at once when the kernel discarded it (a process
    // group without a job-control shell cannot be stopped).
    Install(SIGTSTP, OnStop, 0);
    TakeBack();
    errno = error;
}

void OnContinue(int) {
    int error = errno;
    TakeBack();
    errno = error;
}

void OnResize(int) {
    int error = errno;
    RedrawWanted = 1;
    Wake();
    errno = error;
}

class SignalsHeld {
  public:
    SignalsHeld() { sigprocmask(SIG_BLOCK, &handledSignals, &before); }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }

  private:
    sigset_t before;
};

}  // namespace

void TerminalWrite(const char* bytes, int count) {
    SignalsHeld held;
    WriteAll(bytes, count);
}

void TerminalEnterFullScreen() {
    SignalsHeld held;
    FullScreen = 1;
    EnterAlternate();
}

void TerminalRestore() {
    int error = errno;
    // Colours, cursor shape and visibility go back before the alternate
    // screen is left, so that they hold on the normal screen too.
    if (alternateOn)
        WriteText(View.linuxConsole ? "\33[0m\33[?0c\33[?25h\33[H\33[2J" : "\33[0m\33[0 q\33[?25h\33[?1049l");
    else if (rawOn)
        WriteText("\33[0m");
    alternateOn = 0;
    if (rawOn) tcsetattr(TerminalFd, TCSAFLUSH, &savedModes);
    rawOn = 0;
    ReleaseStderr();
    errno = error;
}

void TerminalOwn(bool take) {
    SignalsHeld held;
    owned = take;
    if (take) {
        TakeRawMode();
    } else {
        FullScreen = 0;
        TerminalRestore();
    }
}

bool TerminalStart() {
    TerminalFd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (TerminalFd < 0 || tcgetattr(TerminalFd, &savedModes) != 0) {
        Complain("no terminal: set MOX_CONSOLE=headless to run without one", "", 0);
        return false;
    }
    // Ctrl-C and Ctrl-Z come in as keys; bytes arrive as they are typed.
    rawModes = savedModes;
    rawModes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    rawModes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    rawModes.c_cflag = (rawModes.c_cflag & ~(CSIZE | PARENB)) | CS8;
    rawModes.c_cc[VMIN] = 1;
    rawModes.c_cc[VTIME] = 0;

    const char* term = getenv("TERM");
    const char* colours = getenv("COLORTERM");
    View.linuxConsole = term && !strcmp(term, "linux");
    // tmux keeps exact colours whatever the terminal outside it can show.
    if ((colours && (!strcmp(colours, "truecolor") || !strcmp(colours, "24bit"))) || getenv("TMUX"))
        View.depth = Colours24Bit;
    else if (term && strstr(term, "256"))
        View.depth = Colours256;
    View.foreground = View.background = DefaultColour;
    const char* delay = getenv("ESCDELAY");
    if (delay && *delay) EscapeDelay = atoi(delay) > 0 ? atoi(delay) * 1000000LL : 0;

    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        WakeFd = wake[0];
        wakeWrite = wake[1];
    }
    if (isatty(2) && pipe2(heldStderr, O_CLOEXEC | O_NONBLOCK) == 0) savedStderr = fcntl(2, F_DUPFD_CLOEXEC, 3);

    sigemptyset(&handledSignals);
    for (int i = 0; i < 6; ++i) sigaddset(&handledSignals, EndingSignals[i]);
    sigaddset(&handledSignals, SIGTSTP);
    sigaddset(&handledSignals, SIGCONT);
    for (int signal : EndingSignals) Install(signal, OnEndingSignal, SA_RESETHAND);
    Install(SIGTSTP, OnStop, 0);
    Install(SIGCONT, OnContinue, 0);
    Install(SIGWINCH, OnResize, 0);
    TerminalOwn(true);
    return true;
}
