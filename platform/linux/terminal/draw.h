// The terminal console's drawing: the bytes that show the screen, and the
// console output that comes before the full screen, on a terminal.
#pragma once
#include <stdint.h>

#include "platform/pc/console.h"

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
