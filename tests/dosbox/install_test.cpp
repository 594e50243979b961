// Whole runs of the real DOS build of the installer in DOSBox: the behaviours
// of the headless console's end-to-end tables, and the same screens.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "dosbox_harness.h"
#include "platform/pc/console.h"
#include "platform/dos/errors.h"
#include "e2e/release_drive.h"
#include "e2e/shared_runs.h"
#include "format/package_block.h"

namespace {

// Where the DOS program ends and the archive begins.
constexpr std::size_t DosArchiveOffset = DosProgramSize;

// The release with a DOS information program that marks its run, in DOSBox.
struct DosMachine : ReleaseDrive {
    std::vector<std::string> Release() { return ReleaseDrive::Release(ReadFile(DosTestProgram("DONEFLAG.COM"))); }
    void PackEntries(const std::vector<std::string>& entries) { Pack(installer, entries, "TESTREL", "", "dos"); }
    void PackRelease() { PackEntries(Release()); }

    RunResult Run(const std::string& keys, const std::string& resident = "") {
        return RunInDosBox({root, "\\WORK", "INSTALL.EXE", keys, resident});
    }
    std::string Archive() const { return ReadFile(installer).substr(DosArchiveOffset); }

    void ExpectReleaseIn(const fs::path& dest) const { ReleaseDrive::ExpectReleaseIn(dest, "MOX-INFO.RAN"); }
};

TEST(DosInstaller, EmptyKeyScriptLeavesAByteExactTempArchiveAndEndsAtTheFirstKeyRead) {
    ExpectEmptyKeyScriptKeepsTheTempArchive<DosMachine>();
}

TEST(DosInstaller, EscAtTheFirstPromptErasesTheTempArchiveAndLeavesAClearedScreen) {
    ExpectEscLeavesAClearedScreen<DosMachine>();
}

TEST(DosInstaller, AnEmptyArchiveEndsAfterTheFirstMessage) {
    ExpectAnEmptyArchiveEndsAfterTheFirstMessage<DosMachine>();
}

// Cut before the archive, the separation reads past the end; cut in the
// archive, the extraction does, also when its last read comes one byte short. The report goes to standard output, at the same
// location run after run.
TEST(DosInstaller, ACutInstallerReportsReadPastEndOnStandardOutputAtAFixedLocation) {
    struct Cut {
        const char* where;
        long keep;  // bytes kept; below 0: counted back from the end
        const char* keys;
    };
    for (const Cut& cut : {Cut{"before the archive", long(DosArchiveOffset) - 100, ""},
                           Cut{"in the archive", -50, "C:\\DEST{Enter}{Enter}{Enter}"},
                           Cut{"by its last byte", -1, "C:\\DEST{Enter}{Enter}{Enter}"}}) {
        DosMachine m;
        m.PackRelease();
        std::string bytes = ReadFile(m.installer);
        std::string kept = bytes.substr(0, std::size_t(cut.keep >= 0 ? cut.keep : long(bytes.size()) + cut.keep));
        WriteFile(m.installer, kept);
        RunResult first = m.Run(cut.keys);
        RunResult second = m.Run(cut.keys);
        EXPECT_TRUE(std::regex_search(first.out, std::regex("^" + DosReport(DosReadPastEnd) + "$")))
            << cut.where << ": " << first.out;
        EXPECT_EQ(first.exitCode, DosReadPastEnd) << cut.where;
        ASSERT_FALSE(first.snapshots.empty()) << cut.where;
        EXPECT_EQ(first.Last().exitCode, DosReadPastEnd) << cut.where;
        EXPECT_EQ(first.out, second.out) << cut.where << ": the location must not change between runs";
        ASSERT_TRUE(fs::exists(m.work / "TEMPINST.MOX")) << cut.where;
        EXPECT_EQ(ReadFile(m.work / "TEMPINST.MOX"), kept.substr(std::min(kept.size(), DosArchiveOffset)))
            << cut.where << ": the archive as far as it goes";
    }
}

// A device error comes as a critical error (int 24h): the call is failed,
// never asked about, and the report numbers it 150 plus the device's code.
TEST(DosInstaller, ADeviceErrorEndsWithTheReportOfItsOwnNumber) {
    struct Fault {
        const char* resident;
        const char* keys;
        DosError number;
    };
    for (const Fault& fault : {
             Fault{"DEVFAULT.COM 3C TEMPINST.MOX 00", "", DosWriteProtected},  // creating the temporary archive
             Fault{"DEVFAULT.COM 39 DOCS 02", "C:\\DEST{Enter}{Enter}", DosDriveNotReady},  // a directory of the release
             Fault{"DEVFAULT.COM 3D INSTALL.EXE 0C", "", DosHardwareFailure},  // opening its own file
         }) {
        DosMachine m;
        m.PackRelease();
        RunResult r = m.Run(fault.keys, fault.resident);
        EXPECT_EQ(r.exitCode, fault.number) << fault.resident << r.out;
        EXPECT_TRUE(std::regex_search(r.out, std::regex("^" + DosReport(fault.number) + "$")))
            << fault.resident << ": " << r.out;
        ASSERT_FALSE(r.snapshots.empty()) << fault.resident;
        EXPECT_EQ(r.Last().exitCode, fault.number) << fault.resident;
    }
}

// A Ctrl-C that DOS finds during a service (int 23h) ends the program with
// 255 at once: no message, and the screen and the temporary archive as they
// stood when the service was asked for.
TEST(DosInstaller, ACtrlCThatDosReportsEndsWith255AndChangesNothing) {
    DosMachine m;
    m.PackRelease();
    RunResult r = m.Run("C:\\DEST{Enter}", "DEVFAULT.COM 4E DEST ^C");
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(r.snapshots.size(), 9u) << "one at each key read, then the end";
    const Snapshot &atEnter = r.snapshots[7], &end = r.snapshots[8];
    EXPECT_EQ(end.exitCode, 255);
    EXPECT_EQ(end.Text(37, 8, 7), "C:\\DEST");
    EXPECT_TRUE(end.screen == atEnter.screen) << "the field as the last key left it, nothing written since";
    EXPECT_EQ(end.cursorStart, 32) << "hidden once the field was left";
    EXPECT_TRUE(fs::exists(m.work / "TEMPINST.MOX"));
    EXPECT_FALSE(fs::exists(m.root / "DEST"));
}

// An Enter or an extended key at the banner: either ends the final wait.
TEST(DosInstaller, AFullRunWithATypedDestinationInstallsTheTreeAndRunsTheInformationProgram) {
    for (const char* keys : {"c:\\dest{Enter}{Enter}{Enter}", "C:\\DEST{Enter}{F1}"}) {
        DosMachine m;
        m.PackRelease();
        RunResult r = m.Run(keys);
        ASSERT_EQ(r.exitCode, 0) << keys << r.out << r.err;
        m.ExpectReleaseIn(m.root / "DEST");
        EXPECT_FALSE(fs::exists(m.work / "TEMPINST.MOX")) << keys;
        ASSERT_FALSE(r.snapshots.empty());
        const Snapshot& end = r.Last();
        EXPECT_EQ(end.exitCode, 0) << "the installer's end, not the information program's";
        EXPECT_EQ(end.Attr(1, 1), 140) << keys;
        EXPECT_EQ(end.Attr(80, 25), 140) << keys;
        EXPECT_EQ(end.cursorStart, 6) << keys;
        EXPECT_EQ(end.cursorEnd, 7) << keys;
        EXPECT_EQ(Lower(end.palette), StandardPalette()) << keys;
    }
}

TEST(DosInstaller, ADestinationThatNamesAPlainFileBringsTheFieldBack) {
    DosMachine m;
    m.PackRelease();
    WriteFile(m.root / "PLAIN", "x");
    RunResult r = m.Run("C:\\PLAIN{Enter}{Esc}");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_GE(r.snapshots.size(), 2u);
    EXPECT_EQ(r.snapshots[r.snapshots.size() - 2].Text(37, 8, 8), "C:\\PLAIN");
    EXPECT_EQ(ReadFile(m.root / "PLAIN"), "x");
    EXPECT_FALSE(fs::exists(m.work / "TEMPINST.MOX"));
}

TEST(DosInstaller, CtrlBreakAtTheFieldEndsWith255AndTheBreakNotice) {
    ExpectCtrlBreakAtTheFieldEndsWith255<DosMachine>();
}

TEST(DosInstaller, EscInOverwriteModeEndsWithABlockCursor) {
    ExpectEscInOverwriteModeLeavesABlockCursor<DosMachine>();
}

TEST(DosInstaller, AMissingParentOrAWildcardBringsTheFieldBackWithTheExpandedPath) {
    DosMachine m;
    m.PackRelease();
    struct { const char* typed; const char* shown; } cases[] = {
        {"new\\sub", "C:\\WORK\\NEW\\SUB"}, {"C:\\WOR*", "C:\\WOR*"}};
    for (auto c : cases) {
        RunResult r = m.Run(std::string(c.typed) + "{Enter}{Esc}");
        EXPECT_EQ(r.exitCode, 0) << c.typed << r.out;
        ASSERT_GE(r.snapshots.size(), 2u);
        EXPECT_EQ(r.snapshots[r.snapshots.size() - 2].Text(37, 8, int(std::strlen(c.shown))), c.shown) << c.typed;
        EXPECT_FALSE(fs::exists(m.work / "NEW")) << c.typed;
    }
}

TEST(DosInstaller, APlainFileWhereADirectoryEntryGoesEndsWithTheReport) {
    DosMachine m;
    m.PackRelease();
    fs::create_directories(m.root / "DEST");
    WriteFile(m.root / "DEST" / "DOCS", "not a directory");
    RunResult r = m.Run("C:\\DEST{Enter}{Enter}{Enter}");
    EXPECT_EQ(r.exitCode, DosPathNotFound) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("^" + DosReport(DosPathNotFound) + "$"))) << r.out;
    EXPECT_TRUE(fs::exists(m.work / "TEMPINST.MOX"));
}

