#include "screen/console_helpers.h"

#include "platform/bios.h"
#include "platform/console.h"

namespace {

// Start and end line of each CursorShape; bit 5 of the start line hides it.
const uint8_t CursorLines[4][2] = {{0, 7}, {6, 7}, {32, 0}, {4, 7}};

}  // namespace

void SetCursorShape(uint8_t shape) { BiosSetCursorType(CursorLines[shape & 3][0], CursorLines[shape & 3][1]); }

void SetLamp(uint8_t column, uint8_t row, uint8_t foreground, uint8_t background) {
    MoveCursor(column, row);
    SetColours(foreground, background);
    ConsoleWriteChar(char(254));
}

Text PadText(const Text& text, char fill, int16_t width) {
    // A text holds 0 to 255 characters; a width beyond that could never be
    // reached and would keep the loops below going for ever.
    if (width < 0) width = 0;
    if (width > 255) width = 255;
    Text copy;
    Assign(copy, text);
    while (copy.length < width) Append(copy, fill);
    while (copy.length > width) Delete(copy, copy.length, 1);
    return copy;
}

Text NumberText(int32_t value) {
    char digits[11];
    int count = 0;
    // Unsigned, so that the most negative value has a magnitude too.
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    Text text = {};
    if (value < 0) Append(text, '-');
    while (count) Append(text, digits[--count]);
    return text;
}

void SaveCursorPos(uint8_t& column, uint8_t& row) {
    column = ConsoleCursorColumn();
    row = ConsoleCursorRow();
}

void MoveCursor(uint8_t column, uint8_t row) { ConsoleMoveCursor(column, row); }

void SetColours(uint8_t foreground, uint8_t background) {
    ConsoleSetForeground(foreground);
    ConsoleSetBackground(background);
}

void WriteHighlighted(const Text& message, uint8_t colour) {
    ConsoleSetForeground(colour);
    bool wordStart = true;
    for (int i = 0; i < message.length; ++i) {
        char c = message.chars[i];
        if (wordStart) {
            ConsoleSetForeground(uint8_t(colour + 8));
            wordStart = false;
        }
        if (c == ' ') wordStart = true;
        ConsoleWriteChar(c);
        if (!wordStart) ConsoleSetForeground(colour);
    }
}
