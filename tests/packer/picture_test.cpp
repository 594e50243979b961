// Pictures: the SAUCE record that drawing programs append is dropped before
// the picture is checked, and preview renders 640x400 PNGs.
#include <map>

#include "pack_fixture.h"
#include "packer/picture.h"
#include "screen/layout.h"
#include "support/print.h"
#include "support/screen.h"

namespace packtest {
namespace {

std::vector<uint8_t> DefaultPicture() {
    return std::vector<uint8_t>(PackageData.ScreenImage, PackageData.ScreenImage + 4000);
}

std::vector<uint8_t> SauceRecord(uint8_t comments) {
    std::vector<uint8_t> record(128, ' ');
    std::memcpy(record.data(), "SAUCE00", 7);
    record[104] = comments;
    return record;
}

std::vector<uint8_t> CommentBlock(int lines) {
    std::vector<uint8_t> block{'C', 'O', 'M', 'N', 'T'};
    block.resize(5 + 64 * size_t(lines), 'c');
    return block;
}

std::vector<uint8_t> Join(std::vector<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct SauceCase {
    std::string name;
    std::vector<uint8_t> file, picture;
};
void PrintTo(const SauceCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("file bytes", c.file.size()), Field("picture bytes", c.picture.size()));
}

class SauceTest : public ::testing::TestWithParam<SauceCase> {};

TEST_P(SauceTest, LeavesThePicture) { EXPECT_EQ(StripSauce(GetParam().file), GetParam().picture); }

// A picture whose last attribute is 1Ah (green on blue), as an EOF mark would be.
std::vector<uint8_t> EndsLikeAnEofMark() {
    std::vector<uint8_t> picture = DefaultPicture();
    picture.back() = 0x1A;
    return picture;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SauceTest,
    ::testing::Values(SauceCase{"NoRecord", DefaultPicture(), DefaultPicture()},
                      SauceCase{"EofAndRecord", Join({DefaultPicture(), {0x1A}, SauceRecord(0)}), DefaultPicture()},
                      SauceCase{"RecordWithoutEof", Join({DefaultPicture(), SauceRecord(0)}), DefaultPicture()},
                      SauceCase{"CommentsAndRecord", Join({DefaultPicture(), {0x1A}, CommentBlock(2), SauceRecord(2)}),
                                DefaultPicture()},
                      SauceCase{"LastAttributeIs1AWithoutRecord", EndsLikeAnEofMark(), EndsLikeAnEofMark()},
                      SauceCase{"OtherTrailerKept", Join({DefaultPicture(), std::vector<uint8_t>(128, 'x')}),
                                Join({DefaultPicture(), std::vector<uint8_t>(128, 'x')})}),
    [](const auto& info) { return info.param.name; });

class ScreenOptionTest : public ScratchTest {};

TEST_F(ScreenOptionTest, PictureWithSauceGoesIntoTheBlock) {
    std::vector<uint8_t> picture = DefaultPicture();
    picture[0] = 'M';  // decorative art is free
    picture[1] = 0x1E;
    std::vector<std::string> args = BuildArgs(ValidEntries());
    args.insert(args.begin() + 1,
                {"--screen", File("art.bin", Join({picture, {0x1A}, CommentBlock(1), SauceRecord(1)}))});
    PackRun run = Pack(args);
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<uint8_t> installer = ReadBytes(dir / "OUT.EXE");
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), installer.begin() + StubBlockOffset));
}

class PreviewTest : public ScratchTest {};

