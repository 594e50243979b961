// The small console operations through which the installer draws.
#pragma once
#include <stdint.h>

#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/text.h"

// A cell of the screen, column and row from 1.
struct ScreenPosition {
    uint8_t column, row;
};

void SetCursorShape(uint8_t shape);
void SetLamp(uint8_t column, uint8_t row, Colour foreground, Colour background);
// The length characters at chars, padded with fill or cut at the end to width.
Text PadText(const char* chars, int length, char fill, int16_t width);
template <int N>
inline Text PadText(const ShortText<N>& text, char fill, int16_t width) {
    return PadText(text.chars, Length(text), fill, width);
}
Text NumberText(int32_t value);
void SaveCursorPos(uint8_t& column, uint8_t& row);
void MoveCursor(uint8_t column, uint8_t row);
void SetColours(Colour foreground, Colour background);
void WriteHighlighted(const Text& message, Colour colour);
// The label before the destination field, in white on black.
void WritePrompt(const char* label);

void MoveCursor(ScreenPosition at);
// Moves the cursor to at and writes the zero-ended text there in the current
// colours.
void WriteAt(ScreenPosition at, const char* text);
// Writes c count times at the cursor; nothing when count is 0 or less.
void WriteRun(char c, int count);
// Writes the decimal digits of value, at least decimals + 1 of them, so that
// they end just before end, with a decimal point before the last decimals of
// them (none when decimals is 0); returns where they begin.
// Constant, so that a number fixed at build time is formatted then.
constexpr char* DecimalDigits(char* end, uint64_t value, int decimals) {
    do {
        *--end = char('0' + value % 10);
        value /= 10;
        if (--decimals == 0) *--end = '.';
    } while (decimals >= 0 || value);
    return end;
}
