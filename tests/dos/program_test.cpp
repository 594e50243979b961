// The program's own path and running another program.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "support/files.h"
#include "support/temp_folder.h"
#include "support/text.h"
#include "platform/dos/dirs.h"
#include "platform/linux/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/linux/frontend.h"
#include "platform/linux/dos/program.h"
#include "platform/linux/dos/resolve.h"
#include "support/print.h"

namespace {

std::string GetCurrentDirOf() {
    Text path;
    GetCurrentDir(path);
    return S(path);
}

int suspended, resumed;

// Counts the hand-overs of the console and checks they come in pairs.
const FrontEnd CountingFrontEnd = [] {
    FrontEnd frontEnd = HeadlessFrontEnd;
    frontEnd.suspend = [] { EXPECT_EQ(suspended++, resumed); };
    frontEnd.resume = [] { EXPECT_EQ(++resumed, suspended); };
    return frontEnd;
}();

class Program : public testing::Test {
protected:
    TempFolder base;
    const FrontEnd* saved = ActiveFrontEnd;
    void SetUp() override {
        fs::create_directories(base / "C/WORK/DOCS");
        std::string setting = "C=" + (base / "C").string();
        ASSERT_TRUE(StartDrives(setting.c_str(), (base / "C/WORK").c_str()));
        suspended = resumed = 0;
        ActiveFrontEnd = &CountingFrontEnd;
    }
    void TearDown() override { ActiveFrontEnd = saved; }
};

TEST_F(Program, RunsInTheCurrentDirectoryWithTheEnvironment) {
    WriteFile(base / "C/WORK/DOCS/info.exe",
                  "#!/bin/sh\n{ pwd; echo \"$MOX_DOS_TEST\"; echo $#; } > RAN.TXT\nexit 3\n");
    chmod((base / "C/WORK/DOCS/info.exe").c_str(), 0755);
    setenv("MOX_DOS_TEST", "passed on", 1);
    ASSERT_EQ(ChangeDir(T("DOCS")), DosOk);
    RunProgram(T("C:\\WORK\\DOCS\\INFO.EXE"), T(""));
    unsetenv("MOX_DOS_TEST");
    EXPECT_EQ(ReadFile(base / "C/WORK/DOCS/RAN.TXT"), (base / "C/WORK/DOCS").string() + "\npassed on\n0\n");
    EXPECT_EQ(resumed, 1);
}

TEST_F(Program, PathLongerThan79CharactersRuns) {
    std::string dir = "C/WORK/" + std::string(90, 'L');
    fs::create_directories(base / dir);
    WriteFile(base / dir / "RUN.BAT", "#!/bin/sh\ntouch " + (base / "C/RAN").string() + "\n");
    chmod((base / dir / "RUN.BAT").c_str(), 0755);
    RunProgram(T(std::string(90, 'L') + "\\RUN.BAT"), T(""));
    EXPECT_TRUE(fs::exists(base / "C/RAN"));
}

TEST_F(Program, NothingToRunReturnsQuietly) {
    fs::create_directories(base / "C/WORK/DIR.EXE");
    for (const char* path : {"C:\\WORK\\MISSING.EXE", "C:\\WORK\\DIR.EXE", "C:\\NODIR\\X.EXE", "Q:\\X.EXE"}) {
        RunProgram(T(path), T(""));
        EXPECT_EQ(suspended, 0) << path;
    }
}

TEST_F(Program, OwnPathIsSeenThroughTheDrives) {
    char self[PATH_MAX];
    ASSERT_TRUE(realpath("/proc/self/exe", self));
    Text path;
    ASSERT_TRUE(StartDrives("C=/", "/"));
    ASSERT_TRUE(StartProgramPath("/proc/self/exe"));
    ProgramPath(path);
    ASSERT_GT(path.length, 3);
    EXPECT_EQ(S(path).substr(0, 3), "C:\\");
    // Back from the upper-case DOS path to the host file itself.
    HostPath host;
    ASSERT_TRUE(HostPathOf(path, false, host));
    EXPECT_EQ(std::string(host.host), self);
}

}  // namespace

namespace {

struct OwnFileCase {
    const char* name;
    const char* setting;   // % stands for the test's folder
    const char* ownFile;   // below the test's folder
    const char* expected;  // the own DOS path
    const char* start;     // the start directory, which the mount leaves alone
};
void PrintTo(const OwnFileCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("setting", c.setting), Field("own file", c.ownFile), Field("expected", c.expected));
}

class OwnFile : public testing::TestWithParam<OwnFileCase> {};

