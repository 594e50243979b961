/*
 * Drives the text console through its own calls and checks what they leave in screen memory, the
 * current attribute and the cursor. ConsoleStart precedes every case, as that state outlives a
 * test. Columns and rows count from 1, and a cell is two bytes, the character and then its
 * attribute. The colour table at the end checks how setting foreground and background changes the
 * attribute.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/pc/console.h"
#include "platform/pc/frontend.h"
#include "support/print.h"
#include "support/screen.h"

namespace {

// Row text as the characters stand, for comparing whole rows.
std::string RowText(int row) { return Chars(1, row, ScreenColumns); }

void Cursor(int column, int row) {
    EXPECT_EQ(ConsoleCursorColumn(), column);
    EXPECT_EQ(ConsoleCursorRow(), row);
}

class Console : public testing::Test {
protected:
    void SetUp() override { ConsoleStart(); }
};

TEST_F(Console, StartsBlankInAttribute7) {
    for (int i = 0; i < ScreenBytes; i += 2) {
        ASSERT_EQ(ScreenMemory[i], ' ');
        ASSERT_EQ(ScreenMemory[i + 1], 7);
    }
    EXPECT_EQ(ConsoleAttribute(), 7);
    Cursor(1, 1);
}

TEST_F(Console, WrapsAfterColumn80) {
    ConsoleSetForeground(14);
    ConsoleMoveCursor(79, 3);
    // a and b fill columns 79 and 80 of row 3; c goes on at column 1 of row 4, which leaves the
    // cursor at column 2.
    ConsoleWrite("abc");
    EXPECT_EQ(CharAt(79, 3), 'a');
    EXPECT_EQ(CharAt(80, 3), 'b');
    EXPECT_EQ(CharAt(1, 4), 'c');
    EXPECT_EQ(AttrAt(1, 4), 14);
    Cursor(2, 4);
}

TEST_F(Console, ScrollsAtTheBottom) {
    ConsoleMoveCursor(1, 2);
    ConsoleWrite("second");
    ConsoleMoveCursor(1, 25);
    ConsoleWrite("last");
    ConsoleSetBackground(1);
    ConsoleMoveCursor(80, 25);
    // x fills the last cell of the screen and y needs another row, so every row moves up by one:
    // "second" goes from row 2 to 1, "last" and x from 25 to 24, and y starts the new row 25.
    ConsoleWrite("xy");
    EXPECT_EQ(RowText(1).substr(0, 6), "second");
    EXPECT_EQ(RowText(24).substr(0, 4), "last");
    EXPECT_EQ(CharAt(80, 24), 'x');
    EXPECT_EQ(CharAt(1, 25), 'y');
    EXPECT_EQ(RowText(25).substr(1), std::string(79, ' '));
    EXPECT_EQ(AttrAt(40, 25), 0x17) << "the new row takes the current attribute";
    Cursor(2, 25);

    ConsoleWriteLineEnd();
    EXPECT_EQ(CharAt(1, 24), 'y');
    Cursor(1, 25);
}

TEST_F(Console, LineEndGoesToColumn1OfTheNextRow) {
    ConsoleMoveCursor(30, 5);
    ConsoleWriteLineEnd();
    Cursor(1, 6);
    EXPECT_EQ(RowText(5), std::string(80, ' '));
}

TEST_F(Console, WritesEveryByteAsAGlyph) {
    const char glyphs[] = {'\r', '\n', 7, 8, 0, char(0xFF)};
    // The length is given because the array holds a zero byte and has no terminator.
    ConsoleWrite(glyphs, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CharAt(1 + i, 1), uint8_t(glyphs[i]));
    Cursor(7, 1);
}

TEST_F(Console, MovesOnlyWithinTheScreen) {
    ConsoleMoveCursor(80, 25);
    Cursor(80, 25);
    // A refused move leaves the cursor where it was: clamping 81, 5 would give 80, 5 and fail.
    const int outside[][2] = {{0, 5}, {81, 5}, {5, 0}, {5, 26}, {-1, -1}, {300, 1}};
    for (const auto& at : outside) {
        ConsoleMoveCursor(at[0], at[1]);
        Cursor(80, 25);
    }
}

TEST_F(Console, ClearsInTheCurrentAttribute) {
    ConsoleWrite("text");
    ConsoleSetForeground(28);
    ConsoleSetBackground(4);
    ConsoleMoveCursor(40, 12);
    ConsoleClearScreen();
    for (int i = 0; i < ScreenBytes; i += 2) {
        ASSERT_EQ(ScreenMemory[i], ' ');
        // 28 is 12 plus 16, which gives colour 12 with blink, 80h; background 4 adds 40h, so the
        // whole is CCh.
        ASSERT_EQ(ScreenMemory[i + 1], 0xCC);
    }
    Cursor(1, 1);
}

struct ColourCase {
    const char* name;
    uint8_t before;
    // Setting the background first shows that the foreground call keeps it; the other order shows
    // that the background call keeps foreground and blink.
    bool foregroundFirst;
    uint8_t foreground, background;
    uint8_t after;
};
void PrintTo(const ColourCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("before", c.before), Field("foreground first", c.foregroundFirst),
             Field("foreground", c.foreground), Field("background", c.background), Field("after", c.after));
}

class ColourRule : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourRule, SetsTheAttribute) {
    const ColourCase& c = GetParam();
    ConsoleStart();
    // Reach the starting attribute through the rule itself.
    ConsoleSetForeground(c.before & 0x80 ? (c.before & 15) + 16 : c.before & 15);
    // For 9Ch the two calls get 28 and 1: it has blink and colour 12, so 12 plus 16, and its upper
    // half 9 masked with 7 leaves 1.
    ConsoleSetBackground(c.before >> 4 & 7);
    ASSERT_EQ(ConsoleAttribute(), c.before);
    if (c.foregroundFirst) {
        ConsoleSetForeground(c.foreground);
        ConsoleSetBackground(c.background);
    } else {
        ConsoleSetBackground(c.background);
        ConsoleSetForeground(c.foreground);
    }
    EXPECT_EQ(ConsoleAttribute(), c.after);
}

const ColourCase colourCases[] = {
    {"PlainColours", 0x07, true, 15, 0, 0x0F},
    {"BlackOnRed", 0x07, true, 0, 4, 0x40},
    {"RedOnBlackAfterBlackOnRed", 0x40, true, 4, 0, 0x04},
    {"Over15BlinksMod16", 0x07, true, 28, 0, 0x8C},
    {"Sixteen", 0x07, true, 16, 0, 0x80},
    {"TopValue", 0x07, true, 255, 0, 0x8F},
    {"BackgroundKeepsBlink", 0x8C, true, 28, 1, 0x9C},
    {"BackgroundMod8", 0x07, true, 7, 9, 0x17},
    {"BackgroundHighValue", 0x07, true, 2, 255, 0x72},
    {"ForegroundUnder16ClearsBlink", 0x9C, false, 12, 1, 0x1C},
    {"ForegroundKeepsBackground", 0x47, false, 29, 4, 0xCD},
};

INSTANTIATE_TEST_SUITE_P(Colours, ColourRule, testing::ValuesIn(colourCases),
                         [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

}  // namespace
