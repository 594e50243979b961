// The terminal device of the terminal console: raw mode, the alternate
// screen, standard error held back while the screen is ours, and the signal
// handlers that give the terminal back. The flags change in signal handlers.
#pragma once
#include <poll.h>
#include <signal.h>
#include <stdint.h>

#include "platform/linux/terminal/draw.h"

// What the terminal shows.
extern TerminalView View;
// How long a lone Esc waits to be told from the start of a sequence, in
// nanoseconds (ESCDELAY, in milliseconds, sets it).
extern int64_t EscapeDelay;

// Takes the terminal: raw mode and the signal handlers; false, with one line
// on standard error, without a terminal.
bool TerminalStart();

// What the console waits on: the terminal, then a pipe that is readable
// after SIGWINCH or SIGCONT.
extern pollfd TerminalInputs[2];
inline int TerminalFd() { return TerminalInputs[0].fd; }
extern volatile sig_atomic_t FullScreen;    // the screen is drawn on the alternate screen
extern volatile sig_atomic_t RedrawWanted;  // the window changed or the program was continued
// A control string and its length, both from one literal.
struct ControlString {
    const char* bytes;
    int length;
};
template <size_t N>
constexpr ControlString Control(const char (&literal)[N]) {
    return {literal, int(N - 1)};
}

void TerminalWrite(const char* bytes, int count);
inline void TerminalWrite(ControlString text) { TerminalWrite(text.bytes, text.length); }
void TerminalEnterFullScreen();
// The cursor style (a DECSCUSR digit) that the restore gives back.
void TerminalKeepCursorStyle(char style);
// Puts bytes read from the terminal back into its input, as if typed again,
// where the kernel lets a program do that (else they are lost).
void TerminalHandOn(const uint8_t* bytes, int count);
// owned: take raw mode again; false: give the terminal back as it was until
// then (the view then knows nothing of what it shows).
void TerminalOwn(bool owned);