// What the DOS build's snapshot must share with the Linux build's: all but the
// attribute and the retraces, which are not seen from outside a DOS program.
void ExpectSameState(const Snapshot& got, const Snapshot& want, const std::string& which) {
    EXPECT_EQ(got.event, want.event) << which;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            ASSERT_EQ(got.Char(column, row), want.Char(column, row)) << which << " at " << column << "," << row;
            ASSERT_EQ(got.Attr(column, row), want.Attr(column, row)) << which << " at " << column << "," << row;
        }
    EXPECT_EQ(got.cursorColumn, want.cursorColumn) << which;
    EXPECT_EQ(got.cursorRow, want.cursorRow) << which;
    EXPECT_EQ(got.cursorStart, want.cursorStart) << which;
    EXPECT_EQ(got.cursorEnd, want.cursorEnd) << which;
    EXPECT_EQ(Lower(got.palette), Lower(want.palette)) << which;
    EXPECT_EQ(got.exitCode, want.exitCode) << which;
}

struct SameScreensCase {
    const char* name;
    const char* what;
    std::string keys;
    bool ownPicture = false;
    const char* folder = nullptr;  // made at the drive's root on both machines before the run
    const char* neverMade = nullptr;  // left absent from the drive's root by both
};

void PrintTo(const SameScreensCase& c, std::ostream* out) { *out << c.what; }

