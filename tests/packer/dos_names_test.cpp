// build --target dos: names that DOS would cut, fold, refuse or open as a
// device, and an information program that is no DOS program, each refused
// in one line; list and extract of a DOS installer say the same.
#include "pack_fixture.h"
#include "support/print.h"

namespace packtest {
namespace {

struct DosNameCase {
    std::string name;
    std::vector<std::pair<int, std::string>> replaced;  // entry number, new argument NAME (file entries)
    std::string message;                                 // empty: built
};
void PrintTo(const DosNameCase& c, std::ostream* os) { PrintRow(os, c.name, Field("message", c.message)); }

class DosNameTest : public ScratchTest, public ::testing::WithParamInterface<DosNameCase> {};

TEST_P(DosNameTest, RefusedInOneLineNamingWhatDosWouldMake) {
    std::vector<std::string> entries = ValidEntries();
    for (auto& [number, name] : GetParam().replaced)
        entries[size_t(number - 1)] = name + "=" + File("source" + std::to_string(number), Pattern(3, unsigned(number)));
    std::vector<std::string> args = BuildArgs({"--target", "dos"});
    args.insert(args.end(), entries.begin(), entries.end());
    PackRun run = Pack(args);
    if (GetParam().message.empty()) {
        EXPECT_EQ(run.code, 0) << run.err;
        return;
    }
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "mox-pack: " + GetParam().message + "\n");
    EXPECT_FALSE(fs::exists(dir / "OUT.EXE"));
}

std::string Device(int number, const std::string& name, const std::string& device) {
    return "entry " + std::to_string(number) + " \"" + name + "\": " + device +
           " is a DOS device; DOS would open the device, not make a file";
}

INSTANTIATE_TEST_SUITE_P(
    Dos, DosNameTest,
    ::testing::Values(
        DosNameCase{"TwoBecomeOne", {{1, "LONGNAME-A.TXT"}, {2, "LONGNAME-B.TXT"}},
                    "entry 2 \"LONGNAME-B.TXT\" and entry 1 \"LONGNAME-A.TXT\" both become LONGNAME.TXT under DOS; the "
                    "installer would keep only one"},
        DosNameCase{"Long", {{1, "README-LONG-NAME.MARKDOWN"}},
                    "entry 1 \"README-LONG-NAME.MARKDOWN\": README-LONG-NAME.MARKDOWN is no 8.3 name (at most 8 "
                    "characters, one dot and at most 3 after it); DOS would make it README-L.MAR"},
        DosNameCase{"Space", {{1, "SP ACE.TXT"}},
                    "entry 1 \"SP ACE.TXT\": SP ACE.TXT holds a space, which DOS drops or refuses; DOS would make it "
                    "SPACE.TXT"},
        DosNameCase{"TrailingSpace", {{1, "B.TXT"}, {2, "B.TXT "}},
                    "entry 2 \"B.TXT \" and entry 1 \"B.TXT\" both become B.TXT under DOS; the installer would keep "
                    "only one"},
        DosNameCase{"Con", {{1, "CON"}}, Device(1, "CON", "CON")},
        DosNameCase{"NulTxt", {{1, "NUL.TXT"}}, Device(1, "NUL.TXT", "NUL.TXT")},
        DosNameCase{"Prn", {{1, "PRN"}}, Device(1, "PRN", "PRN")},
        DosNameCase{"Lpt1", {{1, "LPT1"}}, Device(1, "LPT1", "LPT1")},
        DosNameCase{"AuxDoc", {{1, "aux.doc"}}, Device(1, "aux.doc", "aux.doc")},
        DosNameCase{"Com1", {{1, "COM1"}}, Device(1, "COM1", "COM1")},
        DosNameCase{"Clock", {{1, "CLOCK$"}}, Device(1, "CLOCK$", "CLOCK$")},
        DosNameCase{"Lpt2Txt", {{1, "LPT2.TXT"}}, Device(1, "LPT2.TXT", "LPT2.TXT")},
        DosNameCase{"Com9InAFolder", {{5, "COM9.LOG"}}, Device(5, "COM9.LOG", "COM9.LOG")},
        DosNameCase{"TwoDots", {{1, "X.Y.Z"}}, "entry 1 \"X.Y.Z\": X.Y.Z has more than one dot; DOS refuses it"},
        DosNameCase{"NothingBeforeTheDot", {{1, ".PROFILE"}},
                    "entry 1 \".PROFILE\": .PROFILE has nothing before its dot; DOS refuses it"},
        DosNameCase{"WordEncodedTooLong", {{1, "SETUP.EXE_"}},
                    "entry 1 \"SETUP.EXE_\": SETUP.EXE_ is no 8.3 name (at most 8 characters, one dot and at most 3 "
                    "after it); DOS would make it SETUP.EXE"},
        DosNameCase{"LowerCaseAndEightThree", {{1, "readme.txt"}, {2, "COMPUTER.DAT"}, {3, "LPT.CFG"}}, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(ScratchTest, TheLinuxTargetKeepsLongNames) {
    std::vector<std::string> entries = ValidEntries();
    entries[0] = "README-LONG-NAME.MARKDOWN=" + File("long", Pattern(3, 1));
    entries[1] = "SP ACE.TXT=" + File("space", Pattern(3, 2));
    PackRun run = Pack(BuildArgs(entries));
    EXPECT_EQ(run.code, 0) << run.err;
}

struct InformationCase {
    std::string name;
    std::string bytes;
    std::string problem;  // empty: built
};
void PrintTo(const InformationCase& c, std::ostream* os) { PrintRow(os, c.name); }

class DosInformationTest : public ScratchTest, public ::testing::WithParamInterface<InformationCase> {};

TEST_P(DosInformationTest, MustBeADosProgram) {
    std::vector<std::string> entries = ValidEntries();
    std::string source = File("info.sh", std::vector<uint8_t>(GetParam().bytes.begin(), GetParam().bytes.end()));
    entries[7] = "MOX-INFO.EXE=" + source;
    std::vector<std::string> args = BuildArgs({"--target=dos"});
    args.insert(args.end(), entries.begin(), entries.end());
    PackRun run = Pack(args);
    if (GetParam().problem.empty()) {
        EXPECT_EQ(run.code, 0) << run.err;
        return;
    }
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "mox-pack: entry 8 \"MOX-INFO.EXE\": " + source + " is " + GetParam().problem +
                           ", no DOS program; DOS would run it as machine code\n");
    EXPECT_FALSE(fs::exists(dir / "OUT.EXE"));
}

INSTANTIATE_TEST_SUITE_P(Dos, DosInformationTest,
                         ::testing::Values(InformationCase{"Script", "#!/bin/sh\necho hi\n",
                                                           "a script (it begins with \"#!\")"},
                                           InformationCase{"Elf", std::string("\x7F" "ELF\x02\x01\x01", 7),
                                                           "an ELF program"},
                                           InformationCase{"Mz", "MZ\x90\x00", ""},
                                           InformationCase{"Com", "\xB4\x4C\xCD\x21", ""}),
                         [](const auto& info) { return info.param.name; });

// A DOS installer that another tool made with names DOS cuts: list says so,
// extract refuses it.
TEST_F(ScratchTest, ListAndExtractOfADosInstallerNameWhatDosWouldNotMake) {
    std::vector<std::string> args = BuildArgs({"--target", "dos"});
    std::vector<std::string> entries = ValidEntries();
    args.insert(args.end(), entries.begin(), entries.end());
    ASSERT_EQ(Pack(args).code, 0);
    std::vector<uint8_t> bytes = ReadBytes(dir / "OUT.EXE");
    size_t at = DosStubBlockOffset + offsetof(PackageBlock, manifest);
    std::string name = "LONGNAME-A.TXT";
    std::fill_n(bytes.begin() + long(at), sizeof(ManifestEntry::name), 0);
    bytes[at] = uint8_t(name.size());
    std::copy(name.begin(), name.end(), bytes.begin() + long(at + 1));
    WriteBytes(dir / "OUT.EXE", bytes);
    const std::string why = "entry 1 \"LONGNAME-A.TXT\": LONGNAME-A.TXT is no 8.3 name (at most 8 characters, one dot "
                            "and at most 3 after it); DOS would make it LONGNAME.TXT; build would refuse it";
    PackRun list = Pack({"list", (dir / "OUT.EXE").string()});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.err, "mox-pack: warning: " + why + "\n");
    PackRun extract = Pack({"extract", (dir / "OUT.EXE").string(), (dir / "out").string()});
    EXPECT_EQ(extract.code, 2);
    EXPECT_EQ(extract.err, "mox-pack: " + (dir / "OUT.EXE").string() + ": " + why + "; nothing extracted\n");
}

}  // namespace
}  // namespace packtest
