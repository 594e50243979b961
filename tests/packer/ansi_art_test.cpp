// ANSI art drawn as ANSI.SYS draws it on an 80-column screen: each rule
// against the cells it must give.
#include "art/reserved_cells.h"
#include "pack_fixture.h"
#include "packer/ansi_art.h"
#include "packer/pack_error.h"
#include "packer/picture.h"
#include "support/screen.h"

namespace packtest {
namespace {

struct Cell {
    int column, row;  // 1-based
    uint8_t character, attribute;
};
void PrintTo(const Cell& c, std::ostream* os) {
    *os << c.column << ',' << c.row << ' ' << int(c.character) << '/' << int(c.attribute);
}

struct AnsiCase {
    std::string name;
    std::string text;
    std::vector<Cell> cells;  // must hold; every other cell of the first rows is blank
    int rows;                 // rows the art reaches
};
void PrintTo(const AnsiCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("text", c.text), Field("cells", c.cells), Field("rows", c.rows));
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

class AnsiArtTest : public ::testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiArtTest, GivesItsCells) {
    ArtCanvas canvas = DrawAnsiArt(Bytes(GetParam().text));
    EXPECT_EQ(canvas.rows(), GetParam().rows);
    for (int row = 1; row <= canvas.rows(); ++row)
        for (int column = 1; column <= ArtColumns; ++column) {
            size_t at = CellOffset(column, row);
            Cell want{column, row, ' ', 0x07};
            for (const Cell& cell : GetParam().cells)
                if (cell.column == column && cell.row == row) want = cell;
            EXPECT_EQ(canvas.cells[at], want.character) << "cell " << column << "," << row;
            EXPECT_EQ(canvas.cells[at + 1], want.attribute) << "cell " << column << "," << row;
        }
}

std::string Esc(const std::string& sequence) { return "\x1b[" + sequence; }

std::vector<Cell> Row(int row, const std::string& text, uint8_t attribute, int column = 1) {
    std::vector<Cell> cells;
    for (size_t i = 0; i < text.size(); ++i) cells.push_back({column + int(i), row, uint8_t(text[i]), attribute});
    return cells;
}

std::vector<Cell> Join(std::vector<std::vector<Cell>> parts) {
    std::vector<Cell> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AnsiArtTest,
    ::testing::Values(
        AnsiCase{"PlainText", "AB", Row(1, "AB", 0x07), 1},
        // ANSI colour numbers are not the PC's: red 31 is PC 4, blue 34 is PC 1.
        AnsiCase{"ForegroundColours",
                 Esc("31m") + "r" + Esc("34m") + "b" + Esc("33m") + "y" + Esc("36m") + "c",
                 {{1, 1, 'r', 0x04}, {2, 1, 'b', 0x01}, {3, 1, 'y', 0x06}, {4, 1, 'c', 0x03}},
                 1},
        AnsiCase{
            "BackgroundColours", Esc("41m") + "r" + Esc("44;37m") + "b", {{1, 1, 'r', 0x47}, {2, 1, 'b', 0x17}}, 1},
        AnsiCase{"BoldIsBrightForeground",
                 Esc("1;31m") + "R" + Esc("0;1m") + "W",
                 {{1, 1, 'R', 0x0C}, {2, 1, 'W', 0x0F}},
                 1},
        AnsiCase{"BoldGivenTwiceStaysBold", Esc("1;31m") + Esc("1m") + "R", {{1, 1, 'R', 0x0C}}, 1},
        AnsiCase{"BoldStaysUntilReset",
                 Esc("1m") + Esc("32m") + "G" + Esc("0m") + "n",
                 {{1, 1, 'G', 0x0A}, {2, 1, 'n', 0x07}},
                 1},
        AnsiCase{
            "EmptySelectResets", Esc("1;31;44m") + "a" + Esc("m") + "b", {{1, 1, 'a', 0x1C}, {2, 1, 'b', 0x07}}, 1},
        AnsiCase{"BlinkIsBit7", Esc("5;44m") + "x", {{1, 1, 'x', 0x97}}, 1},
        AnsiCase{"ReverseSwapsThenBrightens", Esc("1;31;42;7m") + "R", {{1, 1, 'R', 0x4A}}, 1},
        AnsiCase{"UnknownSelectIgnored", Esc("1;31m") + Esc("22;39m") + "a", {{1, 1, 'a', 0x0C}}, 1},
        AnsiCase{"Position", Esc("2;5H") + "X" + Esc("1;1f") + "Y", {{5, 2, 'X', 0x07}, {1, 1, 'Y', 0x07}}, 2},
        AnsiCase{"PositionMissingNumbers",
                 "abc" + Esc("H") + "X" + Esc(";3H") + "Z",
                 {{1, 1, 'X', 0x07}, {2, 1, 'b', 0x07}, {3, 1, 'Z', 0x07}},
                 1},
        AnsiCase{"PositionStopsAtColumn80", Esc("1;200H") + "X", {{80, 1, 'X', 0x07}}, 1},
        AnsiCase{"Moves",
                 Esc("3B") + Esc("4C") + "a" + Esc("2A") + Esc("3D") + "b",
                 {{5, 4, 'a', 0x07}, {3, 2, 'b', 0x07}},
                 4},
        AnsiCase{"MovesStopAtTheEdges",
                 "ab" + Esc("9A") + Esc("9D") + "X" + Esc("100C") + "Y",
                 {{1, 1, 'X', 0x07}, {2, 1, 'b', 0x07}, {80, 1, 'Y', 0x07}},
                 1},
        AnsiCase{"SaveAndRestore",
                 "a" + Esc("s") + "bc\r\nd" + Esc("u") + "X",
                 {{1, 1, 'a', 0x07}, {2, 1, 'X', 0x07}, {3, 1, 'c', 0x07}, {1, 2, 'd', 0x07}},
                 2},
        AnsiCase{"ClearScreen", "abc\r\ndef" + Esc("44m") + Esc("2J") + "X", {{1, 1, 'X', 0x17}}, 1},
        AnsiCase{"EraseToEndOfLine",
                 "abcdef" + Esc("4D") + Esc("K") + "X",
                 {{1, 1, 'a', 0x07}, {2, 1, 'b', 0x07}, {3, 1, 'X', 0x07}},
                 1},
        AnsiCase{"CarriageReturnAndLineFeed",
                 "abc\rX\nY\r\nZ",
                 {{1, 1, 'X', 0x07}, {2, 1, 'b', 0x07}, {3, 1, 'c', 0x07}, {1, 2, 'Y', 0x07}, {1, 3, 'Z', 0x07}},
                 3},
        // A character in column 80 moves the cursor on at once: the CR LF
        // after a full row leaves a blank row.
        AnsiCase{
            "WrapAfterColumn80", std::string(80, 'a') + "b" + std::string(79, 'c') + "\r\nd",
            Join({Row(1, std::string(80, 'a'), 0x07), Row(2, "b" + std::string(79, 'c'), 0x07), {{1, 4, 'd', 0x07}}}),
            4},
        AnsiCase{"ControlCodesAreGlyphs", std::string("a\x01\x08\x07\x7f", 5) + std::string(1, '\0') + "\x80\x9b\xdb",
                 Row(1, std::string("a\x01\x08\x07\x7f\0\x80\x9b\xdb", 9), 0x07), 1},
        AnsiCase{"TabMovesEightColumns", "a\tb", {{1, 1, 'a', 0x07}, {10, 1, 'b', 0x07}}, 1},
        AnsiCase{"TabStopsInColumn80", std::string(75, 'x') + "\tb",
                 Join({Row(1, std::string(75, 'x'), 0x07), {{80, 1, 'b', 0x07}}}), 1},
        // Empty numbers in a select are resets, however many there are.
        AnsiCase{"ManyNumbers",
                 Esc("5" + std::string(100, ';') + "1;31m") + "a" + Esc("4;44" + std::string(300, ':') + "m") + "b",
                 {{1, 1, 'a', 0x0C}, {2, 1, 'b', 0x07}},
                 1},
        AnsiCase{"IntermediateBytesSkipTheSequence", "a" + Esc("1 q") + "b" + Esc("31$m") + "c", Row(1, "abc", 0x07),
                 1},
        AnsiCase{"EscapeWithoutBracketSkipsOneByte",
                 "a\x1b"
                 "7b\x1b"
                 "c",
                 Row(1, "ab", 0x07), 1},
        AnsiCase{"ControlCodesInsideASequence", Esc("1\r;31m") + "a", {{1, 1, 'a', 0x0C}}, 1},
        AnsiCase{"PrivateSequencesIgnored", "a" + std::string("\x1b[?7h") + "b", Row(1, "ab", 0x07), 1}),
    [](const auto& info) { return info.param.name; });

// The file as a whole: SUB ends the art before its SAUCE record, which may
// say ANSi for a file of any name; art taller than the screen gives 25 rows
// from the one --rows picks.
struct FileCase {
    std::string name, path;
    std::vector<uint8_t> file;
    int firstRow;
    std::vector<Cell> cells;
    bool ice;
};
void PrintTo(const FileCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("path", c.path), Field("bytes", c.file.size()), Field("first row", c.firstRow),
             Field("cells", c.cells), Field("ice", c.ice));
}

