// The program's own path and running another program.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "support/files.h"
#include "support/temp_folder.h"
#include "support/text.h"
#include "platform/dos/dirs.h"
#include "platform/dos/drives.h"
#include "platform/pc/frontend.h"
#include "platform/dos/program.h"
#include "platform/dos/resolve.h"

namespace {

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
    ProgramPath(path);
    EXPECT_EQ(path.length, 0) << "the test program lies outside drive C";
    ASSERT_TRUE(StartDrives("C=/", "/"));
    ProgramPath(path);
    ASSERT_GT(path.length, 3);
    EXPECT_EQ(S(path).substr(0, 3), "C:\\");
    // Back from the upper-case DOS path to the host file itself.
    HostPath host;
    ASSERT_TRUE(HostPathOf(path, false, host));
    EXPECT_EQ(std::string(host.host), self);
}

}  // namespace
