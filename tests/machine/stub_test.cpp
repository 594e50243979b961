#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <regex>
#include <string>

#include "format/package_block.h"
#include "support/child.h"
#include "support/files.h"
#include "support/snapshots.h"
#include "support/temp_folder.h"
#include "support/print.h"

namespace {

// Runs program with exactly the given settings, on a write-protected drive C
// whose root is drive, from there.
ChildResult RunOnDrive(const std::string& program, const fs::path& drive, const std::vector<std::string>& more) {
    ChildOptions options;
    options.environment = {"PATH=/usr/bin:/bin", "MOX_DRIVES=C=" + drive.string() + ":ro"};
    options.environment->insert(options.environment->end(), more.begin(), more.end());
    options.dir = drive;
    return RunProgram({program}, options);
}

// The innermost function at an address of the unstripped stub, inlined or
// not, as addr2line names it; "??" where it finds none.
std::string FunctionAt(unsigned long address) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", address);
    ChildResult run = RunProgram({"addr2line", "-f", "-C", "-i", "-e", MOX_BINARY_DIR "/mox-stub-unstripped", hex});
    return run.out.substr(0, run.out.find_first_of("(\n"));
}

int CopiesIn(const std::string& haystack, const std::string& needle) {
    int copies = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++copies;
    return copies;
}

// The packer patches the package block where it finds it: the picture and
// the release record must stand in the stub once, not also folded into the
// code that reads them.
TEST(StubImage, HoldsThePackageBlockOnce) {
    std::string stub = ReadFile(MOX_STUB);
    const char* block = reinterpret_cast<const char*>(&PackageData);
    std::string picture(block, sizeof PackageData.ScreenImage);
    std::string record(block + sizeof PackageData.ScreenImage, sizeof PackageData.release);
    EXPECT_EQ(CopiesIn(stub, picture), 1);
    EXPECT_EQ(CopiesIn(stub, record), 1);
    EXPECT_EQ(CopiesIn(stub, std::string(block, sizeof PackageData)), 1);
}

// A stub cut short inside its compressed program cannot start: the host ends
// it with a segmentation fault, whether the cut leaves the last page in the
// file (the inflater finds the program spoilt) or not (the kernel finds the
// file short).
TEST(StubImage, CutInsideTheProgramEndsWithASegmentationFault) {
    std::string stub = ReadFile(MOX_STUB);
    for (size_t cut : {stub.size() - 1, stub.size() - 3000}) {
        fs::path drive = MakeTempDir("cut-stub");
        WriteFile(drive / "INSTALL.EXE", stub.substr(0, cut));
        fs::permissions(drive / "INSTALL.EXE", fs::perms::owner_all);
        ChildResult run = RunOnDrive((drive / "INSTALL.EXE").string(), drive, {"MOX_CONSOLE=headless", "MOX_KEYS="});
        EXPECT_EQ(run.signal, SIGSEGV) << "cut to " << cut << " bytes: " << run.out << run.err;
        EXPECT_EQ(run.out, "");
        fs::remove_all(drive);
    }
}

// The stub on a write-protected drive cannot make its temporary copy of the
// archive, so it ends with a run-time report.
class RealStub : public testing::Test {
protected:
    void SetUp() override {
        drive = MakeTempDir("stub");
        fs::copy_file(MOX_STUB, drive / "INSTALL.EXE");
        shots = MakeTempDir("stub-shots");
    }
    void TearDown() override {
        fs::remove_all(drive);
        fs::remove_all(shots);
    }
    ChildResult Run(const std::vector<std::string>& settings) {
        return RunOnDrive((drive / "INSTALL.EXE").string(), drive, settings);
    }
    fs::path drive, shots;
};

TEST_F(RealStub, ReportsTheCallerOnceAndAlike) {
    std::vector<std::string> headless = {"MOX_CONSOLE=headless", "MOX_KEYS=", "MOX_SNAPSHOTS=" + shots.string()};
    ChildResult first = Run(headless);
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(first.out, parts, std::regex("Runtime error (\\d{3}) at ([0-9A-F]{4}):([0-9A-F]{4})\\.\r\n")))
        << first.out << first.err;
    EXPECT_EQ(first.exitCode, std::stoi(parts[1]));
    EXPECT_EQ(first.err, "");
    unsigned long location = std::stoul(parts[2], nullptr, 16) << 16 | std::stoul(parts[3], nullptr, 16);
    // The location counts from the stub's link address; the call lies just
    // before its return address. The temporary archive's creation is refused,
    // in the separation.
    EXPECT_EQ(FunctionAt(MOX_STUB_BASE + location - 1), "SeparateArchive");
    EXPECT_EQ(Run(headless).out, first.out) << "the same place on every run";
}

TEST_F(RealStub, LeavesAnExitSnapshot) {
    ChildResult run = Run({"MOX_CONSOLE=headless", "MOX_KEYS=", "MOX_SNAPSHOTS=" + shots.string()});
    std::vector<SnapshotFiles> got = ReadSnapshots(shots);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().bin.size(), 4000u);
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(got.back().txt, parts,
                                 std::regex("event exit\ncursor (\\d+) (\\d+)\ncursor-lines \\d+ \\d+\nattribute \\d+\n"
                                            "retraces \\d+\npalette [0-9a-f]{1536}\nexit-code (\\d+)\n")))
        << got.back().txt;
    EXPECT_EQ(std::stoi(parts[3]), run.exitCode);
    std::string screenText;
    for (size_t i = 0; i < 4000; i += 2) screenText += got.back().bin[i];
    EXPECT_NE(screenText.find(run.out.substr(0, run.out.size() - 2)), std::string::npos) << "the report is on the screen";
    EXPECT_EQ(parts[1], "1") << "after the report's line end";
}

struct SettingCase {
    const char* name;
    std::vector<std::string> settings;
    std::string named;  // the setting the one line names
};
void PrintTo(const SettingCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("settings", c.settings), Field("named", c.named));
}

class MachineSettings : public testing::TestWithParam<SettingCase> {};

TEST_P(MachineSettings, RefusedWithOneLine) {
    fs::path drive = MakeTempDir("settings");
    ChildResult run = RunOnDrive(MOX_STUB, drive, GetParam().settings);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(GetParam().named, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    fs::remove_all(drive);
}

const SettingCase settingCases[] = {
    {"UnknownConsole", {"MOX_CONSOLE=window"}, "MOX_CONSOLE"},
    {"EmptyConsole", {"MOX_CONSOLE="}, "MOX_CONSOLE"},
    {"MalformedKeys", {"MOX_CONSOLE=headless", "MOX_KEYS=ab{Nope}"}, "MOX_KEYS"},
    {"MissingSnapshotFolder", {"MOX_CONSOLE=headless", "MOX_SNAPSHOTS=/nonexistent/mox"}, "MOX_SNAPSHOTS"},
};

INSTANTIATE_TEST_SUITE_P(Start, MachineSettings, testing::ValuesIn(settingCases),
                         [](const testing::TestParamInfo<SettingCase>& info) { return info.param.name; });

}  // namespace
