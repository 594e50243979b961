#include "platform/pc/bios.h"

#include "platform/pc/frontend.h"

// Text mode starts with an underline cursor.
uint8_t CursorStartLine = 6, CursorEndLine = 7;

void BiosSetCursorType(uint8_t startLine, uint8_t endLine) {
    CursorStartLine = startLine;
    CursorEndLine = endLine;
    ActiveFrontEnd->changed();
}
