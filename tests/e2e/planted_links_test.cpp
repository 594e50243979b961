// Links planted where a packed installer writes, on the default drive C=/:
// at TEMPINST.MOX in the start folder, at an entry's name in the destination,
// and at TEMPUNP.TMP beside a word-encoded entry: the installer ends with the
// run-time report (error 5). At the decoded name, which the installer erases
// before it renames TEMPUNP.TMP to it, the link itself is replaced. The
// link's target always keeps its bytes.
#include <gtest/gtest.h>

#include "support/installer_run.h"
#include "support/target.h"
#include "support/print.h"

namespace {

struct LinkCase {
    const char* name;
    const char* link;  // below the test's folder; WORK is the start folder, DEST the destination
    int exitCode;
};
void PrintTo(const LinkCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("link", c.link), Field("exit code", c.exitCode));
}

class PlantedLink : public testing::TestWithParam<LinkCase> {};

TEST_P(PlantedLink, IsNeverWrittenThrough) {
    TempFolder root("planted"), elsewhere("planted-target");
    fs::create_directories(root / "WORK");
    fs::create_directories(root / "DEST/SUB");
    std::vector<std::string> entries;
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "SUB/", "D.DA_", "E.DAT", "F.DAT", "G.DAT"}) {
        std::string entry = name;
        if (entry.back() != '/') {
            WriteFile(root / ("source-" + entry), PatternBytes(3000, unsigned(entry[0])));
            entry += "=" + (root / ("source-" + entry)).string();
        }
        entries.push_back(entry);
    }
    Pack(root / "WORK/SETUP.EXE", entries);
    WriteFile(elsewhere / "TARGET", "precious");
    fs::create_symlink(elsewhere / "TARGET", root / GetParam().link);
    std::string dest = "C:" + (root / "DEST").string();
    for (char& c : dest)
        if (c == '/') c = '\\';
    RunResult r = RunInstaller({root / "WORK/SETUP.EXE", root / "WORK", dest + "{Enter}{Enter}{Enter}", "C=/"});
    // Without openat2 (an older kernel, or an emulator that lacks it) the walk
    // beneath the drive's root refuses every link, the one at a decoded name
    // too: that fails closed, with the same report.
    int exitCode = GetParam().exitCode;
    if (!exitCode && !CurrentTarget().runner.empty() && r.exitCode == 5) exitCode = 5;
    EXPECT_EQ(r.exitCode, exitCode) << r.out << r.err;
    if (exitCode) EXPECT_EQ(r.out.substr(0, 18), "Runtime error 005 ") << r.out;
    else EXPECT_EQ(ReadFile(root / GetParam().link), PatternBytes(3000, 'D'));
    EXPECT_EQ(ReadFile(elsewhere / "TARGET"), "precious");
    EXPECT_EQ(HostNames(elsewhere.path), "TARGET");
}

INSTANTIATE_TEST_SUITE_P(Places, PlantedLink,
                         testing::Values(LinkCase{"AtTheTempArchive", "WORK/TEMPINST.MOX", 5},
                                         LinkCase{"AtAnEntrysName", "DEST/B.TXT", 5},
                                         LinkCase{"AtTheDecodingTempFile", "DEST/SUB/TEMPUNP.TMP", 5},
                                         LinkCase{"AtADecodedName", "DEST/SUB/D.DAC", 0}),
                         [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
