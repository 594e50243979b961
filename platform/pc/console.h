// The colour text console: 80x25 cells of screen memory, a cursor and a
// current attribute. Positions are 1-based, column
// first. Every output first lets a pending Ctrl-Break take effect.
#pragma once
#include <stdint.h>

#include "platform/text.h"

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int ScreenBytes = ScreenColumns * ScreenRows * 2;

// Segment B800h: character and attribute of each cell, row by row. The
// picture is copied here directly, as a DOS program writes video memory.
extern uint8_t ScreenMemory[ScreenBytes];

// The sixteen colours of the text screen, as a foreground or background
// number; a foreground raised by ColourBlinks blinks.
enum Colour : uint8_t {
    Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
    DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
    ColourBlinks = 16,
};

// The colour rule: a foreground of 0-15 is taken as it is and clears blink;
// any higher value gives its value mod 16 and sets blink. A background counts
// mod 8 and keeps foreground and blink.
void ConsoleSetForeground(uint8_t colour);
void ConsoleSetBackground(uint8_t colour);
uint8_t ConsoleAttribute();

// A position outside the screen is ignored and the cursor stays.
void ConsoleMoveCursor(int column, int row);
uint8_t ConsoleCursorColumn();
uint8_t ConsoleCursorRow();

// Characters are written as glyphs in the current attribute; after column 80
// the output goes on at column 1 of the next row, and the screen scrolls up
// when it runs past the last row.
void ConsoleWriteChar(char c);
void ConsoleWrite(const char* chars, int count);
template <int N>
inline void ConsoleWrite(const ShortText<N>& text) { ConsoleWrite(text.chars, Length(text)); }
template <size_t L>
inline void ConsoleWrite(const char (&literal)[L]) { ConsoleWrite(literal, int(L - 1)); }
// Carriage return and line feed.
void ConsoleWriteLineEnd();
// Every cell a blank in the current attribute; the cursor to 1,1.
void ConsoleClearScreen();

// Set up by the machine's start: a blank screen in attribute 7, the cursor at 1,1.
void ConsoleStart();
// Set at a write to a colour register and at a clear of the screen, the
// changes that only a whole-screen picture makes; the terminal console then
// leaves the command line for a screen of its own. A front end clears it.
extern bool WholeScreenChanged;
// Console output that leaves a pending Ctrl-Break alone, for the notices
// written as the program ends.
void ConsoleWriteUnchecked(const char* chars, int count);
void ConsoleWriteLineEndUnchecked();
// Lets a pending Ctrl-Break take effect, as DOS does at console output and
// key reads: empties the keyboard buffer, writes "^C" and a line end, ends
// the program with 255.
void CheckBreak();
