// Any art becomes the picture: build stamps the installer's reserved cells
// onto it and says in one line how many cells of the art that replaced;
// bit 7 (iCE colours in BIN art) is kept and said in one line.
#include "art/reserved_cells.h"
#include "pack_fixture.h"
#include "packer/picture.h"
#include "support/screen.h"

namespace packtest {
namespace {

std::vector<uint8_t> DefaultPicture() {
    return std::vector<uint8_t>(PackageData.ScreenImage, PackageData.ScreenImage + PictureSize);
}

struct CellChange {
    int column, row;
    uint8_t character, attribute;
};
void PrintTo(const CellChange& c, std::ostream* os) {
    *os << c.column << ',' << c.row << ' ' << int(c.character) << '/' << int(c.attribute);
}

struct StampCase {
    std::string name;
    std::vector<CellChange> changes;
    std::string line;  // the whole of standard error
};
void PrintTo(const StampCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("changes", c.changes), Field("line", c.line));
}

class StampTest : public ScratchTest, public ::testing::WithParamInterface<StampCase> {};

TEST_P(StampTest, BuildsWithTheReservedCellsStampedAndSaysSo) {
    std::vector<uint8_t> art = DefaultPicture();
    for (const CellChange& change : GetParam().changes) {
        art[CellOffset(change.column, change.row)] = change.character;
        art[CellOffset(change.column, change.row) + 1] = change.attribute;
    }
    std::vector<std::string> args = BuildArgs(ValidEntries());
    args.insert(args.begin() + 1, {"--screen", File("art.bin", art)});
    PackRun run = Pack(args);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, GetParam().line);

    std::vector<uint8_t> installer = ReadBytes(dir / "OUT.EXE");
    auto block = installer.begin() + StubBlockOffset;
    std::vector<uint8_t> picture(block, block + PictureSize);
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            uint8_t character, attribute;
            size_t at = CellOffset(column, row);
            if (ReservedCellAt(column, row, character, attribute)) {
                EXPECT_EQ(picture[at], character) << column << "," << row;
                EXPECT_EQ(picture[at + 1], attribute) << column << "," << row;
            } else {
                EXPECT_EQ(picture[at], art[at]) << column << "," << row;
                EXPECT_EQ(picture[at + 1], art[at + 1]) << column << "," << row;
            }
        }
}

const std::string Replaced = "mox-pack: the installer's lamps, labels, log markers, field and free regions replaced ";

INSTANTIATE_TEST_SUITE_P(
    Pictures, StampTest,
    ::testing::Values(
        StampCase{"UntouchedArt", {{1, 1, 'M', 0x1E}}, ""},
        StampCase{"LampMissing",
                  {{LampUserInputColumn, LampUserInputRow, 'x', PendingLampAttribute}},
                  Replaced + "1 cell of the picture\n"},
        StampCase{"LabelRecoloured",
                  {{LampUnpackingColumn + LampLabelOffset, LampUnpackingRow, 'u', 7}},
                  Replaced + "1 cell of the picture\n"},
        StampCase{"MarkerMissing", {{LogMarkerColumn, LogLastRow, ' ', 4}}, Replaced + "1 cell of the picture\n"},
        StampCase{"FieldLineDrawnOn",
                  {{ScreenColumns, FieldRow, 219, 15},
                   {PromptLinesColumn, PromptRow, 'a', 15},
                   {1, ScreenRows, 177, 0x13}},
                  Replaced + "3 cells of the picture\n"},
        StampCase{"BrightBackground",
                  {{3, 2, 219, 0x81}, {4, 2, 'a', 0xC7}},
                  "mox-pack: the picture uses iCE colours; its 2 cells with a bright background blink on a dark one, "
                  "as the VGA text mode shows them\n"},
        StampCase{"BrightBackgroundInAReservedCell",
                  {{LogColumn + 3, LogFirstRow + 1, 'a', 0xC7}},
                  Replaced + "1 cell of the picture\n"},
        // Blanks show only their background: another foreground looks the same.
        StampCase{"BlankInAnotherForeground",
                  {{PromptLinesColumn, PromptRow, ' ', 0x07},
                   {LogColumn, LogFirstRow + 1, 0, 0x02},
                   {LampUserInputColumn + 1, LampUserInputRow, 0xFF, 0x0C}},
                  ""},
        StampCase{"BlankOnAnotherBackground",
                  {{PromptLinesColumn, PromptRow, ' ', 0x17}, {LogColumn, LogFirstRow + 1, 0, 0x20}},
                  Replaced + "2 cells of the picture\n"}),
    [](const auto& info) { return info.param.name; });

TEST(StampReservedCells, CountsOnlyTheCellsThatLookDifferent) {
    // Blank black cells: only the reserved cells with a glyph look different.
    std::vector<uint8_t> picture(PictureSize, 0);
    int glyphs = 0;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            uint8_t character, attribute;
            glyphs += ReservedCellAt(column, row, character, attribute) && character != ' ';
        }
    EXPECT_EQ(StampReservedCells(picture), glyphs);
    EXPECT_EQ(StampReservedCells(picture), 0);
    // Full blocks in white on blue: every reserved cell looks different.
    std::vector<uint8_t> blocks(PictureSize);
    for (size_t i = 0; i < blocks.size(); i += 2) blocks[i] = 219, blocks[i + 1] = 0x1F;
    int reserved = 0;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            uint8_t character, attribute;
            reserved += ReservedCellAt(column, row, character, attribute);
        }
    EXPECT_EQ(StampReservedCells(blocks), reserved);
    std::vector<uint8_t> stock = DefaultPicture();
    EXPECT_EQ(StampReservedCells(stock), 0);
    EXPECT_EQ(stock, DefaultPicture());
}

}  // namespace
}  // namespace packtest