std::vector<uint8_t> Sauce(uint8_t dataType, uint8_t fileType, uint8_t flags) {
    std::vector<uint8_t> record(128, ' ');
    std::memcpy(record.data(), "SAUCE00", 7);
    record[94] = dataType, record[95] = fileType, record[104] = 0, record[105] = flags;
    return record;
}

std::vector<uint8_t> Concat(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "L" + std::to_string(i) + "\r\n";
    return text;
}

class ArtFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(ArtFileTest, GivesTheScreen) {
    ArtPicture picture = PictureFromFile(GetParam().path, GetParam().file, GetParam().firstRow, "art");
    ASSERT_EQ(picture.cells.size(), PictureSize);
    for (const Cell& cell : GetParam().cells) {
        size_t at = CellOffset(cell.column, cell.row);
        EXPECT_EQ(picture.cells[at], cell.character) << "cell " << cell.column << "," << cell.row;
        EXPECT_EQ(picture.cells[at + 1], cell.attribute) << "cell " << cell.column << "," << cell.row;
    }
    EXPECT_EQ(picture.iceColours, GetParam().ice);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ArtFileTest,
    ::testing::Values(
        FileCase{"SubEndsTheArt",
                 "a.ans",
                 Concat({Bytes("ab\x1a"
                               "cd"),
                         Sauce(1, 1, 0)}),
                 1,
                 {{1, 1, 'a', 7}, {2, 1, 'b', 7}, {3, 1, ' ', 7}, {1, 2, ' ', 7}},
                 false},
        FileCase{"SubWithoutSauce",
                 "a.ANS",
                 Bytes("ab\x1a"
                       "cd"),
                 1,
                 {{3, 1, ' ', 7}},
                 false},
        FileCase{"SauceSaysAnsi",
                 "art.txt",
                 Concat({Bytes(Esc("31m") + "r\x1a"), Sauce(1, 1, 0)}),
                 1,
                 {{1, 1, 'r', 4}},
                 false},
        FileCase{"SauceSaysIce",
                 "art.txt",
                 Concat({Bytes(Esc("5;41m") + "r\x1a"), Sauce(1, 1, 1)}),
                 1,
                 {{1, 1, 'r', 0xC7}},
                 true},
        FileCase{"FirstRowsOfTallArt",
                 "tall.ans",
                 Bytes(Lines(40)),
                 1,
                 {{1, 1, 'L', 7}, {2, 1, '1', 7}, {2, 25, '2', 7}, {3, 25, '5', 7}},
                 false},
        FileCase{"RowsPicksTheFirst",
                 "tall.ans",
                 Bytes(Lines(40)),
                 10,
                 {{2, 1, '1', 7}, {3, 1, '0', 7}, {2, 25, '3', 7}, {3, 25, '4', 7}},
                 false},
        FileCase{"ShortArtIsPaddedBlank",
                 "short.ans",
                 Bytes(Lines(30)),
                 20,
                 {{2, 11, '3', 7}, {3, 11, '0', 7}, {1, 12, ' ', 7}, {1, 25, ' ', 7}},
                 false},
        FileCase{
            "AsciiSauceNamedAns", "art.ans", Concat({Bytes("ab\x1a"), Sauce(1, 0, 0)}), 1, {{2, 1, 'b', 7}}, false},
        FileCase{"BinarySauceNamedAns",
                 "art.ans",
                 Concat({std::vector<uint8_t>(PackageData.ScreenImage, PackageData.ScreenImage + PictureSize),
                         {0x1A},
                         Sauce(5, 40, 0)}),
                 1,
                 {{LampUserInputColumn, LampUserInputRow, uint8_t(LampGlyph), PendingLampAttribute}},
                 false},
        FileCase{"BinWithSauceIsABin",
                 "art.bin",
                 Concat({std::vector<uint8_t>(PackageData.ScreenImage, PackageData.ScreenImage + PictureSize),
                         {0x1A},
                         Sauce(5, 40, 0)}),
                 1,
                 {{LampUserInputColumn, LampUserInputRow, uint8_t(LampGlyph), PendingLampAttribute}},
                 false}),
    [](const auto& info) { return info.param.name; });

TEST(ArtFile, RowsBeyondTheArtAreRefused) {
    EXPECT_THROW(PictureFromFile("a.ans", Bytes(Lines(30)), 32, "art"), PackError);
    EXPECT_THROW(PictureFromFile("a.bin", std::vector<uint8_t>(4000, 0), 2, "art"), PackError);
}

}  // namespace
}  // namespace packtest
