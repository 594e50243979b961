#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "support/child.h"
#include "support/files.h"
#include "support/report.h"
#include "support/snapshots.h"
#include "support/temp_folder.h"
#include "platform/pc/console.h"
#include "platform/linux/frontend.h"
#include "platform/dos/errors.h"
#include "platform/dos/program.h"
#include "platform/runtime.h"
#include "platform/pc/keyboard_buffer.h"
#include "support/print.h"

extern "C" const char __executable_start[];

namespace {

// Call sites whose place in the image the report must name. The empty asm
// keeps the call from becoming a jump, which would hide the call site.
__attribute__((noinline)) void FailByCheck(uint16_t number) {
    Check(number);
    asm volatile("");
}

__attribute__((noinline)) void FailByRunError(uint16_t number) {
    RunError(number);
    asm volatile("");
}

unsigned long OffsetInImage(void (*function)(uint16_t)) {
    return (unsigned long)((const char*)function - __executable_start);
}

struct ReportCase {
    const char* name;
    void (*fail)(uint16_t);
    uint16_t number;
    const char* digits;
};
void PrintTo(const ReportCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("number", c.number), Field("digits", c.digits));
}

class RuntimeReport : public testing::TestWithParam<ReportCase> {};

TEST_P(RuntimeReport, NamesNumberAndCallSite) {
    const ReportCase& c = GetParam();
    fs::path shots = MakeTempDir("report");
    auto run = [&] {
        return RunInChild([&] {
            setenv("MOX_KEYS", "", 1);
            setenv("MOX_SNAPSHOTS", shots.c_str(), 1);
            ConsoleStart();
            if (!HeadlessFrontEnd.start()) _exit(99);
            ConsoleWrite("before");
            c.fail(c.number);
        });
    };
    ChildResult child = run();
    EXPECT_EQ(child.exitCode, c.number);
    EXPECT_EQ(child.err, "");
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(child.out, parts, std::regex("Runtime error (\\d{3}) at ([0-9A-F]{4}):([0-9A-F]{4})\\.\r\n")))
        << child.out;
    EXPECT_EQ(parts[1], c.digits);
    unsigned long location = std::stoul(parts[2], nullptr, 16) << 16 | std::stoul(parts[3], nullptr, 16);
    unsigned long site = OffsetInImage(c.fail);
    EXPECT_GT(location, site) << "the return address lies inside the calling function";
    EXPECT_LT(location, site + 64);

    std::vector<SnapshotFiles> shotsTaken = ReadSnapshots(shots);
    ASSERT_EQ(shotsTaken.size(), 1u);
    std::string report = child.out.substr(0, child.out.size() - 2);
    ASSERT_EQ(shotsTaken[0].bin.size(), 4000u);
    std::string screenText;
    for (size_t i = 0; i < 6 + report.size(); ++i) screenText += shotsTaken[0].bin[i * 2];
    EXPECT_EQ(screenText, "before" + report) << "the report is on the screen where the cursor stood";
    EXPECT_NE(shotsTaken[0].txt.find("\ncursor 1 2\n"), std::string::npos) << "followed by a line end";
    EXPECT_NE(shotsTaken[0].txt.find("\nexit-code " + std::to_string(c.number) + "\n"), std::string::npos);

    fs::remove_all(shots);
    shots = MakeTempDir("report");
    EXPECT_EQ(run().out, child.out) << "the same place on every run";
    fs::remove_all(shots);
}

const ReportCase reportCases[] = {
    {"CheckFileNotFound", FailByCheck, DosFileNotFound, "002"},
    {"CheckShortWrite", FailByCheck, DosDiskWriteShort, "101"},
    {"CheckDriveNotReady", FailByCheck, DosDriveNotReady, "152"},
    {"RunErrorAccessDenied", FailByRunError, DosAccessDenied, "005"},
    {"RunErrorShortRead", FailByRunError, DosReadPastEnd, "100"},
};

INSTANTIATE_TEST_SUITE_P(Numbers, RuntimeReport, testing::ValuesIn(reportCases),
                         [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

TEST(RuntimeReport, DifferentCallSitesDiffer) {
    ChildResult byCheck = RunInChild([] { FailByCheck(DosPathNotFound); });
    ChildResult byRunError = RunInChild([] { FailByRunError(DosPathNotFound); });
    EXPECT_EQ(byCheck.out.rfind(ReportStart(DosPathNotFound), 0), 0u) << byCheck.out;
    EXPECT_NE(byCheck.out, byRunError.out);
}

TEST(RuntimeReport, CheckOfSuccessGoesOn) {
    ChildResult child = RunInChild([] { FailByCheck(DosOk); });
    EXPECT_EQ(child.exitCode, BodyReturned);
    EXPECT_EQ(child.out, "");
}

TEST(RuntimeReport, PendingBreakDoesNotReplaceIt) {
    ChildResult child = RunInChild([] {
        ConsoleStart();
        BreakPressed();
        RunError(DosAccessDenied);
    });
    EXPECT_EQ(child.exitCode, DosAccessDenied);
    EXPECT_EQ(child.out.rfind(ReportStart(DosAccessDenied), 0), 0u) << child.out;
}

TEST(ProgramEnd, EndsWithTheCodeAndNoNotice) {
    for (int code : {0, 1, 254}) {
        ChildResult child = RunInChild([&] { EndProgram(uint8_t(code)); });
        EXPECT_EQ(child.exitCode, code);
        EXPECT_EQ(child.out, "");
    }
}

}  // namespace
