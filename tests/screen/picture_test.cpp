#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "art/reserved_cells.h"
#include "support/fake_console.h"
#include "support/files.h"
#include "format/package_block.h"
#include "screen/console_helpers.h"
#include "screen/picture.h"

using namespace fake;

namespace {

std::vector<uint8_t> DefaultPicture() { return ReadBytes(MOX_BINARY_DIR "/default-picture.bin"); }

TEST(DefaultPicture, HoldsEveryReservedCellAndNothingBlinks) {
    std::vector<uint8_t> picture = DefaultPicture();
    ASSERT_EQ(picture.size(), 4000u);
    int reserved = 0;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            uint8_t character, attribute;
            size_t at = size_t(((row - 1) * ScreenColumns + column - 1) * 2);
            EXPECT_EQ(picture[at + 1] & 0x80, 0) << column << "," << row;
            if (!ReservedCellAt(column, row, character, attribute)) {
                EXPECT_NE(std::string(" \xDB\xDC\xDF\xDD\xDE\xB0\xB2").find(char(picture[at])), std::string::npos)
                    << "art of blocks and shades only, at " << column << "," << row;
                continue;
            }
            ++reserved;
            EXPECT_EQ(picture[at], character) << column << "," << row;
            EXPECT_EQ(picture[at + 1], attribute) << column << "," << row;
        }
    EXPECT_GT(reserved, 0);
}

TEST(ReservedCells, FollowTheLayout) {
    const struct {
        int column, row;
        bool reserved;
        uint8_t character, attribute;
    } cells[] = {
        // The prompt, field and blank lines, and the lamp block.
        {PromptLinesColumn - 1, PromptRow, false, 0, 0},
        {PromptLinesColumn, PromptRow, true, ' ', 15},
        {ScreenColumns, PromptLinesLastRow, true, ' ', 15},
        {LampLeftColumn - 1, LampFirstRow, false, 0, 0},
        {LampUserInputColumn, LampUserInputRow, true, GlyphSmallSquare, 4},
        {LampUserInputColumn + 1, LampUserInputRow, true, ' ', 4},
        {LampUserInputColumn + LampLabelOffset, LampUserInputRow, true, 'u', 5},
        {LampUserInputColumn + LampLabelOffset + 9, LampUserInputRow, true, 't', 5},
        {LampUserInputColumn + LampLabelOffset + 10, LampUserInputRow, true, ' ', 5},
        {LampRightColumn - 1, LampLastRow, true, ' ', 5},
        {LampDoneColumn, LampDoneRow, true, GlyphSmallSquare, 4},
        {LampDoneColumn + LampLabelOffset + 4, LampDoneRow, true, '!', 5},
        {LampBlockLastColumn, LampUnpackingRow, true, 's', 5},
        {LampBlockLastColumn + 1, LampUnpackingRow, false, 0, 0},
        {LampValidationColumn + LampLabelOffset + 10, LampValidationRow, true, ' ', 5},
        {LampBlockLastColumn, LampDoneRow, true, ' ', 5},
        // The row below the lamps, the log markers and the area right of them.
        {GapColumn - 1, GapRow, false, 0, 0},
        {GapColumn, GapRow, true, ' ', 15},
        {LogMarkerColumn - 1, LogFirstRow, false, 0, 0},
        {LogMarkerColumn, LogLastRow, true, '>', 4},
        {LogMarkerColumn + 1, LogFirstRow + 2, true, ' ', 15},
        {ScreenColumns, LogLastRow, true, ' ', 15},
        // The art's bands below the log, and the bottom rows.
        {1, LogLastRow + 1, false, 0, 0},
        {ScreenColumns, BottomRowsFirst - 1, false, 0, 0},
        {1, BottomRowsFirst, true, ' ', 15},
        {ScreenColumns, ScreenRows, true, ' ', 15},
        {40, 1, false, 0, 0},
    };
    for (auto c : cells) {
        uint8_t character, attribute;
        ASSERT_EQ(ReservedCellAt(c.column, c.row, character, attribute), c.reserved) << c.column << "," << c.row;
        if (!c.reserved) continue;
        EXPECT_EQ(character, c.character) << c.column << "," << c.row;
        EXPECT_EQ(attribute, c.attribute) << c.column << "," << c.row;
    }
}

class Picture : public testing::Test {
protected:
    void SetUp() override { Start(); }
};

TEST_F(Picture, IsCopiedWholeWithoutMovingCursorOrColours) {
    ConsoleMoveCursor(12, 20);
    ConsoleSetForeground(3);
    ConsoleSetBackground(5);
    uint8_t attribute = ConsoleAttribute();
    ShowScreenImage();
    EXPECT_EQ(std::memcmp(ScreenMemory, PackageData.ScreenImage, ScreenBytes), 0);
    EXPECT_EQ(ConsoleCursorColumn(), 12);
    EXPECT_EQ(ConsoleCursorRow(), 20);
    EXPECT_EQ(ConsoleAttribute(), attribute);
}

TEST_F(Picture, LampsChangeAndTheirLabelsStay) {
    ShowScreenImage();
    for (const LampLabel& lamp : StatusLampLabels) {
        EXPECT_EQ(AttrAt(lamp.column, lamp.row), 4) << lamp.label << " starts pending";
        for (auto [foreground, attribute] : {std::pair{28, 140}, std::pair{12, 12}}) {
            SetLamp(lamp.column, lamp.row, Colour(foreground), Black);
            EXPECT_EQ(CharAt(lamp.column, lamp.row), GlyphSmallSquare);
            EXPECT_EQ(AttrAt(lamp.column, lamp.row), attribute) << lamp.label;
            int length = int(std::strlen(lamp.label));
            EXPECT_EQ(Chars(lamp.column + LampLabelOffset, lamp.row, length), lamp.label);
            EXPECT_TRUE(AllAttr(lamp.column + 1, lamp.row, 1, 4));
            EXPECT_TRUE(AllAttr(lamp.column + LampLabelOffset, lamp.row, length, 5)) << lamp.label;
        }
    }
}

}  // namespace
