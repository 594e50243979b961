// Installers run where users really put them: from a folder on no drive,
// from folders whose names DOS would never make, into destinations beyond
// ASCII, and while another program swaps folders for links under them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "support/installer_run.h"
#include "platform/dos/errors.h"
#include "screen/layout.h"
#include "support/print.h"
#include "support/report.h"

namespace {

// A C: drive at root with a start folder WORK, and a release of eight entries:
// three files, SUB/ with four more.
struct Place {
    fs::path root = MakeTempDir("place");
    fs::path sources = MakeTempDir("place-src");
    Place() { fs::create_directories(root / "WORK"); }
    ~Place() {
        fs::remove_all(root);
        fs::remove_all(sources);
    }
    void PackInto(const fs::path& installer, size_t size = 100) {
        std::vector<std::string> entries;
        for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "SUB/", "D.DAT", "E.DAT", "F.DAT", "G.DAT"}) {
            std::string entry = name;
            if (entry.back() == '/') {
                entries.push_back(entry);
                continue;
            }
            WriteFile(sources / name, PatternBytes(size, unsigned(entry[0])));
            entries.push_back(entry + "=" + (sources / name).string());
        }
        fs::create_directories(installer.parent_path());
        Pack(installer, entries);
    }
    void ExpectInstalledIn(const fs::path& dest, size_t size = 100) const {
        for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "SUB/D.DAT", "SUB/E.DAT", "SUB/F.DAT", "SUB/G.DAT"})
            EXPECT_EQ(ReadFile(dest / name), PatternBytes(size, unsigned(fs::path(name).filename().string()[0])))
                << name;
    }
};

TEST(Places, AnInstallerOnNoDriveRunsFromItsOwnReadOnlyLetter) {
    Place p;
    fs::path downloads = MakeTempDir("downloads");
    fs::path installer = downloads / "SETUP.EXE";
    p.PackInto(installer);
    RunResult r = RunInstaller({installer, p.root / "WORK", "C:\\DEST{Enter}{Enter}{Enter}", "", p.root});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    p.ExpectInstalledIn(p.root / "DEST");
    EXPECT_FALSE(fs::exists(p.root / "WORK/TEMPINST.MOX"));
    EXPECT_EQ(fs::directory_iterator(downloads)->path().filename(), "SETUP.EXE") << "the installer wrote beside itself";
    fs::remove_all(downloads);
}

TEST(Places, AnOwnPathPastTheLimitIsOneLineAndExit1) {
    Place p;
    fs::path installer = p.root / std::string(130, 'a') / std::string(130, 'b') / "SETUP.EXE";
    p.PackInto(installer);
    RunResult r = RunInstaller({installer, p.root / "WORK", "{Enter}", "", p.root});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "the installer's own file has a DOS path longer than 255 characters\n");
    EXPECT_FALSE(fs::exists(p.root / "WORK/TEMPINST.MOX"));
}

// DOS reads "\\" as a separator: the installer's own folder named with one
// is mounted as a folder on no drive is, and installs.
TEST(Places, AnOwnFolderNamedWithABackslashIsMountedAndInstalls) {
    Place p;
    fs::path installer = p.root / "from a\\b" / "SETUP.EXE";
    p.PackInto(installer);
    RunResult r = RunInstaller({installer, p.root / "WORK", "C:\\DEST{Enter}{Enter}{Enter}", "", p.root});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    p.ExpectInstalledIn(p.root / "DEST");
    EXPECT_FALSE(fs::exists(p.root / "WORK/TEMPINST.MOX"));
}

struct BackslashCase {
    const char* name;
    const char* start;      // the start folder below the drive
    const char* installer;  // the installer's file below the drive
    const char* what;       // the line's subject
    const char* named;      // the host path the line names, below the drive
};
void PrintTo(const BackslashCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("start", c.start), Field("installer", c.installer));
}

class BackslashNames : public testing::TestWithParam<BackslashCase> {};

