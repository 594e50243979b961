// The field editor fed random key streams: the text never outgrows its type,
// the cursor never leaves the screen, and nothing is written outside it.
#include <stdlib.h>

#include "editor/editor.h"
#include "platform/pc/console.h"
#include "platform/pc/frontend.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keyboard_buffer.h"
#include "screen/layout.h"

namespace {

const uint8_t* keys;
size_t keysLeft;

// Feeds the fuzz input as keys, then Enter to end editing.
void TakeKeys(bool) { KeyboardPush(keysLeft ? (--keysLeft, *keys++) : KeyEnter); }
void KeyRead() {
    if (ConsoleCursorColumn() < 1 || ConsoleCursorColumn() > ScreenColumns || ConsoleCursorRow() < 1 || ConsoleCursorRow() > ScreenRows)
        abort();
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
    EditField(column, row, width, FieldFillColour, FieldTextColour, FieldBackground, FieldFill, terminators, mode, text);
    if (text.length > 255) abort();
    return 0;
}