class SameScreens : public ::testing::TestWithParam<SameScreensCase> {};

// The same installer, packed for each target, shows the same screens at every
// key read, the first prompt and the final key among them, and at the end.
TEST_P(SameScreens, AsTheLinuxBuildAtEveryKeyReadAndAtTheEnd) {
    const SameScreensCase& c = GetParam();
    DosMachine dos;
    std::string picture;
    if (c.ownPicture) {
        picture = (dos.sources / "PICTURE.BIN").string();
        WriteFile(picture, TestPicture());
    }
    auto release = dos.Release();
    Pack(dos.installer, release, "TESTREL", picture, "dos");
    fs::path linuxRoot = MakeTempDir("drive");
    fs::create_directories(linuxRoot / "WORK");
    if (c.folder) {
        fs::create_directory(linuxRoot / c.folder);
        fs::create_directory(dos.root / c.folder);
    }
    fs::path linuxInstaller = linuxRoot / "WORK" / "INSTALL.EXE";
    Pack(linuxInstaller, release, "TESTREL", picture);
    RunResult onLinux = RunInstaller({linuxInstaller, linuxRoot / "WORK", c.keys, "", linuxRoot});
    RunResult onDos = dos.Run(c.keys);
    if (c.neverMade) {
        EXPECT_FALSE(fs::exists(linuxRoot / c.neverMade));
        EXPECT_FALSE(fs::exists(dos.root / c.neverMade));
    }
    fs::remove_all(linuxRoot);
    ASSERT_EQ(onDos.exitCode, 0) << onDos.out << onDos.err;
    ASSERT_EQ(onLinux.exitCode, 0) << onLinux.out << onLinux.err;
    EXPECT_EQ(onDos.out, onLinux.out);

    // The field takes an extended key's two codes in two reads, each with a
    // snapshot of the same screen on the Linux build; the BIOS hands the key
    // over in one. (The banner reads one code only: the cases end it with Enter.)
    std::vector<std::uint16_t> words = KeyWords(c.keys);
    ASSERT_EQ(onDos.snapshots.size(), words.size() + 1) << "a snapshot per key and one at the end";
    std::size_t linuxShot = 0;
    for (std::size_t i = 0; i < onDos.snapshots.size(); ++i) {
        int reads = i < words.size() && (words[i] & 0xFF) == 0 ? 2 : 1;
        for (int read = 0; read < reads; ++read, ++linuxShot) {
            ASSERT_LT(linuxShot, onLinux.snapshots.size());
            ExpectSameState(onDos.snapshots[i], onLinux.snapshots[linuxShot], "snapshot " + std::to_string(i + 1));
        }
    }
    EXPECT_EQ(linuxShot, onLinux.snapshots.size());
}

