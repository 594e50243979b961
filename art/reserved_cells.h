// The cells of the screen picture that the installer writes into or relies
// on, with the character and attribute they must hold in the picture. Every
// other cell is decorative art and free. Shared by the picture's maker, the
// packaging tool's check and the tests.
#pragma once
#include <stdint.h>

#include "screen/layout.h"

struct LampLabel {
    uint8_t column, row;
    const char* label;
};

constexpr LampLabel StatusLampLabels[6] = {
    {LampUserInputColumn, LampUserInputRow, "user input"},
    {LampValidationColumn, LampValidationRow, "validation"},
    {LampPathCreationColumn, LampPathCreationRow, "path creation"},
    {LampUnpackingColumn, LampUnpackingRow, "unpacking files"},
    {LampErasingTempColumn, LampErasingTempRow, "erasing temp"},
    {LampDoneColumn, LampDoneRow, "done!"},
};

// The attributes that the picture holds in the reserved cells: lamps (pending)
// and log markers red, labels magenta, the rest white, all on black.
constexpr uint8_t PendingLampAttribute = 4, LabelAttribute = 5, FreeAttribute = 15;

// Whether the cell at column,row (1-based) is reserved, and if so what it holds.
inline bool ReservedCellAt(int column, int row, uint8_t& character, uint8_t& attribute) {
    character = ' ';
    attribute = FreeAttribute;
    if ((row >= PromptRow && row <= PromptLinesLastRow && column >= PromptLinesColumn) ||
        (row == GapRow && column >= GapColumn) || row >= BottomRowsFirst)
        return true;
    if (row >= LogFirstRow && row <= LogLastRow) {
        if (column == LogMarkerColumn) {
            character = LogMarker;
            attribute = PendingLampAttribute;
            return true;
        }
        return column > LogMarkerColumn;
    }
    if (row >= LampFirstRow && row <= LampLastRow) {
        for (const LampLabel& lamp : StatusLampLabels) {
            if (lamp.row != row) continue;
            int offset = column - lamp.column;
            int length = 0;
            while (lamp.label[length]) ++length;
            if (offset >= 0 && offset < LampLabelOffset) {
                character = offset == 0 ? uint8_t(LampGlyph) : ' ';
                attribute = PendingLampAttribute;
                return true;
            }
            if (offset >= LampLabelOffset && offset < LampLabelOffset + length) {
                character = uint8_t(lamp.label[offset - LampLabelOffset]);
                attribute = LabelAttribute;
                return true;
            }
        }
        // The rest of the lamp block, the gaps between the two columns of
        // labels and the cells right of the right-hand labels, is blank in
        // the label colour.
        if (column >= LampLeftColumn && column <= LampBlockLastColumn) {
            attribute = LabelAttribute;
            return true;
        }
    }
    return false;
}
