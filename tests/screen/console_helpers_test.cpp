#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_console.h"
#include "screen/console_helpers.h"
#include "screen/layout.h"
#include "platform/pc/bios.h"
#include "support/print.h"

using namespace fake;

namespace {

class Helpers : public testing::Test {
protected:
    void SetUp() override { Start(); }
};

struct LampCase {
    const char* name;
    uint8_t column, row, foreground, background;
    uint8_t attribute;
};
void PrintTo(const LampCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("column", c.column), Field("row", c.row), Field("foreground", c.foreground),
             Field("background", c.background), Field("attribute", c.attribute));
}

class SetLampCase : public Helpers, public testing::WithParamInterface<LampCase> {};

TEST_P(SetLampCase, PaintsTheCellAndStopsRightOfIt) {
    const LampCase& c = GetParam();
    ConsoleSetBackground(3);
    SetLamp(c.column, c.row, Colour(c.foreground), Colour(c.background));
    EXPECT_EQ(CharAt(c.column, c.row), GlyphSmallSquare);
    EXPECT_EQ(AttrAt(c.column, c.row), c.attribute);
    EXPECT_EQ(ConsoleAttribute(), c.attribute) << "the colours stay set";
    EXPECT_EQ(ConsoleCursorColumn(), c.column + 1);
    EXPECT_EQ(ConsoleCursorRow(), c.row);
    EXPECT_EQ(CharAt(c.column + 1, c.row), ' ');
}

const LampCase lampCases[] = {
    {"Active", LampUserInputColumn, LampUserInputRow, 28, 0, 140},
    {"Done", LampDoneColumn, LampDoneRow, 12, 0, 12},
    {"BlackBlinkingOnGrey", 5, 3, 16, 7, 0xF0},
    {"BackgroundCountsMod8", LampValidationColumn, LampValidationRow, 12, 9, 0x1C},
};
INSTANTIATE_TEST_SUITE_P(Lamps, SetLampCase, testing::ValuesIn(lampCases),
                         [](const testing::TestParamInfo<LampCase>& info) { return info.param.name; });

struct ColourCase {
    const char* name;
    std::vector<std::pair<int, int>> calls;  // foreground, background
    uint8_t attribute;
};
void PrintTo(const ColourCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("calls", c.calls), Field("attribute", c.attribute));
}

class SetColoursCase : public Helpers, public testing::WithParamInterface<ColourCase> {};

TEST_P(SetColoursCase, FollowsTheColourRule) {
    for (auto [foreground, background] : GetParam().calls) SetColours(Colour(foreground), Colour(background));
    EXPECT_EQ(ConsoleAttribute(), GetParam().attribute);
}

const ColourCase colourCases[] = {
    {"BlackOnRed", {{0, 4}}, 64},
    {"ThenRedOnBlack", {{0, 4}, {4, 0}}, 4},
    {"BackgroundKeepsBlink", {{28, 0}}, 140},
    {"SteadyForegroundClearsBlink", {{28, 0}, {12, 0}}, 12},
    {"SixteenIsBlackBlinking", {{16, 2}}, 0xA0},
    {"BackgroundMod8", {{15, 12}}, 0x4F},
    {"HighForegroundMod16", {{255, 0}}, 0x8F},
};
INSTANTIATE_TEST_SUITE_P(Colours, SetColoursCase, testing::ValuesIn(colourCases),
                         [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

struct PadCase {
    const char* name;
    std::string text;
    char fill;
    int width;
    std::string result;
};
void PrintTo(const PadCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("text", c.text), Field("fill", c.fill), Field("width", c.width),
             Field("result", c.result));
}

class PadTextCase : public testing::TestWithParam<PadCase> {};

TEST_P(PadTextCase, PadsOrCutsAtTheEnd) {
    const PadCase& c = GetParam();
    Text text = T(c.text);
    EXPECT_EQ(S(PadText(text, c.fill, int16_t(c.width))), c.result);
    EXPECT_EQ(S(text), c.text) << "the argument is left as it was";
}

const std::string forty = "0123456789abcdefghijABCDEFGHIJ!@#$%^&*()";
const PadCase padCases[] = {
    {"EmptyToThreeBlanks", "", ' ', 3, "   "},
    {"FortyCutTo32", forty, ' ', 32, forty.substr(0, 32)},
    {"WidthZeroEmpties", "abc", ' ', 0, ""},
    {"ExactWidthUnchanged", "abc", '.', 3, "abc"},
    {"FillAtTheEnd", "ab", '*', 5, "ab***"},
    {"FullTextToFullWidth", std::string(255, 'x'), ' ', 255, std::string(255, 'x')},
    {"WidthPastTheCapacityStopsFull", "ab", '-', 300, "ab" + std::string(253, '-')},
    {"NegativeWidthEmpties", "abc", ' ', -4, ""},
};
INSTANTIATE_TEST_SUITE_P(Pad, PadTextCase, testing::ValuesIn(padCases),
                         [](const testing::TestParamInfo<PadCase>& info) { return info.param.name; });

TEST(NumberText, IsPlainDecimal) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"}, {-7, "-7"}, {7, "7"}, {12, "12"}, {100, "100"}, {-10, "-10"},
        {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(S(NumberText(value)), text) << value;
}

TEST(DecimalDigits, EndJustBeforeTheGivenPlace) {
    const struct {
        uint64_t value;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 0, "0"}, {907, 0, "907"}, {30000000000, 10, "3.0000000000"}, {5000000000, 10, "0.5000000000"},
        {12345, 2, "123.45"}, {7, 3, "0.007"},
    };
    for (auto c : cases) {
        char buffer[32];
        char* end = buffer + sizeof buffer;
        char* start = DecimalDigits(end, c.value, c.decimals);
        EXPECT_EQ(std::string(start, end), c.text) << c.value << " with " << c.decimals << " decimals";
    }
}

