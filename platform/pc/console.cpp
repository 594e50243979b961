#include "platform/pc/console.h"

#include <string.h>

#include "platform/pc/frontend.h"
#include "platform/pc/keyboard_buffer.h"
#include "platform/runtime.h"

uint8_t ScreenMemory[ScreenBytes];
bool WholeScreenChanged;

namespace {

constexpr int Cells = ScreenColumns * ScreenRows;

uint8_t attribute;
// The cursor as the number of the cell it stands on, row by row from 0.
unsigned cursor;

// The cells from cell to the end of the screen become blanks in the current attribute.
void BlankFrom(unsigned cell) {
    for (uint8_t* at = ScreenMemory + 2 * cell; at < ScreenMemory + ScreenBytes; at += 2) {
        at[0] = ' ';
        at[1] = attribute;
    }
}

// The cursor moved to cell; past the last row the screen scrolls up a row.
void MoveTo(unsigned cell) {
    if (cell == Cells) {
        cell -= ScreenColumns;
        memmove(ScreenMemory, ScreenMemory + 2 * ScreenColumns, 2 * cell);
        BlankFrom(cell);
    }
    cursor = cell;
}

// Every cell a blank, the cursor at 1,1.
void BlankScreen() {
    BlankFrom(0);
    cursor = 0;
}

// Characters at the cursor, or a line end when chars is null; with check, a
// pending Ctrl-Break takes effect first.
void Write(const char* chars, int count, bool check) {
    if (check) CheckBreak();
    for (int i = 0; i < count; ++i) {
        ScreenMemory[2 * cursor] = uint8_t(chars[i]);
        ScreenMemory[2 * cursor + 1] = attribute;
        MoveTo(cursor + 1);
    }
    if (!chars) MoveTo(cursor - cursor % ScreenColumns + ScreenColumns);
    ActiveFrontEnd->written(chars, count);
    ActiveFrontEnd->changed();
}

}  // namespace

void ConsoleStart() {
    // The cell under the cursor then holds attribute 7, the first colours.
    attribute = 7;
    BlankScreen();
}

void ConsoleSetForeground(uint8_t colour) {
    attribute = uint8_t((attribute & 0x70) | (colour & 0x0F) | (colour > 15 ? 0x80 : 0));
}

void ConsoleSetBackground(uint8_t colour) { attribute = uint8_t((attribute & 0x8F) | ((colour & 7) << 4)); }

uint8_t ConsoleAttribute() { return attribute; }

void ConsoleMoveCursor(int column, int row) {
    if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
    cursor = (row - 1) * ScreenColumns + column - 1;
    ActiveFrontEnd->changed();
}

uint8_t ConsoleCursorColumn() { return uint8_t(cursor % ScreenColumns + 1); }
uint8_t ConsoleCursorRow() { return uint8_t(cursor / ScreenColumns + 1); }

void ConsoleWriteChar(char c) { ConsoleWrite(&c, 1); }

void ConsoleWrite(const char* chars, int count) { Write(chars, count, true); }

void ConsoleWriteUnchecked(const char* chars, int count) { Write(chars, count, false); }

void ConsoleWriteLineEnd() { Write(nullptr, 0, true); }

void ConsoleWriteLineEndUnchecked() { Write(nullptr, 0, false); }

// The notice goes out unchecked, so that it cannot set itself off again.
void CheckBreak() {
    if (!BreakPending()) return;
    KeyboardEmpty();
    static const char notice[] = "^C\r\n";
    ConsoleWriteUnchecked(notice, 2);
    ConsoleWriteLineEndUnchecked();
    EndWithNotice(255, notice, 4);
}

void ConsoleClearScreen() {
    CheckBreak();
    BlankScreen();
    WholeScreenChanged = true;
    ActiveFrontEnd->changed();
}
