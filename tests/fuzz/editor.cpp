// The field editor fed random key streams: the text never outgrows its field,
// the cursor never leaves the screen, and nothing is written outside the
// field's cells.
#include <stdlib.h>
#include <string.h>

#include "editor/editor.h"
#include "platform/pc/console.h"
#include "platform/pc/frontend.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keyboard_buffer.h"
#include "screen/layout.h"

namespace {

const uint8_t* keys;
size_t keysLeft;
// The screen as it stood before editing, and the cells the field may use:
// from its first cell as many as the longer of its width and its text, and
// for a text given longer than the field the cell after it, which Del at the
// text's end paints with the fill character.
uint8_t before[ScreenBytes];
int fieldFirst, fieldCells;

// Screen memory outside the field is as it was. A field that reaches the
// last cell scrolls the screen when it is written, as the BIOS does, which
// moves every cell; it is not checked.
void CheckOutsideTheField() {
    if (fieldFirst + fieldCells >= ScreenBytes / 2) return;
    for (int cell = 0; cell < ScreenBytes / 2; ++cell) {
        if (cell >= fieldFirst && cell < fieldFirst + fieldCells) continue;
        if (memcmp(ScreenMemory + 2 * cell, before + 2 * cell, 2) != 0) abort();
    }
}

// Feeds the fuzz input as keys, then Enter to end editing.
void TakeKeys(bool) { KeyboardPush(keysLeft ? (--keysLeft, *keys++) : KeyEnter); }
// After every key the editor has acted on, and before the first.
void KeyRead() {
    if (ConsoleCursorColumn() < 1 || ConsoleCursorColumn() > ScreenColumns || ConsoleCursorRow() < 1 || ConsoleCursorRow() > ScreenRows)
        abort();
    CheckOutsideTheField();
}
uint8_t Retrace() { return 0; }
void Written(const char*, int) {}
void Nothing() {}
void End(uint8_t, const char*, int) { abort(); }
const FrontEnd FuzzFrontEnd = {TakeKeys, KeyRead, Retrace, Written, Nothing, Nothing, Nothing, End};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    ActiveFrontEnd = &FuzzFrontEnd;
    ConsoleStart();
    // A screen of cells unlike anything the editor writes.
    for (int i = 0; i < ScreenBytes; ++i) ScreenMemory[i] = uint8_t(i * 37 + 11);
    memcpy(before, ScreenMemory, sizeof before);
    uint8_t column = uint8_t(1 + data[0] % ScreenColumns), row = uint8_t(1 + data[1] % ScreenRows), width = data[2];
    uint8_t mode = data[3] & 1, textLength = data[4];
    TerminatorKeys terminators = {};
    terminators.bits[KeyEnter / 8] |= 1 << (KeyEnter % 8);
    terminators.bits[data[5] / 8] |= uint8_t(1 << (data[5] % 8));
    data += 6;
    size -= 6;
    if (textLength > size) textLength = uint8_t(size);
    Text text;
    Assign(text, reinterpret_cast<const char*>(data), textLength);
    keys = data + textLength;
    keysLeft = size - textLength;
    // Typing only fills the field; a text given longer than it only shrinks.
    int longest = width > text.length ? width : text.length;
    fieldFirst = (row - 1) * ScreenColumns + column - 1;
    fieldCells = longest + (text.length > width);
    EditField(column, row, width, FieldFillColour, FieldTextColour, FieldBackground, FieldFill, terminators, DisplayMode(mode), text);
    CheckOutsideTheField();
    if (text.length > longest) abort();
    return 0;
}
