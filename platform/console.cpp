#include "platform/console.h"

#include <string.h>

#include "platform/frontend.h"

uint8_t ScreenMemory[ScreenBytes];
bool WholeScreenChanged;

namespace {

uint8_t attribute;
uint8_t cursorColumn = 1, cursorRow = 1;

void ScrollUp() {
    memmove(ScreenMemory, ScreenMemory + ScreenColumns * 2, (ScreenRows - 1) * ScreenColumns * 2);
    uint8_t* last = ScreenMemory + (ScreenRows - 1) * ScreenColumns * 2;
    for (int i = 0; i < ScreenColumns; ++i) {
        last[2 * i] = ' ';
        last[2 * i + 1] = attribute;
    }
}

void NextRow() {
    if (cursorRow == ScreenRows)
        ScrollUp();
    else
        ++cursorRow;
}

void Put(char c) {
    uint8_t* cell = ScreenMemory + ((cursorRow - 1) * ScreenColumns + (cursorColumn - 1)) * 2;
    cell[0] = uint8_t(c);
    cell[1] = attribute;
    if (++cursorColumn > ScreenColumns) {
        cursorColumn = 1;
        NextRow();
    }
}

}  // namespace

void ConsoleStart() {
    for (int i = 0; i < ScreenColumns * ScreenRows; ++i) {
        ScreenMemory[2 * i] = ' ';
        ScreenMemory[2 * i + 1] = 7;
    }
    cursorColumn = cursorRow = 1;
    // The first colours are those of the cell under the cursor, without blink.
    attribute = ScreenMemory[1] & 0x7F;
}

void ConsoleSetForeground(uint8_t colour) {
    attribute = uint8_t((attribute & 0x70) | (colour & 0x0F) | (colour > 15 ? 0x80 : 0));
}

void ConsoleSetBackground(uint8_t colour) { attribute = uint8_t((attribute & 0x8F) | ((colour & 7) << 4)); }

uint8_t ConsoleAttribute() { return attribute; }

void ConsoleMoveCursor(int column, int row) {
    if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
    cursorColumn = uint8_t(column);
    cursorRow = uint8_t(row);
    ActiveFrontEnd->changed();
}

uint8_t ConsoleCursorColumn() { return cursorColumn; }
uint8_t ConsoleCursorRow() { return cursorRow; }

void ConsoleWriteChar(char c) { ConsoleWrite(&c, 1); }

void ConsoleWrite(const char* chars, int count) {
    CheckBreak();
    ConsoleWriteUnchecked(chars, count);
}

void ConsoleWriteUnchecked(const char* chars, int count) {
    for (int i = 0; i < count; ++i) Put(chars[i]);
    ActiveFrontEnd->written(chars, count);
    ActiveFrontEnd->changed();
}

void ConsoleWriteLineEnd() {
    CheckBreak();
    ConsoleWriteLineEndUnchecked();
}

void ConsoleWriteLineEndUnchecked() {
    cursorColumn = 1;
    NextRow();
    ActiveFrontEnd->written(nullptr, 0);
    ActiveFrontEnd->changed();
}

void ConsoleClearScreen() {
    CheckBreak();
    for (int i = 0; i < ScreenColumns * ScreenRows; ++i) {
        ScreenMemory[2 * i] = ' ';
        ScreenMemory[2 * i + 1] = attribute;
    }
    cursorColumn = cursorRow = 1;
    WholeScreenChanged = true;
    ActiveFrontEnd->changed();
}