// A start folder, or an own file's name, that DOS cannot name: one line that
// names it and says why, exit code 1, and nothing written.
TEST_P(BackslashNames, AreRefusedInOneLine) {
    const BackslashCase& c = GetParam();
    Place p;
    fs::create_directories(p.root / c.start);
    p.PackInto(p.root / c.installer);
    RunResult r = RunInstaller({p.root / c.installer, p.root / c.start, "C:\\DEST{Enter}{Enter}{Enter}", "", p.root});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(r.err, std::string(c.what) + " has \\ in a name, which DOS takes for a separator: " +
                         (fs::canonical(p.root) / c.named).string() + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(p.root / c.start / "TEMPINST.MOX"));
    EXPECT_FALSE(fs::exists(p.root / "DEST"));
}

INSTANTIATE_TEST_SUITE_P(Places, BackslashNames,
                         testing::Values(BackslashCase{"StartFolder", "a\\b", "WORK/SETUP.EXE",
                                                       "the current directory", "a\\b"},
                                         BackslashCase{"OwnFileName", "WORK", "WORK/SET\\UP.EXE",
                                                       "the installer's own file", "WORK/SET\\UP.EXE"}),
                         [](const testing::TestParamInfo<BackslashCase>& info) { return std::string(info.param.name); });

struct FolderCase {
    const char* name;
    std::string folder;
};
void PrintTo(const FolderCase& c, std::ostream* os) { PrintRow(os, c.name, Field("folder", c.folder)); }

class FolderNames : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderNames, AreNoHindranceToTheStartOrTheOwnFile) {
    Place p;
    fs::path start = p.root / GetParam().folder;
    fs::path installer = p.root / ("from " + GetParam().folder) / "SETUP.EXE";
    fs::create_directories(start);
    p.PackInto(installer);
    RunResult r = RunInstaller({installer, start, "C:\\DEST{Enter}{Enter}{Enter}", "", p.root});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    p.ExpectInstalledIn(p.root / "DEST");
    EXPECT_FALSE(fs::exists(start / "TEMPINST.MOX"));
}

INSTANTIATE_TEST_SUITE_P(Places, FolderNames,
                         testing::Values(FolderCase{"Plus", "c++"}, FolderCase{"Brackets", "[2026] build"},
                                         FolderCase{"CommaEqualsSemicolon", "a,b=c;d"},
                                         FolderCase{"Utf8", "\xc3\x9c" "bersetzung"}),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

struct DestinationCase {
    const char* name;
    bool existsBefore;
};
void PrintTo(const DestinationCase& c, std::ostream* os) { PrintRow(os, c.name, Field("exists before", c.existsBefore)); }

class Utf8Destination : public testing::TestWithParam<DestinationCase> {};

// Typed in code page 437, made and found as UTF-8 on the host: one folder.
TEST_P(Utf8Destination, IsOneFolderSpelledInUtf8) {
    Place p;
    fs::path installer = p.root / "WORK/SETUP.EXE";
    p.PackInto(installer);
    fs::path dest = p.root / "\xc3\x9c" "BER";
    if (GetParam().existsBefore) fs::create_directories(dest);
    RunResult r = RunInstaller({installer, p.root / "WORK", "C:\\\xc3\x9c" "BER{Enter}{Enter}{Enter}", "", p.root});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    p.ExpectInstalledIn(dest);
    int folders = 0;
    for (auto& entry : fs::directory_iterator(p.root)) folders += entry.path().filename() != "WORK";
    EXPECT_EQ(folders, 1);
}

INSTANTIATE_TEST_SUITE_P(Places, Utf8Destination,
                         testing::Values(DestinationCase{"Made", false}, DestinationCase{"Existing", true}),
                         [](const testing::TestParamInfo<DestinationCase>& info) {
                             return std::string(info.param.name);
                         });

// A folder of the destination swapped again and again with a link to a folder
// outside the drive while the installer unpacks into it: whatever the run
// ends with, nothing lands outside.
TEST(Places, FoldersSwappedForLinksNeverLeadOutOfTheDrive) {
    Place p;
    fs::path installer = p.root / "WORK/SETUP.EXE";
    p.PackInto(installer, 200000);
    fs::path outside = MakeTempDir("outside");
    int ended[2] = {0, 0};  // runs that ended normally, with a report
    for (int run = 0; run < 30; ++run) {
        fs::remove_all(p.root / "DEST");
        fs::create_directories(p.root / "DEST/SUB");
        fs::create_directories(outside / "SUB");
        fs::remove(p.root / "SWAP");
        fs::create_directory_symlink(outside, p.root / "SWAP");
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            std::string a = (p.root / "DEST").string(), b = (p.root / "SWAP").string();
            while (!done) renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
        });
        RunResult r = RunInstaller({installer, p.root / "WORK", "C:\\DEST{Enter}{Enter}{Enter}", "", p.root});
        done = true;
        swapper.join();
        ++ended[r.exitCode != 0];
        for (auto& entry : fs::recursive_directory_iterator(outside))
            ASSERT_TRUE(entry.is_directory()) << "run " << run << " wrote " << entry.path() << ", exit " << r.exitCode;
        // Put back what the run may have left swapped.
        if (fs::is_symlink(p.root / "DEST")) renameat2(AT_FDCWD, (p.root / "DEST").c_str(), AT_FDCWD,
                                                       (p.root / "SWAP").c_str(), RENAME_EXCHANGE);
    }
    fs::remove_all(outside);
    // The swapping has to hit the runs for the test to mean anything.
    EXPECT_GT(ended[1], 0) << "no run was disturbed by the swapping";
}

}  // namespace

