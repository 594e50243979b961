// Path expansion: the current drive and directory in front, upper case, "."
// and ".." resolved but never above the root, a bare drive a directory.
#include <gtest/gtest.h>

#include "support/files.h"
#include "support/temp_folder.h"
#include "support/text.h"
#include "platform/dos/dirs.h"
#include "platform/linux/dos/drives.h"
#include "platform/dos/paths.h"
#include "support/print.h"

namespace {

struct ExpandCase {
    const char* name;
    std::string path;
    std::string expected;
};
void PrintTo(const ExpandCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("path", c.path), Field("expected", c.expected));
}

class Expand : public testing::TestWithParam<ExpandCase> {
protected:
    TempFolder base;
    void SetUp() override {
        fs::create_directories(base / "C/WORK/SUB");
        fs::create_directories(base / "D/TOOLS");
        std::string setting = "C=" + (base / "C").string() + ",D=" + (base / "D").string();
        ASSERT_TRUE(StartDrives(setting.c_str(), (base / "C/WORK/SUB").c_str()));
        // D keeps \TOOLS as its current directory while C is current again.
        ASSERT_EQ(ChangeDir(T("D:\\TOOLS")), DosOk);
        ASSERT_EQ(ChangeDir(T("C:")), DosOk);
    }
};

TEST_P(Expand, GivesTheFullPath) {
    Text full, again;
    ExpandPath(T(GetParam().path), full);
    EXPECT_EQ(S(full), GetParam().expected);
    ExpandPath(full, again);
    EXPECT_EQ(S(again), S(full)) << "a second expansion changed the path";
    // The installer expands the typed destination into itself.
    Text inPlace = T(GetParam().path);
    ExpandPath(inPlace, inPlace);
    EXPECT_EQ(S(inPlace), S(full)) << "expanding a path into itself gave another result";
}

const std::string Long(250, 'A');

INSTANTIATE_TEST_SUITE_P(
    Rules, Expand,
    testing::Values(ExpandCase{"EmptyIsCurrentDirWithBackslash", "", "C:\\WORK\\SUB\\"},
                    ExpandCase{"RelativeGetsDriveAndDir", "new\\sub", "C:\\WORK\\SUB\\NEW\\SUB"},
                    ExpandCase{"LowerCaseAndTrailingBackslash", "c:\\games\\", "C:\\GAMES\\"},
                    ExpandCase{"TwoTrailingBackslashesStay", "C:\\GAMES\\\\", "C:\\GAMES\\\\"},
                    ExpandCase{"SlashIsBackslash", "/a/b", "C:\\A\\B"},
                    ExpandCase{"DotRemoved", "C:\\A\\.\\B\\.", "C:\\A\\B"},
                    ExpandCase{"DotDotTakesOneBefore", "C:\\A\\B\\..\\C", "C:\\A\\C"},
                    ExpandCase{"DotDotIntoCurrentDir", "..", "C:\\WORK"},
                    ExpandCase{"DotDotNeverAboveRoot", "..\\..\\..\\..\\X", "C:\\X"},
                    ExpandCase{"DotDotAtRoot", "\\..", "C:\\"},
                    ExpandCase{"ThreeDotsAreAName", "\\A\\...", "C:\\A\\..."},
                    ExpandCase{"BareDriveIsItsCurrentDir", "C:", "C:\\WORK\\SUB\\"},
                    ExpandCase{"LowerCaseBareDriveOfOtherDrive", "d:", "D:\\TOOLS\\"},
                    ExpandCase{"OtherDriveRelative", "d:x", "D:\\TOOLS\\X"},
                    ExpandCase{"UnmappedDriveAtRoot", "e:", "E:\\"},
                    ExpandCase{"DriveRoot", "C:\\", "C:\\"},
                    ExpandCase{"DigitIsNoDrive", "1:x", "C:\\WORK\\SUB\\1:X"},
                    ExpandCase{"EndingInColonGetsBackslash", "\\A\\B:", "C:\\A\\B:\\"},
                    ExpandCase{"CutAt255", Long, ("C:\\WORK\\SUB\\" + Long).substr(0, 255)},
                    ExpandCase{"DotDotBeforeTheCut", std::string(240, 'A') + "\\..\\..", "C:\\WORK"},
                    ExpandCase{"CutLeavesNoDot", "\\" + Long + "\\..A", "C:\\" + Long},
                    ExpandCase{"CutLeavesNoDotDot", "\\" + Long.substr(1) + "\\..A", "C:\\"}),
    [](const testing::TestParamInfo<ExpandCase>& info) { return std::string(info.param.name); });

}  // namespace
