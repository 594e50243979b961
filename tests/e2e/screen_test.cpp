// What a person sees at each wait of a run, with a picture of the release maker's own.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "support/installer_run.h"
#include "platform/pc/console.h"
#include "screen/layout.h"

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
        Pack(installer, SmallReleaseEntries(root), "RELEASE", picture.string());
    }
    void TearDown() override { fs::remove_all(root); }

    RunResult Run(const std::string& keys) { return RunInstaller({installer, work, keys, "", root}); }
    std::uint8_t PictureChar(int column, int row) const {
        return std::uint8_t(pictureBytes[((row - 1) * ScreenColumns + column - 1) * 2]);
    }
    std::uint8_t PictureAttr(int column, int row) const {
        return std::uint8_t(pictureBytes[((row - 1) * ScreenColumns + column - 1) * 2 + 1]);
    }
    // Every cell not in changed holds the picture's character and attribute.
    void ExpectPictureBut(const Snapshot& shot, const std::set<std::pair<int, int>>& changed) const {
        for (int row = 1; row <= ScreenRows; ++row)
            for (int column = 1; column <= ScreenColumns; ++column) {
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
    const int fieldEnd = FieldColumn + FieldWidth - 1, labelEnd = PromptColumn + 10;
    auto changed = Cells(FieldColumn, fieldEnd, FieldRow);
    changed.merge(Cells(PromptColumn, labelEnd, PromptRow));
    changed.insert({LampUserInputColumn, LampUserInputRow});
    ExpectPictureBut(prompt, changed);
    EXPECT_EQ(prompt.Char(LampUserInputColumn, LampUserInputRow), GlyphSmallSquare);
    EXPECT_EQ(prompt.Attr(LampUserInputColumn, LampUserInputRow), 140);
    EXPECT_EQ(prompt.Text(PromptColumn, PromptRow, 11), "destination");
    for (int column = PromptColumn; column <= labelEnd; ++column) EXPECT_EQ(prompt.Attr(column, PromptRow), 15);
    for (int column = FieldColumn; column <= fieldEnd; ++column) {
        EXPECT_EQ(prompt.Char(column, FieldRow), GlyphLightShade);
        EXPECT_EQ(prompt.Attr(column, FieldRow), 71);
    }
    EXPECT_EQ(prompt.cursorColumn, FieldColumn);
    EXPECT_EQ(prompt.cursorRow, FieldRow);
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
    EXPECT_EQ(typed.Text(FieldColumn, FieldRow, 2), "ab");
    EXPECT_EQ(typed.Attr(FieldColumn, FieldRow), 79);
    EXPECT_EQ(typed.Attr(FieldColumn + 1, FieldRow), 79);
    EXPECT_EQ(typed.Char(FieldColumn + 2, FieldRow), GlyphLightShade);
    EXPECT_EQ(typed.Attr(FieldColumn + 2, FieldRow), 71);
    EXPECT_EQ(typed.cursorColumn, FieldColumn + 2);
}

TEST_F(ScreenRun, TheBannerAndTheFinalWaitShowWhatTheStagesDrew) {
    RunResult r = Run("C:\\DEST{Enter}{Enter}{Enter}");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_EQ(r.snapshots.size(), 11u);

    const Snapshot& banner = r.snapshots[8];
    EXPECT_EQ(banner.Attr(LampUserInputColumn, LampUserInputRow), 12) << "user input done";
    EXPECT_EQ(banner.Attr(LampValidationColumn, LampValidationRow), 140) << "validation blinking";
    EXPECT_EQ(banner.Text(BannerColumn, BannerRow, 17), "releaser: RELEASE");
    EXPECT_EQ(banner.Text(BannerColumn, BannerRow + 1, 14), "date: 22-12-26");
    EXPECT_EQ(banner.Text(BannerColumn, BannerRow + 2, 11), "time: 10:56");
    EXPECT_EQ(banner.Text(BannerColumn, BannerRow + 4, 31), "hit a key to start unpacking...");
    for (int row : {0, 1, 2, 4}) EXPECT_EQ(banner.Attr(BannerColumn, BannerRow + row), 7);

    const Snapshot& done = r.snapshots[9];
    for (int column = BarColumn; column < BarColumn + BarCells; ++column) {
        EXPECT_EQ(done.Char(column, BarRow), GlyphLightShade);
        EXPECT_EQ(done.Attr(column, BarRow), 64);
    }
    EXPECT_EQ(done.Text(PercentFieldColumn, BarRow, 6), "[100%]");
    EXPECT_EQ(done.Attr(PercentFieldColumn, BarRow), 4);
    for (int column = PercentColumn; column < PercentColumn + 3; ++column) EXPECT_EQ(done.Attr(column, BarRow), 12);
    EXPECT_EQ(done.Text(PromptColumn, PromptRow, 14), "progress      ");
    auto padded = [](std::string s) { return s + std::string(LogWidth - s.size(), ' '); };
    EXPECT_EQ(done.Text(LogColumn, LogFirstRow, LogWidth), padded("DOCS\\FIVE.DAT"));
    EXPECT_EQ(done.Text(LogColumn, LogFirstRow + 1, LogWidth), padded("DOCS\\SIX.DAT"));
    EXPECT_EQ(done.Text(LogColumn, LogFirstRow + 2, LogWidth), padded("DOCS\\MOX-INFO.EXE"));
    EXPECT_EQ(done.Text(LogColumn, LogFirstRow + 3, LogWidth), padded(""));
    EXPECT_EQ(done.Text(LogColumn, LogFirstRow + 4, LogWidth), padded("done!  press any key to exit! "));
    for (auto [column, row] : {std::pair{LampUserInputColumn, LampUserInputRow},
                               {LampValidationColumn, LampValidationRow},
                               {LampPathCreationColumn, LampPathCreationRow},
                               {LampUnpackingColumn, LampUnpackingRow},
                               {LampErasingTempColumn, LampErasingTempRow}})
        EXPECT_EQ(done.Attr(column, row), 12) << int(column) << "," << int(row);
    EXPECT_EQ(done.Attr(LampDoneColumn, LampDoneRow), 140) << "done! blinking";
    // Labels and log markers stay as the picture has them.
    for (int row = LampFirstRow; row <= LampLastRow; ++row)
        for (int column = LampLeftColumn + LampLabelOffset; column <= LampBlockLastColumn; ++column) {
            if (column == LampRightColumn || column == LampRightColumn + 1) continue;
            EXPECT_EQ(done.Char(column, row), PictureChar(column, row));
            EXPECT_EQ(done.Attr(column, row), PictureAttr(column, row));
        }
    for (int row = LogFirstRow; row <= LogLastRow; ++row) EXPECT_EQ(done.Char(LogMarkerColumn, row), '>');
}

}  // namespace