// An installer shows the picture it carries: the one it was packed with,
// here one of the test's own, not the stub's default.
TEST_F(PreviewTest, RendersPictureFilesAndInstallers) {
    std::vector<uint8_t> own = DefaultPicture();
    for (size_t i = 0; i < 160; i += 2) own[i] = 219, own[i + 1] = 0x0E;  // the top row in yellow blocks
    std::vector<std::string> args = BuildArgs(ValidEntries());
    args.insert(args.begin() + 1, {"--screen", File("own.bin", own)});
    ASSERT_EQ(Pack(args).code, 0);
    struct Input {
        std::string name, path;
    } inputs[] = {
        {"picture", File("art.bin", own)},
        {"picture with SAUCE", File("sauce.bin", Join({own, {0x1A}, SauceRecord(0)}))},
        {"installer", (dir / "OUT.EXE").string()},
        {"default picture", File("default.bin", DefaultPicture())},
    };
    std::map<std::string, std::vector<uint8_t>> pngs;
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        fs::path png = dir / "preview.png";
        fs::remove(png);
        PackRun run = Pack({"preview", input.path, "--output", png.string()});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        pngs[input.name] = ReadBytes(png);
        EXPECT_EQ(PngSize(pngs[input.name]), std::make_pair(640u, 400u));
    }
    EXPECT_EQ(pngs["picture with SAUCE"], pngs["picture"]);
    EXPECT_EQ(pngs["installer"], pngs["picture"]);
    EXPECT_NE(pngs["installer"], pngs["default picture"]);
}

TEST_F(PreviewTest, LeavesNoTemporaryFile) {
    fs::create_directory(dir / "tmp");
    std::string picture = File("art.bin", DefaultPicture());
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    PackRun run = Pack({"preview", picture, "--output", (dir / "art.png").string()});
    old ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

TEST_F(PreviewTest, PicturesDifferInTheirPngs) {
    std::vector<uint8_t> other = DefaultPicture();
    for (size_t i = 0; i < 160; i += 2) other[i] = 219, other[i + 1] = 0x0E;
    ASSERT_EQ(Pack({"preview", File("a.bin", DefaultPicture()), "--output", (dir / "a.png").string()}).code, 0);
    ASSERT_EQ(Pack({"preview", File("b.bin", other), "--output", (dir / "b.png").string()}).code, 0);
    EXPECT_NE(ReadBytes(dir / "a.png"), ReadBytes(dir / "b.png"));
}

TEST_F(PreviewTest, RefusesWhatIsNeitherPictureNorInstaller) {
    std::string path = File("noise", Pattern(1000, 1));
    PackRun run = Pack({"preview", path, "--output", (dir / "x.png").string()});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "mox-pack: " + path + " is neither a 4000-byte picture nor a packed installer\n");
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

// Preview shows the picture as the installer will: the reserved cells
// stamped, bright backgrounds dark as the blinking text mode shows them.
TEST_F(PreviewTest, ShowsWhatTheInstallerWillShow) {
    std::vector<uint8_t> art = DefaultPicture();
    art[1] |= 0x80;                // cell 1,1: a bright background
    art[CellOffset(LampUserInputColumn, LampUserInputRow)] = 'x';
    std::vector<uint8_t> shown = DefaultPicture();
    shown[1] |= 0x80;
    PackRun run = Pack({"preview", File("art.bin", art), "--output", (dir / "art.png").string()});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.err.find("replaced 1 cell of the picture\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("iCE colours; its 1 cell with a bright background"), std::string::npos) << run.err;
    ASSERT_EQ(Pack({"preview", File("shown.bin", shown), "--output", (dir / "shown.png").string()}).code, 0);
    std::vector<uint8_t> plain = DefaultPicture();
    ASSERT_EQ(Pack({"preview", File("plain.bin", plain), "--output", (dir / "plain.png").string()}).code, 0);
    EXPECT_EQ(ReadBytes(dir / "art.png"), ReadBytes(dir / "shown.png"));
    // Blink shows the dark background, so the bright one changes nothing seen.
    EXPECT_EQ(ReadBytes(dir / "art.png"), ReadBytes(dir / "plain.png"));

    // Also where the dark background is black (attributes 80h-8Fh).
    art = DefaultPicture(), plain = DefaultPicture();
    art[0] = plain[0] = ' ';  // all background
    art[1] = 0x8F, plain[1] = 0x0F;
    ASSERT_EQ(Pack({"preview", File("b.bin", art), "--output", (dir / "b.png").string()}).code, 0);
    ASSERT_EQ(Pack({"preview", File("c.bin", plain), "--output", (dir / "c.png").string()}).code, 0);
    EXPECT_EQ(ReadBytes(dir / "b.png"), ReadBytes(dir / "c.png"));
}

}  // namespace
}  // namespace packtest
