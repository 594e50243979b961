#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "art/reserved_cells.h"
#include "support/fake_console.h"
#include "support/files.h"
#include "package/package_block.h"
#include "screen/console_helpers.h"
#include "screen/picture.h"

using namespace fake;

namespace {

std::vector<uint8_t> DefaultPicture() { return ReadBytes(MOX_BINARY_DIR "/default-picture.bin"); }

TEST(DefaultPicture, HoldsEveryReservedCellAndNothingBlinks) {
    std::vector<uint8_t> picture = DefaultPicture();
    ASSERT_EQ(picture.size(), 4000u);
    int reserved = 0;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            uint8_t character, attribute;
            size_t at = size_t(((row - 1) * 80 + column - 1) * 2);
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
        {35, 7, false, 0, 0},   {36, 7, true, ' ', 15},  {80, 9, true, ' ', 15},    {39, 10, false, 0, 0},
        {40, 10, true, 254, 4}, {41, 10, true, ' ', 4},  {42, 10, true, 'u', 5},   {51, 10, true, 't', 5},
        {52, 10, true, ' ', 5}, {59, 12, true, ' ', 5},  {60, 12, true, 254, 4},   {66, 12, true, '!', 5},
        {76, 11, true, 's', 5}, {77, 11, false, 0, 0},   {72, 10, true, ' ', 5},   {76, 12, true, ' ', 5},   {36, 13, false, 0, 0},    {37, 13, true, ' ', 15},
        {44, 14, false, 0, 0},  {45, 18, true, '>', 4},  {46, 16, true, ' ', 15},  {80, 18, true, ' ', 15},
        {1, 19, false, 0, 0},   {80, 23, false, 0, 0},   {1, 24, true, ' ', 15},   {80, 25, true, ' ', 15},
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
            SetLamp(lamp.column, lamp.row, uint8_t(foreground), 0);
            EXPECT_EQ(CharAt(lamp.column, lamp.row), 254);
            EXPECT_EQ(AttrAt(lamp.column, lamp.row), attribute) << lamp.label;
            int length = int(std::strlen(lamp.label));
            EXPECT_EQ(Chars(lamp.column + 2, lamp.row, length), lamp.label);
            EXPECT_TRUE(AllAttr(lamp.column + 1, lamp.row, 1, 4));
            EXPECT_TRUE(AllAttr(lamp.column + 2, lamp.row, length, 5)) << lamp.label;
        }
    }
}

}  // namespace
