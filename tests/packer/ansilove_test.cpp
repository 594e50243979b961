// Converted art looks as the art scene's renderer shows the same file: the
// packer's preview of an ANSI file and Debian's ansilove rendering of it are
// the same pixels outside the installer's reserved cells.
#include <png.h>

#include <cstdio>

#include "art/reserved_cells.h"
#include "platform/pc/console.h"
#include "pack_fixture.h"
#include "support/child.h"

namespace packtest {
namespace {

struct Image {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel
    const uint8_t* At(uint32_t x, uint32_t y) const { return rgb.data() + (size_t(y) * width + x) * 3; }
};

Image ReadPng(const fs::path& path) {
    Image image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
    png.format = PNG_FORMAT_RGB;
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return Image{};
    image.width = png.width, image.height = png.height;
    return image;
}

std::string Esc(const std::string& sequence) { return "\x1b[" + sequence; }

// Art that uses every rule that ansilove and ANSI.SYS agree on: colours in
// both orders, bold, blink, reverse, positions and moves, save and restore,
// a clear, full rows that wrap, tabs, control glyphs, SUB before a SAUCE
// record, and more rows than the screen has. ansilove 4.1 departs from
// ANSI.SYS in things that art rarely does, which the packer draws as
// ANSI.SYS does (ansi_art_test.cpp): ESC[m without a number (a reset), a CR
// without LF (to column 1), ESC[K (erase to the end of the line), bold
// given twice with no colour between (ansilove brightens twice, off the
// sixteen colours) and moves or tabs past the right edge (they stop in
// column 80).
std::string Art() {
    std::string art = "junk before the clear" + Esc("2J");
    const char shades[] = "\xb0\xb1\xb2\xdb";
    for (int row = 0; row < 40; ++row) {
        for (int column = 0; column < 80; ++column) {
            int fg = (row + column) % 8, bg = (row * 3 + column / 10) % 8;
            art += Esc(std::string(column % 7 == 0 ? "0;" : "") + (row % 3 == 0 ? "1;" : "") +
                       (column % 13 == 5 ? "5;" : "") + (column % 17 == 3 ? "7;" : "") + std::to_string(30 + fg) + ";" +
                       std::to_string(40 + bg) + "m");
            art += shades[(row + column) % 4];
        }
        if (row % 5 == 0) art += "\r\n";  // after a full row: a blank row
    }
    art += Esc("0m") + Esc("3;4H") + "Position" + Esc("s") + Esc("5B") + Esc("2D") + "moved\t\x01\x02\x03";
    art += Esc("u") + Esc("1;33;44m") + "restored" + Esc("2A") + "up" + Esc("20;70f") + "end\x1a" + "never drawn";
    return art;
}

std::vector<uint8_t> SauceAnsi() {
    std::vector<uint8_t> record(128, ' ');
    std::memcpy(record.data(), "SAUCE00", 7);
    record[94] = 1, record[95] = 1, record[96] = 80, record[97] = 0, record[104] = 0, record[105] = 0;
    return record;
}

class AnsiloveTest : public ScratchTest, public ::testing::WithParamInterface<int> {};

TEST_P(AnsiloveTest, PreviewMatchesAnsiloveOutsideTheReservedCells) {
    int firstRow = GetParam();
    std::string art = Art();
    std::vector<uint8_t> file(art.begin(), art.end());
    std::vector<uint8_t> sauce = SauceAnsi();
    file.insert(file.end(), sauce.begin(), sauce.end());
    std::string path = File("art.ans", file);

    PackRun run = Pack({"preview", path, "--rows", std::to_string(firstRow), "--output", (dir / "ours.png").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    ChildResult rendered = RunProgram({"ansilove", "-q", "-o", (dir / "theirs.png").string(), path});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;

    Image ours = ReadPng(dir / "ours.png"), theirs = ReadPng(dir / "theirs.png");
    ASSERT_EQ(ours.width, 640u);
    ASSERT_EQ(ours.height, 400u);
    ASSERT_EQ(theirs.width, 640u);
    ASSERT_GE(theirs.height, uint32_t(firstRow - 1 + 25) * 16);
    int compared = 0, differing = 0;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            uint8_t character, attribute;
            if (ReservedCellAt(column, row, character, attribute)) continue;
            ++compared;
            bool same = true;
            for (uint32_t y = 0; y < 16; ++y)
                for (uint32_t x = 0; x < 8; ++x) {
                    uint32_t px = uint32_t(column - 1) * 8 + x, py = uint32_t(row - 1) * 16 + y;
                    same &= std::memcmp(ours.At(px, py), theirs.At(px, py + uint32_t(firstRow - 1) * 16), 3) == 0;
                }
            if (!same) {
                ++differing;
                ADD_FAILURE() << "cell " << column << "," << row << " differs";
                if (differing > 10) return;
            }
        }
    EXPECT_GT(compared, 1000);
}

INSTANTIATE_TEST_SUITE_P(FirstRows, AnsiloveTest, ::testing::Values(1, 7, 21),
                         [](const testing::TestParamInfo<int>& info) { return "FromRow" + std::to_string(info.param); });

}  // namespace
}  // namespace packtest
