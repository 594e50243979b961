// Whole runs of packed installers in the headless console.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <map>
#include <regex>

#include "support/installer_run.h"
#include "format/package_block.h"
#include "platform/dos/errors.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "screen/layout.h"
#include "release_drive.h"
#include "shared_runs.h"
#include "support/report.h"
#include "support/target.h"

namespace {

constexpr char InfoProgram[] = "#!/bin/sh\necho ran >\"$0.ran\"\n";

// The release with an information program for the host, on the headless console.
struct Machine : ReleaseDrive {
    void PackEntries(const std::vector<std::string>& entries, const std::string& screen = "") {
        Pack(installer, entries, "TESTREL", screen);
    }
    void PackRelease(const std::string& screen = "") { PackEntries(Release(InfoProgram), screen); }

    RunResult Run(const std::string& keys, const std::string& drives = "") {
        return RunInstaller({installer, work, keys, drives, root});
    }

    // The archive as the installer carries it.
    std::string Archive() const { return ReadFile(installer).substr(ArchiveOffset); }

    void ExpectReleaseIn(const fs::path& dest) const { ReleaseDrive::ExpectReleaseIn(dest, "MOX-INFO.EXE.ran"); }
};

TEST(Installer, EmptyKeyScriptLeavesAByteExactTempArchiveAndEndsAtTheFirstKeyRead) {
    ExpectEmptyKeyScriptKeepsTheTempArchive<Machine>();
}

// The fades have run their course: 256 retraces.
TEST(Installer, EscAtTheFirstPromptErasesTheTempArchiveAndLeavesAClearedScreen) {
    RunResult r = ExpectEscLeavesAClearedScreen<Machine>();
    ASSERT_FALSE(r.snapshots.empty());
    EXPECT_EQ(r.Last().retraces, 256);
}

TEST(Installer, EscInOverwriteModeEndsWithABlockCursor) { ExpectEscInOverwriteModeLeavesABlockCursor<Machine>(); }

TEST(Installer, AnEmptyArchiveEndsAfterTheFirstMessage) { ExpectAnEmptyArchiveEndsAfterTheFirstMessage<Machine>(); }

// Used-up keys name MOX_KEYS and the screen they ran out at: the number of
// the last snapshot, which shows that screen, here the banner's; the same
// number without snapshots.
TEST(Installer, UsedUpKeysNameMoxKeysAndTheScreenTheyRanOutAt) {
    Machine m;
    m.PackRelease();
    RunResult r = m.Run("C:\\DEST{Enter}");
    EXPECT_EQ(r.exitCode, 254);
    ASSERT_GE(r.snapshots.size(), 2u);
    char line[64];
    std::snprintf(line, sizeof line, "MOX_KEYS ran out of keys at screen %04zu\n", r.snapshots.size());
    EXPECT_EQ(r.err, line);
    std::string screen;
    for (int row = 1; row <= ScreenRows; ++row) screen += r.Last().Text(1, row, ScreenColumns);
    EXPECT_NE(screen.find("TESTREL"), std::string::npos) << "the last snapshot does not show the banner";

    ChildOptions options;
    options.environment = BaseEnvironment();
    options.environment->insert(options.environment->end(),
                                {"MOX_CONSOLE=headless", "MOX_KEYS=C:\\DEST{Enter}", "MOX_DRIVES=C=" + m.root.string()});
    options.dir = m.work;
    options.newSession = true;
    fs::remove_all(m.root / "DEST");
    // Through the target's runner, as every run of an installer goes.
    std::vector<std::string> argv = CurrentTarget().runner;
    argv.push_back(m.installer.string());
    ChildResult unrecorded = RunProgram(argv, options);
    EXPECT_EQ(unrecorded.exitCode, 254);
    EXPECT_EQ(unrecorded.err, line);
}

TEST(Installer, AShortInstallerEndsWithReadPastEndAtAFixedLocation) {
    Machine m;
    m.PackRelease();
    std::string bytes = ReadFile(m.installer);
    // Cut where the program ends: the whole program, and none of the archive.
    WriteFile(m.installer, bytes.substr(0, fs::file_size(CurrentTarget().stub)));
    chmod(m.installer.c_str(), 0755);
    RunResult first = m.Run("");
    RunResult second = m.Run("");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(first.out, match, std::regex(ReportPattern(DosReadPastEnd)))) << first.out;
    EXPECT_EQ(first.exitCode, DosReadPastEnd);
    EXPECT_EQ(first.out, second.out) << "the location must not change between runs";
    EXPECT_EQ(fs::file_size(m.work / "TEMPINST.MOX"), 0u);
}