// A destination typed as 38 letters below a folder that is not there comes
// back as a text of 50, longer than the field: it runs on past column 80,
// where the cursor is refused a place.
const std::string longBack = "new\\" + std::string(38, 'a') + "{Enter}";
std::string RightTimes(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += "{Right}";
    return keys;
}

const SameScreensCase sameScreensCases[] = {
    {"FullInstall", "a full install", "c:\\dest{Enter}{Enter}{Enter}"},
    {"FullInstallUnderOwnPicture", "a full install under a picture of the release maker's", "c:\\dest{Enter}{Enter}{Enter}", true},
    {"EditingKeysThenEsc", "the field's editing keys, then Esc", "abc{Left}{Left}{Del}{Home}{Ins}x{End}{Bksp}{Right}{Up}{Esc}"},
    {"FullInstallIntoTheRoot", "a full install into the drive's root", "c:\\{Enter}{Enter}{Enter}"},
    {"DriveNotThere", "a drive that is not there", "Q:\\{Enter}{Esc}"},
    {"TwoBackslashesFolderThere", "a destination that ends in two backslashes, its folder there", "c:\\games\\\\{Enter}{Esc}", false, "GAMES"},
    {"TwoBackslashesFolderNotThere", "a destination that ends in two backslashes, its folder not there", "c:\\games\\\\{Enter}{Esc}", false,
     nullptr, "GAMES"},
    {"LongTextLeftHomeEndBackspace", "a text longer than the field: Left, Home, End, Backspace", longBack + "{Left}{Home}{End}{Bksp}{Esc}"},
    {"LongTextBackspaceThenDel", "a text longer than the field: Backspace at its end, Del at its start", longBack + "{Bksp}{Home}{Del}{Esc}"},
    {"LongTextDelAtWidthPlusOne", "a text longer than the field: Del at the field's width + 1", longBack + "{Home}" + RightTimes(43) + "{Del}{Esc}"},
};
INSTANTIATE_TEST_SUITE_P(Runs, SameScreens, ::testing::ValuesIn(sameScreensCases),
                         [](const testing::TestParamInfo<SameScreensCase>& info) { return std::string(info.param.name); });

}  // namespace