namespace {

// Only a directory that must be made brings the field back; an existing one
// on a write-protected drive ends with the report at the first entry.
TEST(Places, AnExistingDestinationOnAWriteProtectedDriveEndsWith150) {
    Place p;
    fs::path installer = p.root / "WORK/SETUP.EXE";
    p.PackInto(installer);
    fs::path media = MakeTempDir("media");
    fs::create_directories(media / "DEST");
    RunResult r = RunInstaller({installer, p.root / "WORK", "E:\\DEST{Enter}{Enter}{Enter}",
                                "C=" + p.root.string() + ",E=" + media.string() + ":ro", {}});
    EXPECT_EQ(r.exitCode, DosWriteProtected) << r.out << r.err;
    EXPECT_NE(r.out.find(ReportStart(DosWriteProtected)), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(media / "DEST"));
    EXPECT_TRUE(fs::exists(p.root / "WORK/TEMPINST.MOX"));
    fs::remove_all(media);
}

}  // namespace

namespace {

struct RefusedCase {
    const char* name;
    const char* typed;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name << " " << c.typed; }

class RefusedDestination : public testing::TestWithParam<RefusedCase> {};

// DOS makes no name with these characters, so a destination that must be
// made with one brings the field back, even beside a host folder that has it.
TEST_P(RefusedDestination, BringsTheFieldBack) {
    Place p;
    fs::path installer = p.root / "WORK/SETUP.EXE";
    p.PackInto(installer);
    fs::create_directories(p.root / "c++");
    std::string typed = GetParam().typed;
    RunResult r = RunInstaller({installer, p.root / "WORK", typed + "{Enter}{Esc}", "", p.root});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_GE(r.snapshots.size(), 2u);
    EXPECT_EQ(r.snapshots[r.snapshots.size() - 2].Text(FieldColumn, FieldRow, int(typed.size())), typed);
    int entries = 0;
    for (auto& entry : fs::directory_iterator(p.root)) entries += entry.path().filename() != "WORK";
    EXPECT_EQ(entries, 1) << "only c++ should be there";
}

const RefusedCase refusedCases[] = {
    {"Plus", "C:\\A+B"},
    {"Brackets", "C:\\[2026]"},
    {"CommaEqualsSemicolon", "C:\\A,B=C;D"},
    {"BarBelowAHostFolderWithPluses", "C:\\C++\\X|Y"},
};

INSTANTIATE_TEST_SUITE_P(Places, RefusedDestination, testing::ValuesIn(refusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
