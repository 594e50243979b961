// BIOS video service, interrupt 10h function 01h: set cursor type. Bit 5 of
// the start line hides the cursor, as does a start line past the end line.
#pragma once
#include <stdint.h>

void BiosSetCursorType(uint8_t startLine, uint8_t endLine);

// The cursor shapes that programs select, and the start and end line of each.
enum CursorShape : uint8_t { CursorBlock = 0, CursorUnderline = 1, CursorHidden = 2, CursorHalf = 3 };
constexpr uint8_t CursorOff = 1 << 5;
inline constexpr uint8_t CursorShapeLines[4][2] = {{0, 7}, {6, 7}, {CursorOff, 0}, {4, 7}};
// As last set; text mode starts with an underline, 6 and 7.
extern uint8_t CursorStartLine, CursorEndLine;