TEST(Installer, RunsFromAWriteProtectedDrive) {
    Machine m;
    fs::path media = MakeTempDir("media");
    m.installer = media / "INSTALL.EXE";
    m.PackRelease();
    chmod(m.installer.c_str(), 0555);
    RunResult r = RunInstaller({m.installer, m.work, "{Esc}", "C=" + m.root.string() + ",D=" + media.string() + ":ro", {}});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    fs::remove_all(media);
}

TEST(Installer, AFullRunWritesEveryEntryWhereTheManifestPutsIt) {
    Machine m;
    m.PackRelease();
    RunResult r = m.Run("c:\\dest{Enter}{Enter}{Enter}");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    m.ExpectReleaseIn(m.root / "DEST");
    EXPECT_FALSE(fs::exists(m.work / "TEMPINST.MOX"));
    // The final snapshot: the screen cleared in blinking light red on black.
    const Snapshot& end = r.Last();
    EXPECT_EQ(end.Attr(1, 1), 140);
    EXPECT_EQ(end.Attr(ScreenColumns, ScreenRows), 140);
    EXPECT_EQ(end.cursorColumn, 1);
    EXPECT_EQ(end.cursorRow, 1);
    EXPECT_EQ(end.cursorStart, 6);
    EXPECT_EQ(end.cursorEnd, 7);
    EXPECT_EQ(end.retraces, 256);
    EXPECT_EQ(Lower(end.palette), StandardPalette());

    // Installing again over the same tree gives the same tree, and runs the
    // information program again: its first run's marker goes first.
    auto tree = Listing(m.root / "DEST");
    fs::remove(m.root / "DEST" / "DOCS" / "MOX-INFO.EXE.ran");
    RunResult again = m.Run("C:\\DEST{Enter}{Enter}{Enter}");
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(Listing(m.root / "DEST"), tree);
    m.ExpectReleaseIn(m.root / "DEST");
}

TEST(Installer, EnterOnAnEmptyFieldInstallsIntoTheStartDirectory) {
    Machine m;
    m.PackRelease();
    RunResult r = m.Run("{Enter}{Enter}{Enter}");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    m.ExpectReleaseIn(m.work);
    EXPECT_FALSE(fs::exists(m.work / "TEMPINST.MOX"));
}

// The drive's root, not the drive's current directory, which is the start folder.
TEST(Installer, ADriveRootTypedAtTheFieldInstallsIntoTheRoot) {
    Machine m;
    m.PackRelease();
    RunResult r = m.Run("C:\\{Enter}{Enter}{Enter}");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    m.ExpectReleaseIn(m.root);
    EXPECT_FALSE(fs::exists(m.work / "DOCS"));
}

TEST(Installer, ADestinationOnAnotherDriveInstallsThere) {
    Machine m;
    m.PackRelease();
    fs::path other = MakeTempDir("d");
    RunResult r = RunInstaller({m.installer, m.work, "d:\\games{Enter}{Enter}{Enter}",
                                "C=" + m.root.string() + ",D=" + other.string(), {}});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    m.ExpectReleaseIn(other / "GAMES");
    EXPECT_FALSE(fs::exists(m.work / "TEMPINST.MOX"));
    fs::remove_all(other);
}