// The running program's file is always at hand: on no drive, its folder
// becomes the first free letter from C, read-only.
TEST_P(OwnFile, IsReachableWhereverItLies) {
    TempFolder base;
    fs::create_directories(base / "C/WORK");
    fs::create_directories(base / "D");
    fs::create_directories((base / GetParam().ownFile).parent_path());
    WriteFile(base / GetParam().ownFile, "own");
    std::string setting = GetParam().setting;
    for (size_t at; (at = setting.find('%')) != std::string::npos;) setting.replace(at, 1, base.path.string());
    ASSERT_TRUE(StartDrives(setting.c_str(), (base / "C/WORK").c_str()));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(StartProgramPath((base / GetParam().ownFile).c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    Text path;
    ProgramPath(path);
    ASSERT_EQ(S(path), GetParam().expected);
    DosFile file;
    char bytes[3];
    ASSERT_EQ(FileOpenForReading(file, path, 1), DosOk);
    EXPECT_EQ(FileRead(file, bytes, 3), DosOk);
    EXPECT_EQ(std::string(bytes, 3), "own");
    FileClose(file);
    EXPECT_EQ(GetCurrentDirOf(), GetParam().start) << "the mount changed the start directory";
    if (S(path)[0] != 'C') EXPECT_EQ(FileCreate(file, T(S(path).substr(0, 3) + "NEW.TXT"), 1), DosWriteProtected);
}

INSTANTIATE_TEST_SUITE_P(
    Program, OwnFile,
    testing::Values(OwnFileCase{"OnADrive", "C=%/C", "C/WORK/SETUP.EXE", "C:\\WORK\\SETUP.EXE", "C:\\WORK"},
                    OwnFileCase{"OnNoDriveTakesD", "C=%/C", "Downloads/SETUP.EXE", "D:\\SETUP.EXE", "C:\\WORK"},
                    OwnFileCase{"NextFreeAfterTheTaken", "C=%/C,D=%/D", "Downloads/SETUP.EXE", "E:\\SETUP.EXE",
                                "C:\\WORK"},
                    OwnFileCase{"CIsFirstWhenFree", "D=%/C", "Downloads/SETUP.EXE", "C:\\SETUP.EXE", "D:\\WORK"},
                    OwnFileCase{"FolderWithAnyName", "C=%/C", "Downloads/[2026] c++/setup.exe", "D:\\SETUP.EXE",
                                "C:\\WORK"}),
    [](const testing::TestParamInfo<OwnFileCase>& info) { return std::string(info.param.name); });

TEST(OwnFile, APathPastTheLimitIsOneLine) {
    TempFolder base;
    std::string deep = std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(20, 'c');
    fs::create_directories(base / deep);
    WriteFile(base / deep / "SETUP.EXE", "own");
    std::string setting = "C=" + base.path.string();
    ASSERT_TRUE(StartDrives(setting.c_str(), base.path.c_str()));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartProgramPath((base / deep / "SETUP.EXE").c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "the installer's own file has a DOS path longer than 255 characters\n");
}

TEST(OwnFile, NoFreeLetterIsOneLine) {
    TempFolder base;
    fs::create_directories(base / "C");
    fs::create_directories(base / "elsewhere");
    WriteFile(base / "elsewhere/SETUP.EXE", "own");
    std::string setting = "C=" + (base / "C").string();
    for (char letter = 'D'; letter <= 'Z'; ++letter) setting += std::string(",") + letter + "=" + (base / "C").string();
    ASSERT_TRUE(StartDrives(setting.c_str(), (base / "C").c_str()));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartProgramPath((base / "elsewhere/SETUP.EXE").c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "the installer's own file lies on no drive of MOX_DRIVES\n");
}

}  // namespace

namespace {

// A second start mounts the second file's folder, not what is left of the first.
TEST(OwnFile, EachStartMountsItsOwnFolder) {
    TempFolder base;
    fs::create_directories(base / "C");
    fs::create_directories(base / "a-longer-folder-name");
    fs::create_directories(base / "short");
    WriteFile(base / "a-longer-folder-name/ONE.EXE", "one");
    WriteFile(base / "short/TWO.EXE", "two");
    std::string setting = "C=" + (base / "C").string();
    for (const char* file : {"a-longer-folder-name/ONE.EXE", "short/TWO.EXE"}) {
        ASSERT_TRUE(StartDrives(setting.c_str(), (base / "C").c_str()));
        ASSERT_TRUE(StartProgramPath((base / file).c_str())) << file;
        Text path;
        ProgramPath(path);
        ASSERT_EQ(S(path), "D:\\" + fs::path(file).filename().string());
        EXPECT_EQ(std::string(Drives[3].folder), (base / file).parent_path().string());
    }
}

}  // namespace
