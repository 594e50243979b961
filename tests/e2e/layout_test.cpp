// Where a real install draws, in the literal columns and rows the installer's
// screen is laid out by. The places are written out here rather than taken
// from the installer's own layout, so that a wrong place there fails.
#include <gtest/gtest.h>

#include "support/installer_run.h"
#include "support/print.h"

namespace {

// The shown screens of one install: the first prompt, and the end.
enum Moment { AtThePrompt, AtTheEnd };

struct CellCase {
    const char* name;
    Moment moment;
    int column, row;
    // The character the cell holds, or for a run of cells the text from it.
    std::string text;
    int attribute;  // -1: any
};

void PrintTo(const CellCase& c, std::ostream* out) {
    PrintRow(out, c.name, Field("moment", c.moment == AtThePrompt ? "prompt" : "end"), Field("column", c.column),
             Field("row", c.row), Field("text", c.text), Field("attribute", c.attribute));
}

constexpr char Shade = char(176), Lamp = char(254);
// Light grey shades on red; black on red; light red on black, steady and blinking.
constexpr int FieldFill = 0x47, Strip = 0x40, LampDone = 0x0C, LampActive = 0x8C;

const CellCase cellCases[] = {
    {"PromptLabel", AtThePrompt, 38, 7, "destination", 0x0F},
    {"FieldStartsAtColumn37", AtThePrompt, 37, 8, std::string(1, Shade), FieldFill},
    {"FieldIs43Wide", AtThePrompt, 37, 8, std::string(43, Shade), FieldFill},
    {"NothingOfTheFieldAtColumn36", AtThePrompt, 36, 8, " ", 0x0F},
    {"NothingOfTheFieldAtColumn80", AtThePrompt, 80, 8, " ", 0x0F},
    {"UserInputLampActive", AtThePrompt, 40, 10, std::string(1, Lamp), LampActive},
    {"ValidationLamp", AtThePrompt, 60, 10, std::string(1, Lamp), -1},
    {"PathCreationLamp", AtThePrompt, 40, 11, std::string(1, Lamp), -1},
    {"UnpackingLamp", AtThePrompt, 60, 11, std::string(1, Lamp), -1},
    {"ErasingTempLamp", AtThePrompt, 40, 12, std::string(1, Lamp), -1},
    {"DoneLamp", AtThePrompt, 60, 12, std::string(1, Lamp), -1},
    {"UserInputLabelTwoColumnsRight", AtThePrompt, 42, 10, "user input", -1},
    {"LogMarkers", AtThePrompt, 45, 14, ">", -1},
    {"LastLogMarker", AtThePrompt, 45, 18, ">", -1},
    {"ProgressLabel", AtTheEnd, 38, 7, "progress      ", -1},
    {"NothingOfTheBarAtColumn42", AtTheEnd, 42, 8, " ", 0x0F},
    {"BarFromColumn43To67", AtTheEnd, 43, 8, std::string(25, Shade), Strip},
    {"PercentFieldFromColumn68", AtTheEnd, 68, 8, "[", 0x04},
    {"PercentAtColumn69", AtTheEnd, 69, 8, "100", 0x0C},
    {"PercentFieldEndsAtColumn73", AtTheEnd, 72, 8, "%]", 0x04},
    {"UserInputLampDone", AtTheEnd, 40, 10, std::string(1, Lamp), LampDone},
    {"DoneLampActive", AtTheEnd, 60, 12, std::string(1, Lamp), LampActive},
    {"LogFromColumn47", AtTheEnd, 46, 18, " ", -1},
    {"DoneLineOnRow18", AtTheEnd, 47, 18, "done", -1},
    {"LogMarkersStay", AtTheEnd, 45, 16, ">", -1},
};

struct Install {
    RunResult run;
    Install() {
        fs::path root = MakeTempDir("layout");
        fs::create_directories(root / "WORK");
        fs::path installer = root / "WORK" / "INSTALL.EXE";
        Pack(installer, SmallReleaseEntries(root), "RELEASE", "");
        run = RunInstaller({installer, root / "WORK", "c:\\dest{Enter}{Enter}", "", root});
        fs::remove_all(root);
    }
};

const Install& TheInstall() {
    static const Install install;
    return install;
}

class ScreenLayout : public testing::TestWithParam<CellCase> {};

TEST_P(ScreenLayout, DrawsAtItsPlace) {
    const CellCase& c = GetParam();
    const RunResult& run = TheInstall().run;
    ASSERT_GE(run.snapshots.size(), 3u) << run.out << run.err;
    const Snapshot& shot = c.moment == AtThePrompt ? run.snapshots.front() : run.Last();
    EXPECT_EQ(shot.Text(c.column, c.row, int(c.text.size())), c.text);
    if (c.attribute >= 0)
        for (int i = 0; i < int(c.text.size()); ++i)
            EXPECT_EQ(shot.Attr(c.column + i, c.row), c.attribute) << "column " << c.column + i;
}

INSTANTIATE_TEST_SUITE_P(Places, ScreenLayout, testing::ValuesIn(cellCases),
                         [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST(ScreenLayout, TheFieldTakesTheCursorAtColumn37Row8) {
    const Snapshot& prompt = TheInstall().run.snapshots.front();
    EXPECT_EQ(prompt.cursorColumn, 37);
    EXPECT_EQ(prompt.cursorRow, 8);
}

}  // namespace
