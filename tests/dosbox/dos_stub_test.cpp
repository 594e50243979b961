// The installer built as a real DOS program: the file that mox-pack build
// --target dos writes, and what the program does in DOSBox where it needs
// few keys or none, beside the Linux build's run of the same package.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <numeric>
#include <regex>

#include "dosbox_harness.h"
#include "format/package_block.h"
#include "platform/pc/console.h"
#include "platform/dos/errors.h"

namespace {

constexpr std::size_t DosProgramBytes = std::size_t(DosProgramSize);

unsigned Word(const std::string& bytes, std::size_t at) {
    return unsigned(std::uint8_t(bytes[at])) | unsigned(std::uint8_t(bytes[at + 1])) << 8;
}

// The seven file entries' contents, in manifest order (DOCS is the fourth entry).
using Contents = std::vector<std::string>;

Contents SmallRelease() {
    return {PatternBytes(300, 1), PatternBytes(5000, 2), PatternBytes(17, 3), PatternBytes(1200, 4),
            PatternBytes(0, 5),   PatternBytes(90, 6),   PatternBytes(64, 7)};
}

Contents EmptyRelease() { return Contents(7, std::string()); }

// A release whose information program is the DOS one of the sample, for runs that install.
Contents InfoRelease() {
    Contents contents = SmallRelease();
    contents[6] = ReadFile(MOX_DOS_INFO);
    return contents;
}

// The seven file entries' names; DOCS comes before the fourth.
using Names = std::vector<std::string>;

Names PlainNames() { return {"README.TXT", "ORBIT.DAT", "SETUP.CFG", "NOTES.TXT", "LICENSE.TXT", "CHANGES.TXT", "MOX-INFO.EXE"}; }

// Two entries stored word-encoded, installed with "C" in place of the "_".
Names WordNames() { return {"README.TXT", "ORBIT.DA_", "SETUP.CF_", "NOTES.TXT", "LICENSE.TXT", "CHANGES.TXT", "MOX-INFO.EXE"}; }

// Every file and folder below root but INSTALL.EXE at its top: relative path,
// then the contents ("/" for a folder).
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = fs::relative(entry.path(), root).string();
        if (name == "INSTALL.EXE") continue;
        tree[name] = entry.is_directory() ? "/" : ReadFile(entry.path());
    }
    return tree;
}

std::string Archive(const Contents& contents) { return std::accumulate(contents.begin(), contents.end(), std::string()); }

// Packs the contents as a release for the target into installer.
void PackFor(const std::string& target, const fs::path& installer, const Contents& contents,
             const Names& names = PlainNames()) {
    fs::path sources = MakeTempDir("dos-sources");
    std::vector<std::string> argv = {MOX_PACK, "build", "--target", target, "--output", installer.string(),
                                     "--name", "DOSREL", "--date", "24-12-26", "--time", "13:45"};
    for (int i = 0; i < 7; ++i) {
        WriteFile(sources / names[i], contents[i]);
        if (i == 3) argv.push_back("DOCS/");
        argv.push_back(names[i] + "=" + (sources / names[i]).string());
    }
    ChildResult packed = RunProgram(argv);
    fs::remove_all(sources);
    if (packed.exitCode != 0) throw std::runtime_error("mox-pack build --target " + target + " failed: " + packed.err);
}

// The function and file that addr2line finds for a reported location in the
// DOS stub's ELF; the location is a return address, so the call is just before it.
std::string PlaceOf(unsigned offset) {
    char address[16];
    std::snprintf(address, sizeof address, "0x%x", offset - 1);
    return RunProgram({"addr2line", "-f", "-C", "-e", MOX_DOS_STUB_ELF, address}).out;
}

