#include "screen/console_helpers.h"

#include <string.h>

#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "screen/layout.h"

void SetCursorShape(uint8_t shape) {
    BiosSetCursorType(CursorShapeLines[shape & 3][0], CursorShapeLines[shape & 3][1]);
}

void SetLamp(uint8_t column, uint8_t row, Colour foreground, Colour background) {
    MoveCursor(column, row);
    SetColours(foreground, background);
    ConsoleWriteChar(LampGlyph);
}

// The text's first width characters, then fill up to width. A text holds
// 0 to 255 characters, so a width beyond that gives 255 of them and a
// negative one none.
Text PadText(const char* chars, int length, char fill, int16_t width) {
    Text text;
    int i = 0;
    for (; i < width && i < 255; ++i) text.chars[i] = i < length ? chars[i] : fill;
    text.length = uint8_t(i);
    return text;
}

Text NumberText(int32_t value) {
    Text text;
    // The digits are made at the far end of the text's own room, then moved
    // to the front.
    char* end = text.chars + sizeof text.chars;
    // Unsigned, so that the most negative value has a magnitude too.
    char* start = DecimalDigits(end, value < 0 ? 0u - uint32_t(value) : uint32_t(value), 0);
    // A minus sign in front, kept only for a negative value.
    *--start = '-';
    start += value >= 0;
    Assign(text, start, int(end - start));
    return text;
}

void SaveCursorPos(uint8_t& column, uint8_t& row) {
    column = ConsoleCursorColumn();
    row = ConsoleCursorRow();
}

void MoveCursor(uint8_t column, uint8_t row) { ConsoleMoveCursor(column, row); }

void MoveCursor(ScreenPosition at) { ConsoleMoveCursor(at.column, at.row); }

void SetColours(Colour foreground, Colour background) {
    ConsoleSetForeground(foreground);
    ConsoleSetBackground(background);
}

void WriteHighlighted(const Text& message, Colour colour) {
    ConsoleSetForeground(colour);
    // The first character and each one after a blank are initials. Only a
    // non-blank sets the colour back, so a blank written as an initial leaves
    // the initial colour set.
    char previous = ' ';
    for (int i = 0; i < message.length; ++i) {
        char c = message.chars[i];
        if (previous == ' ') ConsoleSetForeground(uint8_t(colour + 8));
        ConsoleWriteChar(c);
        if (c != ' ') ConsoleSetForeground(colour);
        previous = c;
    }
}

void WriteAt(ScreenPosition at, const char* text) {
    MoveCursor(at);
    ConsoleWrite(text, int(strlen(text)));
}

void WritePrompt(const char* label) {
    SetColours(White, Black);
    WriteAt({PromptColumn, PromptRow}, label);
}

void WriteRun(char c, int count) {
    while (count-- > 0) ConsoleWriteChar(c);
}
