// BIOS video service, interrupt 10h function 01h: set cursor type. Bit 5 of
// the start line hides the cursor, as does a start line past the end line.
#pragma once
#include <stdint.h>

void BiosSetCursorType(uint8_t startLine, uint8_t endLine);
// As last set; text mode starts with an underline, 6 and 7.
extern uint8_t CursorStartLine, CursorEndLine;
