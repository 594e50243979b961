// ANSI art at its limits: cursor moves that would grow the canvas without
// end, art wider than 80 columns, rows below the cap, --rows past the end.
#include <cstring>

#include "pack_fixture.h"
#include "packer/ansi_art.h"
#include "packer/pack_error.h"
#include "packer/picture.h"

namespace packtest {
namespace {

std::vector<uint8_t> Repeated(const std::string& piece, size_t times) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < times; ++i) bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

// A jump to the last row, one character, a clear: each round makes one row,
// however far the jump, so the work grows with the art's length and no faster.
TEST(ArtWork, CursorJumpsAndClearsGrowOneRowARound) {
    const std::string round = "\x1B[65536Hx\x1B[2J";
    for (size_t rounds : {1000, 8000, 80000}) {
        ArtCanvas canvas = DrawAnsiArt(Repeated(round, rounds));
        EXPECT_LE(canvas.rowsGrown, int64_t(rounds) + 2) << rounds << " rounds";
        EXPECT_EQ(canvas.rows(), 1);
    }
}

TEST(ArtWork, OnlyTheRowsBetweenAreFilledOnceAtTheEnd) {
    ArtCanvas canvas = DrawAnsiArt(Repeated("\x1B[300Hx\x1B[1;1Hy", 5000));
    EXPECT_EQ(canvas.rows(), 300);
    EXPECT_EQ(canvas.rowsGrown, 300);
}

TEST(ArtWork, ArtThatDrawsBelowTheLastRowIsRefused) {
    try {
        DrawAnsiArt(Repeated("\x1B[65536H\nx", 1));
        ADD_FAILURE() << "drawn";
    } catch (const PackError& error) {
        EXPECT_STREQ(error.what(), "the art draws below row 65536; at most 65536 rows are drawn");
    }
}

std::vector<uint8_t> WithSauceWidth(std::vector<uint8_t> art, uint16_t width) {
    art.push_back(0x1A);
    std::vector<uint8_t> record(128, 0);
    std::memcpy(record.data(), "SAUCE00", 7);
    record[94] = 1, record[95] = 1, record[96] = uint8_t(width), record[97] = uint8_t(width >> 8);
    art.insert(art.end(), record.begin(), record.end());
    return art;
}

// 160-column art wraps at its own width; the picture is its first 80 columns.
TEST_F(ScratchTest, WideArtGivesItsFirstEightyColumnsAndSaysSo) {
    std::string line = std::string(80, 'A') + std::string(80, 'B');
    std::vector<uint8_t> art = WithSauceWidth(Repeated(line + "C", 1), 160);
    std::string path = File("wide.ans", art);
    ArtPicture picture = PictureFromFile(path, art, 1, path);
    EXPECT_EQ(picture.cells[0], 'A');
    EXPECT_EQ(picture.cells[2 * 79], 'A');
    EXPECT_EQ(picture.cells[2 * 80], 'C') << "row 2 begins after the 160th column";
    std::ostringstream err;
    InstallerPicture(picture, err);
    EXPECT_NE(err.str().find("mox-pack: the art is 160 columns wide (its SAUCE record says so); the picture shows its "
                             "first 80\n"),
              std::string::npos)
        << err.str();
}

TEST_F(ScratchTest, RowsPastTheLastRowAreRefusedWithTheRowCount) {
    std::vector<uint8_t> art = Repeated("row\r\n", 29);
    art.push_back('z');
    std::string path = File("tall.ans", art);
    PackRun run = Pack({"preview", path, "--rows", "31", "--output", (dir / "x.png").string()});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "mox-pack: --rows 31: " + path + " has 30 rows\n");
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(ScratchTest, ArtPastSixteenMebibytesIsRefusedInOneLine) {
    std::string path = File("huge.ans", {});
    fs::resize_file(path, (16 << 20) + 1);
    std::vector<std::string> args = BuildArgs(ValidEntries());
    args.insert(args.begin() + 1, {"--screen", path});
    PackRun run = Pack(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "mox-pack: picture " + path + " is 16777217 bytes; at most 16777216 are read\n");
}

}  // namespace
}  // namespace packtest
