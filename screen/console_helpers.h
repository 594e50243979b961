// The small console operations through which the installer draws.
#pragma once
#include <stdint.h>

#include "platform/text.h"

enum CursorShape : uint8_t { CursorBlock = 0, CursorUnderline = 1, CursorHidden = 2, CursorHalf = 3 };

void SetCursorShape(uint8_t shape);
void SetLamp(uint8_t column, uint8_t row, uint8_t foreground, uint8_t background);
Text PadText(const Text& text, char fill, int16_t width);
Text NumberText(int32_t value);
void SaveCursorPos(uint8_t& column, uint8_t& row);
void MoveCursor(uint8_t column, uint8_t row);
void SetColours(uint8_t foreground, uint8_t background);
void WriteHighlighted(const Text& message, uint8_t colour);
