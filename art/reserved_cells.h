// The cells of the screen picture that the installer writes into or relies
// on, with the character and attribute they must hold in the picture. Every
// other cell is decorative art and free. Shared by the picture's maker, the
// packaging tool's check and the tests.
#pragma once
#include <stdint.h>

struct LampLabel {
    uint8_t column, row;
    const char* label;
};

constexpr LampLabel StatusLampLabels[6] = {
    {40, 10, "user input"},    {60, 10, "validation"}, {40, 11, "path creation"},
    {60, 11, "unpacking files"}, {40, 12, "erasing temp"}, {60, 12, "done!"},
};

// Whether the cell at column,row (1-based) is reserved, and if so what it holds.
inline bool ReservedCellAt(int column, int row, uint8_t& character, uint8_t& attribute) {
    character = ' ';
    attribute = 15;
    if ((row >= 7 && row <= 9 && column >= 36) || (row == 13 && column >= 37) || row >= 24) return true;
    if (row >= 14 && row <= 18) {
        if (column == 45) {
            character = '>';
            attribute = 4;
            return true;
        }
        return column >= 46;
    }
    if (row >= 10 && row <= 12) {
        for (const LampLabel& lamp : StatusLampLabels) {
            if (lamp.row != row) continue;
            int offset = column - lamp.column;
            int length = 0;
            while (lamp.label[length]) ++length;
            if (offset == 0 || offset == 1) {
                character = offset == 0 ? 254 : ' ';
                attribute = 4;
                return true;
            }
            if (offset >= 2 && offset < 2 + length) {
                character = uint8_t(lamp.label[offset - 2]);
                attribute = 5;
                return true;
            }
        }
        // The rest of the lamp block, the gaps between the two columns of
        // labels and the cells right of the right-hand labels, is blank in
        // the label colour.
        if (column >= 40 && column <= 76) {
            attribute = 5;
            return true;
        }
    }
    return false;
}
