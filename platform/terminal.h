// The terminal console's own parts: the key decoder, the drawing of the
// screen and of the output stream, and the terminal device itself. Nothing
// but the terminal console includes this.
#pragma once
#include <poll.h>
#include <signal.h>
#include <stdint.h>

#include "platform/console.h"

// Reads the key at the start of bytes: stores what it delivers in key and
// returns the bytes it took, or 0 when they end inside a key and more may
// come. With complete, no more comes: a lone Esc is the Esc key, and a
// sequence cut short is swallowed.
constexpr int KeyNone = -1;         // swallowed: an unknown sequence, a character code page 437 lacks
constexpr int KeyExtended = 0x100;  // plus a scan code: delivered as 0, then the scan code
constexpr int KeyBreak = 0x200;     // Ctrl-C
int DecodeKey(const uint8_t* bytes, int length, bool complete, int& key);

enum ColourDepth : uint8_t { Colours16, Colours256, Colours24Bit };

// The colours and blink that the terminal draws in: a screen attribute in
// the frame's colours, or with StreamPen in the stream's, where light grey
// on black are the terminal's own colours (PlainPen, as SGR 0 leaves it).
constexpr unsigned StreamPen = 0x100, PlainPen = StreamPen | 7, NoPen = 0xFFFF;

// What the terminal shows, so that a frame sends only what differs from it.
// The small fields come first, where they are cheap to reach.
struct TerminalView {
    ColourDepth depth;
    bool linuxConsole;  // its own cursor-shape sequence
    bool valid;         // false: the next frame clears the window and sends everything
    uint8_t cursorShape;
    uint16_t pen;          // what the terminal draws in; NoPen: not known
    int left, top;         // offset of the screen's first cell in the window
    int cursorAt;          // row << 16 | column of the terminal's cursor; -1: not known
    uint32_t colours[16];  // each attribute colour as the frame resolved it
    uint8_t cells[ScreenBytes];
};

// Room for the largest frame: a move, every colour and a glyph for each cell.
constexpr int FrameBytes = ScreenColumns * ScreenRows * 56 + 64;

// Appends the bytes that bring the terminal from view to the console's screen
// memory, colour registers, cursor and cursor shape, and updates view.
char* DrawFrame(char* out, TerminalView& view);
// Appends console output in the stream that precedes the full screen: count
// characters (at most FrameBytes / 4) in the current attribute, or a line end
// when chars is null. Light grey on black is the terminal's own colours.
char* DrawStream(char* out, const char* chars, int count, TerminalView& view);

extern TerminalView View;
extern int64_t EscapeDelay;  // nanoseconds

// The terminal device (terminal.cpp). The flags change in signal handlers.
// What the console waits on: the terminal, then a pipe that is readable
// after SIGWINCH or SIGCONT.
extern pollfd TerminalInputs[2];
inline int TerminalFd() { return TerminalInputs[0].fd; }
extern volatile sig_atomic_t FullScreen;    // the screen is drawn on the alternate screen
extern volatile sig_atomic_t RedrawWanted;  // the window changed or the program was continued
void TerminalWrite(const char* bytes, int count);
void TerminalEnterFullScreen();
// owned: take raw mode again; false: give the terminal back as it was until
// then (the view then knows nothing of what it shows).
void TerminalOwn(bool owned);