// The cells in which two screens differ, column,row: character/attribute of each.
std::string ScreenDifferences(const Snapshot& dos, const Snapshot& host) {
    std::string differences;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column)
            if (dos.Char(column, row) != host.Char(column, row) || dos.Attr(column, row) != host.Attr(column, row))
                differences += std::to_string(column) + "," + std::to_string(row) + ": " +
                               std::to_string(dos.Char(column, row)) + "/" + std::to_string(dos.Attr(column, row)) +
                               " " + std::to_string(host.Char(column, row)) + "/" +
                               std::to_string(host.Attr(column, row)) + "\n";
    return differences;
}

// The two builds report the same failure at their own locations: the
// location's digits on the screen are masked for a comparison.
Snapshot WithoutReportLocation(Snapshot shot) {
    // The report runs on from row to row, as console output does.
    std::string cells;
    for (int row = 1; row <= ScreenRows; ++row) cells += shot.Text(1, row, ScreenColumns);
    for (std::size_t at = cells.find("Runtime error "); at != std::string::npos; at = cells.find("Runtime error ", at + 1))
        for (std::size_t cell = at + 21; cell < at + 30 && cell < cells.size(); ++cell) shot.screen[cell * 2] = '#';
    return shot;
}

struct LayoutCase {
    const char* name;
    Contents contents;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class DosLayout : public testing::TestWithParam<LayoutCase> {};

// DOS loads 46 pages less the last one's shortfall, less the header: the
// program, never the archive behind it; one segment holds program and stack.
TEST_P(DosLayout, IsTheProgramPaddedToItsMzSizeThenTheArchive) {
    fs::path dir = MakeTempDir("dos-layout");
    PackFor("dos", dir / "INSTALL.EXE", GetParam().contents);
    std::string file = ReadFile(dir / "INSTALL.EXE");
    std::string archive = Archive(GetParam().contents);
    fs::remove_all(dir);
    ASSERT_EQ(file.size(), DosProgramBytes + archive.size());
    EXPECT_EQ(file.substr(0, 2), "MZ");
    EXPECT_EQ(Word(file, 0x02), 480u) << "bytes in the last page";
    EXPECT_EQ(Word(file, 0x04), 46u) << "pages";
    EXPECT_EQ((Word(file, 0x04) - 1) * 512 + Word(file, 0x02), DosProgramBytes);
    EXPECT_EQ(Word(file, 0x06), 0u) << "relocations";
    unsigned header = Word(file, 0x08) * 16;
    unsigned loaded = DosProgramBytes - header;
    EXPECT_EQ(Word(file, 0x0A), Word(file, 0x0C)) << "only the memory it needs, so that EXEC has room";
    EXPECT_LE(loaded + Word(file, 0x0A) * 16, 0x10000u) << "one 64 KiB segment";
    EXPECT_EQ(Word(file, 0x0E), 0u) << "the stack in the program's segment";
    EXPECT_EQ(Word(file, 0x16), 0u) << "the code in the program's segment";
    EXPECT_GE(Word(file, 0x10), loaded + Word(file, 0x0A) * 16 - 16) << "the stack at the segment's top";
    EXPECT_LT(Word(file, 0x14), loaded) << "the entry lies in the program";
    EXPECT_EQ(file.substr(DosProgramBytes), archive);
}

INSTANTIATE_TEST_SUITE_P(Releases, DosLayout,
                         testing::Values(LayoutCase{"Small", SmallRelease()}, LayoutCase{"Empty", EmptyRelease()},
                                         LayoutCase{"Large", {PatternBytes(200000, 9), "", "", "", "", "", "x"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DosLayout, ListAndPreviewReadTheDosInstallerWithItsOwnArchiveOffset) {
    fs::path dir = MakeTempDir("dos-list");
    PackFor("dos", dir / "INSTALL.EXE", SmallRelease());
    ChildResult listed = RunProgram({MOX_PACK, "list", (dir / "INSTALL.EXE").string()});
    int code = listed.exitCode;
    const std::string& out = listed.out;
    int previewCode =
        RunProgram({MOX_PACK, "preview", (dir / "INSTALL.EXE").string(), "--output", (dir / "PICTURE.PNG").string()})
            .exitCode;
    std::string png = fs::exists(dir / "PICTURE.PNG") ? ReadFile(dir / "PICTURE.PNG") : "";
    std::string whole = ReadFile(dir / "INSTALL.EXE");
    WriteFile(dir / "INSTALL.EXE", whole.substr(0, whole.size() - 1));
    ChildResult cut = RunProgram({MOX_PACK, "list", (dir / "INSTALL.EXE").string()});
    int cutCode = cut.exitCode;
    const std::string& cutOut = cut.out;
    fs::remove_all(dir);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("release  DOSREL\n"), std::string::npos) << out;
    EXPECT_NE(out.find("; 23520 + 6671 = 30191: matches\n"), std::string::npos) << out;
    EXPECT_EQ(cutCode, 1) << cutOut;
    EXPECT_EQ(previewCode, 0);
    EXPECT_EQ(png.substr(0, 4), "\x89PNG");
    EXPECT_NE(cutOut.find("30190 bytes; 23520 + 6671 = 30191: does not match\n"), std::string::npos) << cutOut;
}

TEST(DosLayout, AnUnknownTargetIsRefusedWithNothingWritten) {
    fs::path dir = MakeTempDir("dos-target");
    EXPECT_THROW(PackFor("amiga", dir / "INSTALL.EXE", SmallRelease()), std::runtime_error);
    EXPECT_FALSE(fs::exists(dir / "INSTALL.EXE"));
    fs::remove_all(dir);
}

// How the package is spoilt before the run.
enum class Damage { None, ProgramCut, ArchiveCut };

struct RunCase {
    const char* name;
    Contents contents;
    Damage damage;
    std::string keys;
    int exitCode;
    std::string outPattern;  // the whole of standard output
    bool tempArchiveStays;
    Names names = PlainNames();
    std::string installed = "";  // a file that the run must leave, as its path in the tree
    // Only the DOS build can run the DOS information program, which reads a key.
    bool runsInformationProgram = false;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

const std::string ReadPastEndReport = DosReport(DosReadPastEnd);

class DosRun : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override { drive = MakeTempDir("dos-run"); }
    void TearDown() override { fs::remove_all(drive); }

    // The package for both targets, spoilt alike; the DOS one in the drive.
    void Prepare(const fs::path& linuxInstaller) {
        PackFor("dos", drive / "INSTALL.EXE", GetParam().contents, GetParam().names);
        PackFor("linux", linuxInstaller, GetParam().contents, GetParam().names);
        for (const fs::path& installer : {drive / "INSTALL.EXE", linuxInstaller}) {
            std::string bytes = ReadFile(installer);
            // Cut before the archive, behind the program: the Linux program
            // may fill its pages to the last few bytes, the DOS one is padded.
            std::size_t cut = installer == linuxInstaller ? std::size_t(fs::file_size(MOX_STUB)) : DosProgramBytes - 100;
            if (GetParam().damage == Damage::ProgramCut) bytes.resize(cut);
            if (GetParam().damage == Damage::ArchiveCut) bytes.resize(bytes.size() - 50);
            WriteFile(installer, bytes);
            fs::permissions(installer, fs::perms::owner_all, fs::perm_options::add);
        }
    }

    fs::path drive;
};

TEST_P(DosRun, EndsAsTheLinuxBuildEndsOnTheSamePackage) {
    const RunCase& c = GetParam();
    fs::path linuxDir = MakeTempDir("dos-run-linux");
    Prepare(linuxDir / "INSTALL.EXE");
    RunResult dos = RunInDosBox({drive, "\\", "INSTALL.EXE", c.keys});
    RunResult host = RunInstaller({linuxDir / "INSTALL.EXE", linuxDir, c.keys, "", linuxDir});
    std::string tempArchive = fs::exists(drive / "TEMPINST.MOX") ? ReadFile(drive / "TEMPINST.MOX") : "(none)";
    std::map<std::string, std::string> dosTree = Tree(drive), hostTree = Tree(linuxDir);
    fs::remove_all(linuxDir);
    EXPECT_TRUE(dosTree == hostTree) << "the files both builds leave must be the same, byte for byte";
    if (!c.installed.empty()) EXPECT_EQ(dosTree.count(c.installed), 1u) << c.installed;

    EXPECT_EQ(dos.exitCode, c.exitCode) << dos.out << dos.err;
    EXPECT_TRUE(std::regex_match(dos.out, std::regex(c.outPattern))) << dos.out;
    EXPECT_EQ(host.exitCode, c.exitCode) << "the Linux build, for comparison: " << host.out << host.err;
    if (c.tempArchiveStays) {
        std::string archive = Archive(c.contents);
        if (c.damage == Damage::ArchiveCut) archive.resize(archive.size() - 50);
        if (c.damage == Damage::ProgramCut) archive.clear();
        EXPECT_EQ(tempArchive, archive) << "TEMPINST.MOX must be the archive, byte for byte";
    } else {
        EXPECT_EQ(tempArchive, "(none)");
    }
    // A snapshot at every key read and at the end, in both builds alike; only
    // the DOS information program runs under DOS, and reads a key of its own
    // before the end.
    ASSERT_FALSE(host.snapshots.empty());
    ASSERT_EQ(dos.snapshots.size(), host.snapshots.size() + (c.runsInformationProgram ? 1 : 0));
    for (std::size_t i = 0; i < host.snapshots.size(); ++i) {
        std::size_t dosIndex = i + 1 == host.snapshots.size() ? dos.snapshots.size() - 1 : i;
        SCOPED_TRACE("snapshot " + std::to_string(i + 1) + " (" + host.snapshots[i].event + ")");
        Snapshot shot = WithoutReportLocation(dos.snapshots[dosIndex]), hostShot = WithoutReportLocation(host.snapshots[i]);
        EXPECT_EQ(shot.event, hostShot.event);
        EXPECT_EQ(ScreenDifferences(shot, hostShot), "") << "the screen, cell for cell (DOS, Linux)";
        EXPECT_EQ(shot.cursorColumn, hostShot.cursorColumn);
        EXPECT_EQ(shot.cursorRow, hostShot.cursorRow);
        EXPECT_EQ(shot.cursorStart, hostShot.cursorStart);
        EXPECT_EQ(shot.cursorEnd, hostShot.cursorEnd);
        EXPECT_EQ(shot.palette, hostShot.palette);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Packages, DosRun,
    testing::Values(
        RunCase{"TheEmptyPackageEndsByItself", EmptyRelease(), Damage::None, "", 0, "", true},
        RunCase{"TheSeparationCopiesTheArchiveThenTheFieldWaits", SmallRelease(), Damage::None, "", 254, "", true},
        RunCase{"AShortInstallerReportsReadPastEnd", SmallRelease(), Damage::ProgramCut, "", DosReadPastEnd, ReadPastEndReport, true},
        RunCase{"AnArchiveCutShortReportsReadPastEndInTheExtraction", SmallRelease(), Damage::ArchiveCut,
                "C:\\DEST{Enter}{Enter}", DosReadPastEnd, ReadPastEndReport, true},
        RunCase{"AFullInstallRunsTheInformationProgram", InfoRelease(), Damage::None,
                "C:\\DEST{Enter}{Enter}{Enter}{Enter}", 0, "[\\s\\S]*The licence is in LICENSE.TXT[\\s\\S]*", false,
                PlainNames(), "DEST/DOCS/MOX-INFO.EXE", true},
        RunCase{"WordEncodedEntriesAreDecoded", InfoRelease(), Damage::None, "c:\\games\\..\\dest\\{Enter}{Enter}{Enter}{Enter}",
                0, "[\\s\\S]*The licence is in LICENSE.TXT[\\s\\S]*", false, WordNames(), "DEST/SETUP.CFC", true},
        RunCase{"ADestinationThatNamesAPlainFileBringsTheFieldBack", SmallRelease(), Damage::None,
                "C:\\INSTALL.EXE{Enter}", 254, "", true},
        RunCase{"EscAtTheFieldErasesTheTemporaryCopy", SmallRelease(), Damage::None, "{Esc}", 0, "", false},
        RunCase{"CtrlBreakAtTheFieldEndsWith255", SmallRelease(), Damage::None, "a{Break}", 255, "\\^C\r\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The report's location is the failing call's place in the program, the same
// at every run: here the read of the program's own file in the separation.
TEST(DosReport, TheLocationNamesTheFailingCallAndStaysTheSame) {
    fs::path drive = MakeTempDir("dos-report");
    PackFor("dos", drive / "INSTALL.EXE", SmallRelease());
    std::string bytes = ReadFile(drive / "INSTALL.EXE");
    WriteFile(drive / "INSTALL.EXE", bytes.substr(0, DosProgramBytes - 100));
    RunResult first = RunInDosBox({drive, "\\", "INSTALL.EXE", ""});
    fs::remove(drive / "TEMPINST.MOX");
    RunResult second = RunInDosBox({drive, "\\", "INSTALL.EXE", ""});
    fs::remove_all(drive);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(first.out, match, std::regex(ReadPastEndReport))) << first.out;
    EXPECT_EQ(first.out, second.out);
    std::string place = PlaceOf(unsigned(std::stoul(match[1].str(), nullptr, 16)));
    EXPECT_NE(place.find("SeparateArchive"), std::string::npos) << place;
    EXPECT_NE(place.find("package/separate.cpp"), std::string::npos) << place;
}

}  // namespace

// The sample release for DOS, installed with keys: the tree byte for byte,
// and the DOS information program run from the destination, writing the
// release notes to standard output and waiting for Enter.
TEST(DosSample, InstallsByteForByteAndRunsItsInformationProgram) {
    fs::path drive = MakeTempDir("dos-sample");
    fs::copy_file(fs::path(MOX_BINARY_DIR) / "SAMPLE-INSTALL-DOS.EXE", drive / "INSTALL.EXE");
    RunResult r = RunInDosBox({drive, "\\", "INSTALL.EXE", "C:\\ORBIT{Enter}{Enter}{Enter}{Enter}"});
    fs::path sample = fs::path(MOX_SOURCE_DIR) / "sample";
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* name : {"README.TXT", "ORBIT.DAT", "SETUP.CFG", "DOCS/NOTES.TXT", "DOCS/LICENSE.TXT"})
        EXPECT_EQ(ReadFile(drive / "ORBIT" / name), ReadFile(sample / name)) << name;
    // Packed word-encoded, installed decoded under its name with "C".
    EXPECT_EQ(ReadFile(drive / "ORBIT" / "DOCS" / "CHANGES.DOC"), ReadFile(sample / "DOCS" / "CHANGES.TXT"));
    EXPECT_EQ(ReadFile(drive / "ORBIT" / "DOCS" / "MOX-INFO.EXE"), ReadFile(MOX_DOS_INFO));
    EXPECT_FALSE(fs::exists(drive / "TEMPINST.MOX"));
    EXPECT_NE(r.out.find("The licence is in LICENSE.TXT and the history in CHANGES.DOC, in C:\\ORBIT\\DOCS\\.\r\n"),
              std::string::npos)
        << r.out;
    std::string firstNotesLine = ReadFile(sample / "DOCS" / "NOTES.TXT").substr(0, 20);
    EXPECT_EQ(r.out.substr(0, 20), firstNotesLine) << r.out;
    fs::remove_all(drive);
}
