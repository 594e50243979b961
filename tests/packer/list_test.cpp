// list: the release record and the entries read back from an installer, and
// whether its length matches.
#include <functional>

#include "pack_fixture.h"
#include "support/print.h"

namespace packtest {
namespace {

class ListTest : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        std::vector<std::string> entries = ValidEntries();
        entries[2] = "SETUP.CF_=" + File("setup", Pattern(30, 3));
        std::vector<std::string> args = BuildArgs(entries);
        *(std::find(args.begin(), args.end(), "--name") + 1) = "Café";
        PackRun run = Pack(args);
        ASSERT_EQ(run.code, 0) << run.err;
        installer = (dir / "OUT.EXE").string();
    }
    std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string installer;
};

TEST_F(ListTest, ShowsReleaseEntriesAndMatchingLength) {
    PackRun run = Pack({"list", installer});
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<std::string> want = {
        "release  Café",
        "date     22-12-26",
        "time     10:56",
        "program  linux-x86-64",
        "  #  kind           start       size  name",
        "  1  file               0         10  README.TXT",
        "  2  file              10         20  ORBIT.DAT",
        "  3  file              30         60  SETUP.CF_  (word-encoded, installed as SETUP.CFC)",
        "  4  directory          0          0  DOCS",
        "  5  file              90          4  NOTES.TXT",
        "  6  file              94          5  LICENSE.TXT",
        "  7  file              99          0  CHANGES.TXT",
        "  8  file              99          6  MOX-INFO.EXE",
        "length   " + std::to_string(ArchiveOffset + 105) + " bytes; " + std::to_string(ArchiveOffset) + " + 105 = " +
            std::to_string(ArchiveOffset + 105) + ": matches",
    };
    EXPECT_EQ(Lines(run.out), want);
}

struct LengthCase {
    std::string name;
    long change;  // bytes added (or, negative, cut) at the end
};
void PrintTo(const LengthCase& c, std::ostream* os) { PrintRow(os, c.name, Field("change", c.change)); }

class ListLengthTest : public ListTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ListLengthTest, AnyOtherLengthDoesNotMatch) {
    std::vector<uint8_t> bytes = ReadBytes(installer);
    bytes.resize(size_t(long(bytes.size()) + GetParam().change), 0xAA);
    WriteBytes(installer, bytes);
    PackRun run = Pack({"list", installer});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("length   " + std::to_string(bytes.size()) + " bytes; " + std::to_string(ArchiveOffset) + " + 105 = " + std::to_string(ArchiveOffset + 105) + ": does not match"),
              std::string::npos)
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(List, ListLengthTest,
                         ::testing::Values(LengthCase{"OneByteMore", 1}, LengthCase{"OneByteLess", -1},
                                           LengthCase{"ArchiveGone", -105}),
                         [](const auto& info) { return info.param.name; });

struct NotAnInstaller {
    std::string name;
    std::function<std::vector<uint8_t>()> bytes;
};
void PrintTo(const NotAnInstaller& c, std::ostream* os) { PrintRow(os, c.name); }

class NotAnInstallerTest : public ScratchTest, public ::testing::WithParamInterface<NotAnInstaller> {};

TEST_P(NotAnInstallerTest, ExitsTwo) {
    std::string path = File("thing", GetParam().bytes());
    PackRun run = Pack({"list", path});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "mox-pack: " + path + " is not a packed installer\n");
}

INSTANTIATE_TEST_SUITE_P(List, NotAnInstallerTest,
                         ::testing::Values(NotAnInstaller{"Empty", [] { return std::vector<uint8_t>(); }},
                                           NotAnInstaller{"Noise", [] { return Pattern(30000, 5); }},
                                           // The stub as the build leaves it has an empty manifest.
                                           NotAnInstaller{"UnpackedStub", [] { return SyntheticStub(); }}),
                         [](const auto& info) { return info.param.name; });

// The installer takes each file's bytes after those of the files before it,
// whatever its start says; list shows the block as it stands and says so.
TEST_F(ListTest, AStartThatBuildNeverWritesIsShownAndWarnedOf) {
    std::vector<uint8_t> bytes = ReadBytes(installer);
    bytes[StubBlockOffset + 4000 + 28 + 2 * 89 + 80] ^= 1;  // entry 3 no longer starts where entry 2 ends
    WriteBytes(installer, bytes);
    PackRun run = Pack({"list", installer});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("  3  file              31         60  SETUP.CF_"), std::string::npos) << run.out;
    EXPECT_EQ(run.err,
              "mox-pack: warning: entry 3 says its bytes start at 31; the installer takes them from 30; build would "
              "not write it\n");
    PackRun extract = Pack({"extract", installer, (dir / "out").string()});
    EXPECT_EQ(extract.code, 2);
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(ListTest, TwoBlocksAreNoInstaller) {
    std::vector<uint8_t> bytes = ReadBytes(installer);
    std::copy_n(bytes.begin() + StubBlockOffset, sizeof(PackageBlock), bytes.begin() + 12000);
    WriteBytes(installer, bytes);
    EXPECT_EQ(Pack({"list", installer}).code, 2);
}

}  // namespace
}  // namespace packtest