TEST_F(Helpers, WriteAtAndWriteRunWriteInTheCurrentColours) {
    SetColours(Yellow, Blue);
    WriteAt({78, 2}, "abcd");
    WriteRun('*', 2);
    WriteRun('-', 0);
    WriteRun('-', -3);
    EXPECT_EQ(Chars(78, 2, 3) + Chars(1, 3, 4), "abcd** ") << "on at column 1 of the next row";
    EXPECT_TRUE(AllAttr(78, 2, 3, 0x1E));
    EXPECT_TRUE(AllAttr(1, 3, 3, 0x1E));
    EXPECT_EQ(ConsoleCursorColumn(), 4);
    EXPECT_EQ(ConsoleCursorRow(), 3);
    WriteAt({81, 4}, "x");
    EXPECT_EQ(CharAt(4, 3), 'x') << "a place off the screen is ignored, as MoveCursor ignores it";
}

TEST_F(Helpers, MoveCursorIgnoresPlacesOffTheScreen) {
    const std::pair<int, int> outside[] = {{0, 5}, {81, 5}, {10, 0}, {10, 26}, {255, 255}};
    MoveCursor(10, 5);
    for (auto [column, row] : outside) {
        MoveCursor(uint8_t(column), uint8_t(row));
        EXPECT_EQ(ConsoleCursorColumn(), 10) << column << "," << row;
        EXPECT_EQ(ConsoleCursorRow(), 5) << column << "," << row;
    }
    const std::pair<int, int> corners[] = {{80, 25}, {1, 1}, {80, 1}, {1, 25}};
    for (auto [column, row] : corners) {
        MoveCursor(uint8_t(column), uint8_t(row));
        uint8_t savedColumn = 0, savedRow = 0;
        SaveCursorPos(savedColumn, savedRow);
        EXPECT_EQ(savedColumn, column);
        EXPECT_EQ(savedRow, row);
    }
}

struct HighlightCase {
    const char* name;
    std::string message;
    uint8_t colour;
    std::vector<int> attributes;  // of each character written
    uint8_t foregroundAfter;
};
void PrintTo(const HighlightCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("message", c.message), Field("colour", c.colour), Field("attributes", c.attributes),
             Field("foreground after", c.foregroundAfter));
}

class WriteHighlightedCase : public Helpers, public testing::WithParamInterface<HighlightCase> {};

TEST_P(WriteHighlightedCase, BrightensTheInitials) {
    const HighlightCase& c = GetParam();
    ConsoleMoveCursor(1, 3);
    ConsoleSetForeground(9);
    ConsoleSetBackground(1);
    WriteHighlighted(T(c.message), Colour(c.colour));
    EXPECT_EQ(Chars(1, 3, int(c.message.size())), c.message);
    for (size_t i = 0; i < c.attributes.size(); ++i)
        EXPECT_EQ(AttrAt(int(i) + 1, 3), c.attributes[i] | 0x10) << "character " << i + 1;
    EXPECT_EQ(AttrAt(int(c.message.size()) + 1, 3), 7) << "nothing written after the message";
    EXPECT_EQ(ConsoleCursorColumn(), c.message.size() + 1);
    EXPECT_EQ(ConsoleAttribute(), c.foregroundAfter | 0x10) << "the background is never changed";
}

std::vector<int> Highlights(const std::string& message, std::vector<size_t> initials) {
    std::vector<int> attributes(message.size(), 2);
    for (size_t i : initials) attributes[i] = 10;
    return attributes;
}

const HighlightCase highlightCases[] = {
    {"StartMessage", "file allocation index read...", 2, Highlights("file allocation index read...", {0, 5, 16, 22}), 2},
    {"TwoBlanks", "a  b", 2, {10, 2, 10, 10}, 2},
    {"Empty", "", 2, {}, 2},
    {"OpeningBlank", " x", 2, {10, 10}, 2},
    {"EndsInOneBlank", "ab ", 2, {10, 2, 2}, 2},
    {"EndsInBlankWrittenBright", "a  ", 2, {10, 2, 10}, 10},
    {"BrightColourBlinksInitials", "ab", 12, {0x84, 12}, 12},
};
INSTANTIATE_TEST_SUITE_P(Messages, WriteHighlightedCase, testing::ValuesIn(highlightCases),
                         [](const testing::TestParamInfo<HighlightCase>& info) { return info.param.name; });

TEST_F(Helpers, CursorShapesGoToTheBiosService) {
    const struct {
        CursorShape shape;
        uint8_t start, end;
    } cases[] = {{CursorHidden, 32, 0}, {CursorUnderline, 6, 7}, {CursorBlock, 0, 7}, {CursorHalf, 4, 7}};
    for (auto c : cases) {
        SetCursorShape(c.shape);
        EXPECT_EQ(CursorStartLine, c.start) << int(c.shape);
        EXPECT_EQ(CursorEndLine, c.end) << int(c.shape);
    }
}

}  // namespace
