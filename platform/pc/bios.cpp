#include "platform/pc/bios.h"

#include "platform/pc/frontend.h"

// Text mode starts with an underline cursor.
uint8_t CursorStartLine = CursorShapeLines[CursorUnderline][0], CursorEndLine = CursorShapeLines[CursorUnderline][1];

void BiosSetCursorType(uint8_t startLine, uint8_t endLine) {
    CursorStartLine = startLine;
    CursorEndLine = endLine;
    ActiveFrontEnd->changed();
}
