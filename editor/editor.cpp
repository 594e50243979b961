#include "editor/editor.h"

#include "platform/glyphs.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"

namespace {

// The editor's own cursor-shape operation, so that it needs nothing but the
// machine; the shapes are the BIOS service's.
void SetCursorShape(uint8_t shape) {
    BiosSetCursorType(CursorShapeLines[shape & 3][0], CursorShapeLines[shape & 3][1]);
}

// cell counts the screen's cells row by row from 0. A text longer than the
// field runs on past column 80 onto the next row, as the console writes it,
// and is repainted in the cells it stands in.
void PlaceAt(int cell) { ConsoleMoveCursor(cell % ScreenColumns + 1, cell / ScreenColumns + 1); }

}  // namespace

uint8_t EditField(uint8_t column, uint8_t row, uint8_t width, Colour fillColour, Colour textColour,
                  Colour backgroundColour, char fillChar, const TerminatorKeys& terminators, DisplayMode displayMode,
                  Text& text) {
    SetCursorShape(CursorUnderline);
    bool insertMode = true;
    // The cursor's place in the text, counted from 0 (its position less one),
    // and the cell of the field's first character.
    int offset = text.length;
    int first = (row - 1) * ScreenColumns + column - 1;

    ConsoleSetBackground(backgroundColour);
    ConsoleSetForeground(fillColour);
    PlaceAt(first);
    for (int i = 0; i < width; ++i) ConsoleWriteChar(fillChar);
    ConsoleSetForeground(textColour);

    // The text is repainted from offset repaintFrom on (-1: not at all), as
    // typed or masked: one small square for each character. After a deletion
    // the cell after the text gets the fill character; the repaint has just
    // left the cursor there.
    int repaintFrom = 0;
    bool deleted = false;
    for (;;) {
        if (repaintFrom >= 0) {
            PlaceAt(first + repaintFrom);
            for (int i = repaintFrom; i < text.length; ++i)
                ConsoleWriteChar(displayMode == DisplayTyped ? text.chars[i] : char(GlyphSmallSquare));
            if (deleted) {
                ConsoleSetForeground(fillColour);
                ConsoleWriteChar(fillChar);
                ConsoleSetForeground(textColour);
            }
            repaintFrom = -1;
        }
        // A place right of column 80, in a text longer than the field, is one
        // the console refuses: the cursor then stays where it stood.
        ConsoleMoveCursor(column + offset, row);
        uint8_t key = WaitForKey();
        // Only an extended key's scan code and the control codes other than
        // Backspace can end editing; control codes do nothing else.
        bool command = key < ' ' && key != KeyBackspace;
        if (key == KeyExtendedLead) key = ReadKey();
        if (command && (terminators.bits[key >> 3] >> (key & 7) & 1)) return key;
        int length = text.length;
        // Del at the field's width + 1 leaves the cell after the text as it
        // is, so that nothing is painted right of a full field; Backspace
        // always clears it.
        int keepsCell = width;
        if (!command) {
            if (key != KeyBackspace) {
                // Inserting needs room in the field; overwriting replaces the
                // character at the cursor, or appends when it stands after the text.
                if ((insertMode ? length : offset) < width) {
                    if (insertMode)
                        Insert(text, offset + 1, char(key));
                    else if (offset < length)
                        text.chars[offset] = char(key);
                    else
                        Append(text, char(key));
                    deleted = false;
                    repaintFrom = offset++;
                }
                continue;
            }
            // Backspace is Left, then Del.
            if (offset == 0) continue;
            --offset;
            key = ScanDel;
            keepsCell = -1;
        }
        if (key == ScanHome) offset = 0;
        if (key == ScanLeft && offset > 0) --offset;
        if (key == ScanRight && offset < length) ++offset;
        if (key == ScanEnd) offset = length;
        if (key == ScanIns) {
            insertMode = !insertMode;
            SetCursorShape(insertMode ? CursorUnderline : CursorBlock);
        }
        if (key == ScanDel) {
            Delete(text, offset + 1, 1);
            repaintFrom = offset;
            deleted = offset != keepsCell;
        }
    }
}
