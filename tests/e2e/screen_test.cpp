// What a person sees at each wait of a run, with a picture of the release maker's own.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "harness.h"

namespace {

struct ScreenRun : ::testing::Test {
    fs::path root = MakeTempDir("screen");
    fs::path work = root / "WORK";
    fs::path picture = root / "PICTURE.BIN";
    fs::path installer = work / "INSTALL.EXE";
    std::string pictureBytes = TestPicture();

    void SetUp() override {
        fs::create_directories(work);
        WriteFile(picture, pictureBytes);
        std::vector<std::string> entries;
        for (const char* name : {"ONE.DAT", "TWO.DAT", "THREE.DAT"}) {
            WriteFile(root / name, PatternBytes(300, 1));
            entries.push_back(std::string(name) + "=" + (root / name).string());
        }
        entries.push_back("DOCS/");
        for (const char* name : {"FOUR.DAT", "FIVE.DAT", "SIX.DAT", "MOX-INFO.EXE"}) {
            WriteFile(root / name, PatternBytes(700, 2));
            entries.push_back(std::string(name) + "=" + (root / name).string());
        }
        Pack(installer, entries, "RELEASE", picture.string());
    }
    void TearDown() override { fs::remove_all(root); }

    RunResult Run(const std::string& keys) { return RunInstaller({installer, work, keys, "", root}); }
    std::uint8_t PictureChar(int column, int row) const {
        return std::uint8_t(pictureBytes[((row - 1) * 80 + column - 1) * 2]);
    }
    std::uint8_t PictureAttr(int column, int row) const {
        return std::uint8_t(pictureBytes[((row - 1) * 80 + column - 1) * 2 + 1]);
    }
    // Every cell not in changed holds the picture's character and attribute.
    void ExpectPictureBut(const Snapshot& shot, const std::set<std::pair<int, int>>& changed) const {
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                if (changed.count({column, row})) continue;
                ASSERT_EQ(shot.Char(column, row), PictureChar(column, row)) << column << "," << row;
                ASSERT_EQ(shot.Attr(column, row), PictureAttr(column, row)) << column << "," << row;
            }
    }
    static std::set<std::pair<int, int>> Cells(int fromColumn, int toColumn, int row) {
        std::set<std::pair<int, int>> cells;
        for (int column = fromColumn; column <= toColumn; ++column) cells.insert({column, row});
        return cells;
    }
};

TEST_F(ScreenRun, TheFirstPromptShowsThePictureTheLabelAndTheEmptyField) {
    RunResult r = Run("{Esc}");
    ASSERT_GE(r.snapshots.size(), 2u);
    const Snapshot& prompt = r.snapshots[0];
    EXPECT_EQ(prompt.event, "read-key");
    auto changed = Cells(37, 79, 8);
    changed.merge(Cells(38, 48, 7));
    changed.insert({40, 10});
    ExpectPictureBut(prompt, changed);
    EXPECT_EQ(prompt.Char(40, 10), 254);
    EXPECT_EQ(prompt.Attr(40, 10), 140);
    EXPECT_EQ(prompt.Text(38, 7, 11), "destination");
    for (int column = 38; column <= 48; ++column) EXPECT_EQ(prompt.Attr(column, 7), 15);
    for (int column = 37; column <= 79; ++column) {
        EXPECT_EQ(prompt.Char(column, 8), 176);
        EXPECT_EQ(prompt.Attr(column, 8), 71);
    }
    EXPECT_EQ(prompt.cursorColumn, 37);
    EXPECT_EQ(prompt.cursorRow, 8);
    EXPECT_EQ(prompt.cursorStart, 6);
    EXPECT_EQ(prompt.cursorEnd, 7);
    EXPECT_EQ(prompt.retraces, 128);
    std::string palette = prompt.palette;
    for (auto& c : palette) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(palette, StandardPalette());
}

TEST_F(ScreenRun, TypedTextShowsInWhiteOnRedAndTheCursorFollows) {
    RunResult r = Run("ab{Esc}");
    const Snapshot& typed = r.snapshots[2];
    EXPECT_EQ(typed.Text(37, 8, 2), "ab");
    EXPECT_EQ(typed.Attr(37, 8), 79);
    EXPECT_EQ(typed.Attr(38, 8), 79);
    EXPECT_EQ(typed.Char(39, 8), 176);
    EXPECT_EQ(typed.Attr(39, 8), 71);
    EXPECT_EQ(typed.cursorColumn, 39);
}

TEST_F(ScreenRun, TheBannerAndTheFinalWaitShowWhatTheStagesDrew) {
    RunResult r = Run("C:\\DEST{Enter}{Enter}{Enter}");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_EQ(r.snapshots.size(), 11u);

    const Snapshot& banner = r.snapshots[8];
    EXPECT_EQ(banner.Attr(40, 10), 12) << "user input done";
    EXPECT_EQ(banner.Attr(60, 10), 140) << "validation blinking";
    EXPECT_EQ(banner.Text(47, 14, 17), "releaser: RELEASE");
    EXPECT_EQ(banner.Text(47, 15, 14), "date: 22-12-26");
    EXPECT_EQ(banner.Text(47, 16, 11), "time: 10:56");
    EXPECT_EQ(banner.Text(47, 18, 31), "hit a key to start unpacking...");
    for (int row : {14, 15, 16, 18}) EXPECT_EQ(banner.Attr(47, row), 7);

    const Snapshot& done = r.snapshots[9];
    for (int column = 43; column <= 67; ++column) {
        EXPECT_EQ(done.Char(column, 8), 176);
        EXPECT_EQ(done.Attr(column, 8), 64);
    }
    EXPECT_EQ(done.Text(68, 8, 6), "[100%]");
    EXPECT_EQ(done.Attr(68, 8), 4);
    for (int column = 69; column <= 71; ++column) EXPECT_EQ(done.Attr(column, 8), 12);
    EXPECT_EQ(done.Text(38, 7, 14), "progress      ");
    auto padded = [](std::string s) { return s + std::string(32 - s.size(), ' '); };
    EXPECT_EQ(done.Text(47, 14, 32), padded("DOCS\\FIVE.DAT"));
    EXPECT_EQ(done.Text(47, 15, 32), padded("DOCS\\SIX.DAT"));
    EXPECT_EQ(done.Text(47, 16, 32), padded("DOCS\\MOX-INFO.EXE"));
    EXPECT_EQ(done.Text(47, 17, 32), padded(""));
    EXPECT_EQ(done.Text(47, 18, 32), padded("done!  press any key to exit! "));
    for (auto [column, row] : {std::pair{40, 10}, {60, 10}, {40, 11}, {60, 11}, {40, 12}})
        EXPECT_EQ(done.Attr(column, row), 12) << column << "," << row;
    EXPECT_EQ(done.Attr(60, 12), 140) << "done! blinking";
    // Labels and log markers stay as the picture has them.
    for (int row = 10; row <= 12; ++row)
        for (int column = 42; column <= 76; ++column) {
            if (column == 60 || column == 61) continue;
            EXPECT_EQ(done.Char(column, row), PictureChar(column, row));
            EXPECT_EQ(done.Attr(column, row), PictureAttr(column, row));
        }
    for (int row = 14; row <= 18; ++row) EXPECT_EQ(done.Char(45, row), '>');
}

}  // namespace