TEST(Installer, AnArchiveShorterThanTheManifestEndsWithReadPastEnd) {
    Machine m;
    m.PackRelease();
    std::string bytes = ReadFile(m.installer);
    WriteFile(m.installer, bytes.substr(0, bytes.size() - 50));
    RunResult r = m.Run("C:\\DEST{Enter}{Enter}{Enter}");
    EXPECT_EQ(r.exitCode, DosReadPastEnd);
    EXPECT_TRUE(std::regex_search(r.out, std::regex("^" + ReportPattern(DosReadPastEnd) + "$"))) << r.out;
    EXPECT_TRUE(fs::exists(m.work / "TEMPINST.MOX"));
}

TEST(Installer, APlainFileWhereADirectoryEntryGoesEndsWithTheReport) {
    Machine m;
    m.PackRelease();
    fs::create_directories(m.root / "DEST");
    WriteFile(m.root / "DEST" / "DOCS", "not a directory");
    RunResult r = m.Run("C:\\DEST{Enter}{Enter}{Enter}");
    EXPECT_EQ(r.exitCode, DosPathNotFound);
    EXPECT_TRUE(std::regex_search(r.out, std::regex("^" + ReportStart(DosPathNotFound)))) << r.out;
    EXPECT_TRUE(fs::exists(m.work / "TEMPINST.MOX"));
}

TEST(Installer, ADestinationThatNamesAPlainFileOrAWildcardBringsTheFieldBack) {
    Machine m;
    m.PackRelease();
    WriteFile(m.root / "PLAIN", "x");
    // Each refused destination shows the field again; Esc then ends cleanly.
    for (std::string typed : {"C:\\PLAIN", "C:\\WOR*"}) {
        RunResult r = m.Run(typed + "{Enter}{Esc}");
        EXPECT_EQ(r.exitCode, 0) << typed << r.out;
        ASSERT_GE(r.snapshots.size(), 2u);
        const Snapshot& again = r.snapshots[r.snapshots.size() - 2];
        EXPECT_EQ(again.Text(FieldColumn, FieldRow, int(typed.size())), typed)
            << "the expanded path is shown for correction";
        EXPECT_FALSE(fs::exists(m.work / "TEMPINST.MOX"));
    }
}

TEST(Installer, AMissingParentBringsTheFieldBackWithTheExpandedPath) {
    Machine m;
    m.PackRelease();
    RunResult r = m.Run("new\\sub{Enter}{Esc}");
    EXPECT_EQ(r.exitCode, 0);
    const Snapshot& again = r.snapshots[r.snapshots.size() - 2];
    EXPECT_EQ(again.Text(FieldColumn, FieldRow, 16), "C:\\WORK\\NEW\\SUB" + std::string(1, FieldFill));
    EXPECT_FALSE(fs::exists(m.root / "WORK" / "NEW"));
}

TEST(Installer, AWriteProtectedDestinationBringsTheFieldBack) {
    Machine m;
    m.PackRelease();
    fs::path media = MakeTempDir("ro");
    RunResult r = RunInstaller({m.installer, m.work, "E:\\NEW{Enter}{Esc}",
                                "C=" + m.root.string() + ",E=" + media.string() + ":ro", {}});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(fs::is_empty(media));
    EXPECT_EQ(r.snapshots[r.snapshots.size() - 2].Text(FieldColumn, FieldRow, 6), "E:\\NEW");
    fs::remove_all(media);
}

TEST(Installer, CtrlBreakAtTheFieldEndsWith255AndTheBreakNotice) { ExpectCtrlBreakAtTheFieldEndsWith255<Machine>(); }

TEST(Installer, AnExtendedKeyAtTheBannerEndsTheFinalWaitAtOnce) {
    Machine m;
    m.PackRelease();
    RunResult r = m.Run("C:\\DEST{Enter}{F1}");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    m.ExpectReleaseIn(m.root / "DEST");
}

}  // namespace
