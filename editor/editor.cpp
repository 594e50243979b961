#include "editor/editor.h"

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace {

enum CursorShape : uint8_t { CursorBlock = 0, CursorUnderline = 1, CursorHidden = 2, CursorHalf = 3 };

enum ScanCode : uint8_t { KeyHome = 71, KeyLeft = 75, KeyRight = 77, KeyEnd = 79, KeyIns = 82, KeyDel = 83 };
constexpr uint8_t KeyBackspace = 8;

// The editor's own copy of the installer's cursor shapes, so that it needs
// nothing but the machine.
void SetCursorShape(uint8_t shape) {
    static const uint8_t lines[4][2] = {{0, 7}, {6, 7}, {32, 0}, {4, 7}};
    BiosSetCursorType(lines[shape & 3][0], lines[shape & 3][1]);
}

void WriteMasked(int length) {
    while (length-- > 0) ConsoleWriteChar(char(254));
}

bool IsTerminator(const TerminatorKeys& keys, uint8_t code) { return keys.bits[code >> 3] & (1 << (code & 7)); }

struct Field {
    uint8_t column, row, fillColour, textColour;
    char fillChar;
    uint8_t displayMode;
    Text& text;
};

// Offset 0 is the field's first cell. A text longer than the field runs on
// past column 80 onto the next row, as the console writes it, so the cursor
// follows it there instead of being refused a place off the screen.
void PlaceAt(const Field& field, int offset) {
    int cell = (field.row - 1) * ScreenColumns + field.column - 1 + offset;
    ConsoleMoveCursor(cell % ScreenColumns + 1, cell / ScreenColumns + 1);
}

void RepaintFrom(const Field& field, int position) {
    PlaceAt(field, position - 1);
    int count = field.text.length - position + 1;
    if (count <= 0) return;
    if (field.displayMode == 1)
        ConsoleWrite(field.text.chars + position - 1, count);
    else
        WriteMasked(count);
}

// After a deletion: the cell that the text's old last character held.
void RepaintFillAfterText(const Field& field) {
    PlaceAt(field, field.text.length);
    ConsoleSetForeground(field.fillColour);
    ConsoleWriteChar(field.fillChar);
    ConsoleSetForeground(field.textColour);
}

}  // namespace

uint8_t EditField(uint8_t column, uint8_t row, uint8_t width, uint8_t fillColour, uint8_t textColour,
                  uint8_t backgroundColour, char fillChar, TerminatorKeys terminators, uint8_t displayMode,
                  Text& text) {
    Field field = {column, row, fillColour, textColour, fillChar, displayMode, text};
    SetCursorShape(CursorUnderline);
    bool insertMode = true;
    int position = text.length + 1;

    ConsoleSetBackground(backgroundColour);
    ConsoleSetForeground(fillColour);
    PlaceAt(field, 0);
    for (int i = 0; i < width; ++i) ConsoleWriteChar(fillChar);
    ConsoleSetForeground(textColour);
    RepaintFrom(field, 1);

    for (;;) {
        PlaceAt(field, position - 1);
        while (!KeyPressed()) {
        }
        uint8_t key = ReadKey();
        int length = text.length;
        if (key == 0) {
            key = ReadKey();
            if (IsTerminator(terminators, key)) return key;
            switch (key) {
                case KeyHome:
                    position = 1;
                    break;
                case KeyLeft:
                    if (position > 1) --position;
                    break;
                case KeyRight:
                    if (position <= length) ++position;
                    break;
                case KeyEnd:
                    position = length + 1;
                    break;
                case KeyIns:
                    insertMode = !insertMode;
                    SetCursorShape(insertMode ? CursorUnderline : CursorBlock);
                    break;
                case KeyDel:
                    Delete(text, position, 1);
                    RepaintFrom(field, position);
                    // With the cursor after a text that fills the field there is
                    // no cell of the field left to clear. A text longer than the
                    // field that lost a character still has its old last cell
                    // to clear, wherever the cursor stands.
                    if (position != width + 1 || text.length < length) RepaintFillAfterText(field);
                    break;
            }
        } else if (key == KeyBackspace) {
            if (position > 1) {
                --position;
                Delete(text, position, 1);
                RepaintFrom(field, position);
                RepaintFillAfterText(field);
            }
        } else if (key >= 32) {
            if (insertMode ? length < width : position <= width) {
                if (insertMode)
                    Insert(text, position, char(key));
                else if (position > length)
                    Append(text, char(key));
                else
                    text.chars[position - 1] = char(key);
                RepaintFrom(field, position);
                ++position;
            }
        } else if (IsTerminator(terminators, key)) {
            return key;
        }
    }
}
