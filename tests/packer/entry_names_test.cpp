// Names that build accepts, how it stores them, and when it warns that the
// installer will find no information program to run.
#include "pack_fixture.h"
#include "packer/entries.h"
#include "support/print.h"

namespace packtest {
namespace {

// typed is the name as it comes from the command line, in UTF-8; stored is the expected byte
// string in code page 437. The test name is made from name, so it must be unique and hold letters,
// digits or underscores.
struct AcceptedName {
    std::string name, typed, stored;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints.
void PrintTo(const AcceptedName& c, std::ostream* os) {
    PrintRow(os, c.name, Field("typed", c.typed), Field("stored", c.stored));
}

class AcceptedNameTest : public ::testing::TestWithParam<AcceptedName> {};

TEST_P(AcceptedNameTest, StoredInCodePage437WithBackslashes) {
    EXPECT_EQ(CheckEntryName(GetParam().typed), GetParam().stored);
}

// The last long case sets the limit on the mapped length: 77 letters and two accented ones are 81
// bytes as typed but 79 as stored, which just fits the manifest's name field of a length byte and
// 79 characters. Two dots inside a name pass, unlike a component that is only "..".
INSTANTIATE_TEST_SUITE_P(Names, AcceptedNameTest,
                         ::testing::Values(AcceptedName{"Plain", "README.TXT", "README.TXT"},
                                           AcceptedName{"SlashBecomesBackslash", "DOCS/SUB", "DOCS\\SUB"},
                                           AcceptedName{"BackslashKept", "DOCS\\SUB", "DOCS\\SUB"},
                                           AcceptedName{"AccentsMapped", "caf\xC3\xA9.txt", "caf\x82.txt"},
                                           AcceptedName{"BoxDrawingMapped", "\xE2\x96\x91", "\xB0"},
                                           AcceptedName{"DotsInsideAName", "A..B", "A..B"},
                                           AcceptedName{"SeventyNineAfterMapping",
                                                        std::string(77, 'A') + "\xC3\xA9\xC3\xA9",
                                                        std::string(77, 'A') + "\x82\x82"},
                                           AcceptedName{"UnderscoreOnly", "_", "_"}),
                         [](const auto& info) { return info.param.name; });

struct InformationProgramCase {
    std::string name;
    std::vector<std::string> replacements;  // entries 4 to 8
    bool warns;
};
void PrintTo(const InformationProgramCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("entries 4 to 8", c.replacements), Field("warns", c.warns));
}

class InformationProgramTest : public ScratchTest, public ::testing::WithParamInterface<InformationProgramCase> {};

TEST_P(InformationProgramTest, WarnsButBuildsWithoutDocsMoxInfo) {
    std::vector<std::string> entries = ValidEntries();
    for (size_t i = 0; i < GetParam().replacements.size(); ++i) {
        // A replacement must not be empty, since back() reads its last character.
        std::string replacement = GetParam().replacements[i];
        // A trailing slash marks a directory and is passed on as it is; another name gets a
        // one-byte source file of its own, info0 to info4.
        if (replacement.back() != '/') replacement += "=" + File("info" + std::to_string(i), {1});
        // Entry 4 has index 3, so five replacements fill indexes 3 to 7; a sixth would write past
        // the eight entries.
        entries[3 + i] = replacement;
    }
    PackRun run = Pack(BuildArgs(entries));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir / "OUT.EXE"));
    if (GetParam().warns)
        EXPECT_NE(run.err.find("mox-pack: warning: no DOCS directory entry followed by a MOX-INFO.EXE"),
                  std::string::npos)
            << run.err;
    else
        EXPECT_EQ(run.err, "");
}

// The program counts only if it lands in DOCS, in either letter case and not necessarily as the
// last entry. With OTHER/ in between it lands in OTHER instead, and MOX-INFO.EX_ is installed as
// MOX-INFO.EXC, so both warn.
INSTANTIATE_TEST_SUITE_P(
    Build, InformationProgramTest,
    ::testing::Values(InformationProgramCase{"DocsThenProgram", {"DOCS/", "A", "B", "C", "MOX-INFO.EXE"}, false},
                      InformationProgramCase{"LowerCase", {"docs/", "A", "B", "mox-info.exe", "C"}, false},
                      InformationProgramCase{"NoDocs", {"HELP/", "A", "B", "C", "MOX-INFO.EXE"}, true},
                      InformationProgramCase{"ProgramBeforeDocs", {"MOX-INFO.EXE", "DOCS/", "A", "B", "C"}, true},
                      InformationProgramCase{
                          "AnotherDirectoryBetween", {"DOCS/", "A", "OTHER/", "B", "MOX-INFO.EXE"}, true},
                      InformationProgramCase{"ProgramWordEncoded", {"DOCS/", "A", "B", "C", "MOX-INFO.EX_"}, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace packtest
