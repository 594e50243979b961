// What an end user meets when the machine gets in the way: full and
// write-protected disks, drives that are not ready, a temporary archive that
// cannot be replaced.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>

#include "support/installer_run.h"
#include "format/package_block.h"
#include "platform/dos/errors.h"
#include "screen/layout.h"
#include "support/report.h"
#include "support/target.h"

namespace {

// A tiny file system, so that a disk fills up; needs root.
struct SmallDisk {
    fs::path dir = MakeTempDir("small");
    bool mounted = false;
    explicit SmallDisk(const char* size) {
        mounted = geteuid() == 0 && mount("tmpfs", dir.c_str(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk() {
        if (mounted) umount(dir.c_str());
        fs::remove_all(dir);
    }
};

// The source line of a report's location, as addr2line finds it in the
// unstripped stub ("package/separate.cpp:31"); the call lies just before its
// return address, and the location counts from the stub's link address.
std::string ReportedLine(const std::string& out) {
    std::smatch parts;
    if (!std::regex_search(out, parts, std::regex("at ([0-9A-F]{4}):([0-9A-F]{4})\\.")))
        return "no report in: " + out;
    unsigned long location = std::stoul(parts[1], nullptr, 16) << 16 | std::stoul(parts[2], nullptr, 16);
    std::string command = "addr2line -e " + CurrentTarget().program.string() + " 0x" +
                          [](unsigned long at) {
                              char hex[32];
                              std::snprintf(hex, sizeof hex, "%lx", at);
                              return std::string(hex);
                          }(MOX_STUB_BASE + location - 1);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char line[512] = "";
    if (!pipe || !fgets(line, sizeof line, pipe.get())) return "addr2line failed";
    std::string where = line;
    where = where.substr(0, where.find_first_of(" \n"));
    size_t source = where.rfind(std::string(MOX_SOURCE_DIR) + "/", 0) == 0 ? std::strlen(MOX_SOURCE_DIR) + 1 : 0;
    return where.substr(source);
}

// Where in a source file the one line that holds text stands, as addr2line
// names it.
std::string LineOf(const std::string& file, const std::string& text) {
    std::ifstream in(std::string(MOX_SOURCE_DIR) + "/" + file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (line.find(text) != std::string::npos) return file + ":" + std::to_string(number);
    return file + ": no line holds " + text;
}

struct Faults : ::testing::Test {
    fs::path root = MakeTempDir("faults");
    fs::path work = root / "WORK";
    fs::path installer = root / "INSTALL.EXE";
    void SetUp() override {
        fs::create_directories(work);
        std::vector<std::string> entries;
        const char* names[] = {"A.DAT", "B.DAT", "C.DAT", "DOCS/", "D.DAT", "E.DAT", "F.DAT", "MOX-INFO.EXE"};
        for (const char* name : names) {
            std::string n = name;
            if (n.back() == '/') {
                entries.push_back(n);
                continue;
            }
            WriteFile(root / ("src-" + n), PatternBytes(60000, unsigned(n[0])));
            entries.push_back(n + "=" + (root / ("src-" + n)).string());
        }
        Pack(installer, entries);
    }
    void TearDown() override { fs::remove_all(root); }
    static bool IsReport(const RunResult& r, DosError error) {
        return std::regex_search(r.out, std::regex("^" + ReportStart(error))) && r.exitCode == error;
    }
};

TEST_F(Faults, AFullDiskDuringTheSeparationEndsWithDiskFull) {
    SmallDisk disk("size=64k");
    if (!disk.mounted) GTEST_SKIP() << "needs root to mount a small file system";
    RunResult r = RunInstaller({installer, disk.dir, "", "C=" + root.string() + ",D=" + disk.dir.string(), {}});
    EXPECT_TRUE(IsReport(r, DosDiskWriteShort)) << r.out;
    // At the write that filled the disk, not later at a close.
    EXPECT_EQ(ReportedLine(r.out), LineOf("package/separate.cpp", "Check(FileWrite(temp, buffer, block));"));
    EXPECT_TRUE(fs::exists(disk.dir / "TEMPINST.MOX")) << "nothing is cleaned up";
}

TEST_F(Faults, AFullDiskDuringTheExtractionEndsWithDiskFullAndKeepsWhatWasWritten) {
    SmallDisk disk("size=128k");
    if (!disk.mounted) GTEST_SKIP() << "needs root to mount a small file system";
    RunResult r = RunInstaller(
        {installer, work, "D:\\{Enter}{Enter}{Enter}", "C=" + root.string() + ",D=" + disk.dir.string(), {}});
    EXPECT_TRUE(IsReport(r, DosDiskWriteShort)) << r.out;
    EXPECT_EQ(ReportedLine(r.out), LineOf("package/extract.cpp", "Check(FileWrite(output, buffer, block));"));
    EXPECT_TRUE(fs::exists(work / "TEMPINST.MOX"));
    EXPECT_EQ(ReadFile(disk.dir / "A.DAT"), ReadFile(root / "src-A.DAT"));
}

TEST_F(Faults, ANotReadyOrWriteProtectedDestinationBringsTheFieldBack) {
    fs::path media = MakeTempDir("media");
    for (std::string drives : {",N=" + (root / "MISSING").string(), ",N=" + media.string() + ":ro"}) {
        RunResult r = RunInstaller({installer, work, "N:\\GAME{Enter}{Esc}", "C=" + root.string() + drives, {}});
        EXPECT_EQ(r.exitCode, 0) << drives << r.out;
        EXPECT_EQ(r.snapshots.at(r.snapshots.size() - 2).Text(FieldColumn, FieldRow, 7), "N:\\GAME") << drives;
        EXPECT_FALSE(fs::exists(work / "TEMPINST.MOX"));
    }
    EXPECT_TRUE(fs::is_empty(media));
    fs::remove_all(media);
}

TEST_F(Faults, AStartDirectoryOnAWriteProtectedDriveEndsWithWriteProtected) {
    RunResult r = RunInstaller({installer, work, "", "C=" + root.string() + ":ro", {}});
    EXPECT_TRUE(IsReport(r, DosWriteProtected)) << r.out;
    EXPECT_FALSE(fs::exists(work / "TEMPINST.MOX"));
}

// A release whose first entry, BIG.DAT, is large enough that the extraction
// is still writing it when something comes from outside; packed into root.
fs::path PackBigFirstEntry(const fs::path& root) {
    WriteFile(root / "big", PatternBytes(96u << 20, 5));
    WriteFile(root / "small", "x");
    std::vector<std::string> entries = {"BIG.DAT=" + (root / "big").string()};
    for (const char* name : {"B", "C", "DOCS/", "D", "E", "F", "MOX-INFO.EXE"})
        entries.push_back(std::string(name).back() == '/' ? std::string(name)
                                                          : std::string(name) + "=" + (root / "small").string());
    Pack(root / "INSTALL.EXE", entries);
    return root / "INSTALL.EXE";
}

// Whether the installer has begun to write BIG.DAT into DEST.
bool WritingBigEntry(const fs::path& root) {
    std::error_code error;
    return fs::file_size(root / "DEST" / "BIG.DAT", error) > 0 && !error;
}

// Whether the file takes no more of the disk than its bytes need: the room
// the installer reserved for its writes (a mebibyte at a time) was given back.
// A few blocks beyond the bytes are the file system's own: ext4 counts the
// blocks of a file's extent tree once it has more than four extents.
bool NoRoomBeyond(const fs::path& file) {
    constexpr long FileSystemBlocks = 64 * 1024;
    struct stat info = {};
    return stat(file.c_str(), &info) == 0 &&
           info.st_blocks * 512 <= (info.st_size + 4095) / 4096 * 4096 + FileSystemBlocks;
}

// An install from root/WORK into DEST that gets signal once it writes BIG.DAT.
RunResult SignalledWhileWritingTheBigEntry(const fs::path& root, int signal) {
    fs::create_directories(root / "WORK");
    fs::path installer = PackBigFirstEntry(root);
    return RunInstaller({installer, root / "WORK", "C:\\DEST{Enter}{Enter}", "", root, [&](int pid) {
                             if (!WritingBigEntry(root)) return false;
                             kill(pid, signal);
                             return true;
                         }});
}

TEST(BreakDuringExtraction, EndsWith255AndKeepsWhatWasWritten) {
    fs::path root = MakeTempDir("break");
    fs::path work = root / "WORK";
    RunResult r = SignalledWhileWritingTheBigEntry(root, SIGINT);
    EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
    EXPECT_NE(r.out.find("^C"), std::string::npos);
    EXPECT_TRUE(fs::exists(work / "TEMPINST.MOX")) << "nothing is cleaned up";
    EXPECT_TRUE(fs::exists(root / "DEST" / "BIG.DAT")) << "what was written stays";
    std::string written = ReadFile(root / "DEST" / "BIG.DAT");
    EXPECT_EQ(ReadFile(root / "big").compare(0, written.size(), written), 0);
    EXPECT_TRUE(NoRoomBeyond(root / "DEST" / "BIG.DAT"));
    EXPECT_FALSE(fs::exists(root / "DEST" / "DOCS")) << "the extraction stopped at the first entry";
    fs::remove_all(root);
}

// An ending signal from outside ends the installer by that signal, with what
// it wrote on the disk and no room reserved beyond it.
TEST(SignalDuringExtraction, EndsByItAndLeavesWhatWasWrittenAndNoRoom) {
    for (int signal : {SIGTERM, SIGHUP}) {
        fs::path root = MakeTempDir("signal");
        RunResult r = SignalledWhileWritingTheBigEntry(root, signal);
        EXPECT_EQ(r.exitCode, 128 + signal) << r.out << r.err;
        std::string written = ReadFile(root / "DEST" / "BIG.DAT"), source = ReadFile(root / "big");
        EXPECT_GT(written.size(), 0u) << signal;
        EXPECT_TRUE(source.compare(0, written.size(), written) == 0) << signal;
        EXPECT_TRUE(NoRoomBeyond(root / "DEST" / "BIG.DAT")) << signal;
        fs::remove_all(root);
    }
}

// A file size limit (RLIMIT_FSIZE) gives the short write of a full disk without
// a file system of its own, so these run for every user.
TEST_F(Faults, AFileSizeLimitDuringTheSeparationEndsWithDiskFull) {
    RunResult r = RunInstaller({installer, work, "", "", root, {}, rlim_t(64) << 10});
    EXPECT_TRUE(IsReport(r, DosDiskWriteShort)) << r.out;
    EXPECT_TRUE(fs::exists(work / "TEMPINST.MOX")) << "nothing is cleaned up";
    EXPECT_LE(fs::file_size(work / "TEMPINST.MOX"), 64u << 10);
}

// The limit comes down while the first entry is written, after the
// separation has written the whole temporary archive.
TEST_F(Faults, AFileSizeLimitDuringTheExtractionEndsWithDiskFullAndKeepsWhatWasWritten) {
    fs::path big = root / "BIG";
    fs::create_directories(big / "WORK");
    fs::path bigInstaller = PackBigFirstEntry(big);
    rlim_t archiveSize = fs::file_size(bigInstaller) - ArchiveOffset;
    RunResult r = RunInstaller({bigInstaller, big / "WORK", "C:\\DEST{Enter}{Enter}", "", big,
                                [&](int pid) {
                                    if (!WritingBigEntry(big)) return false;
                                    rlimit limit = {1u << 20, 1u << 20};
                                    return prlimit(pid, RLIMIT_FSIZE, &limit, nullptr) == 0;
                                },
                                RLIM_INFINITY});
    EXPECT_TRUE(IsReport(r, DosDiskWriteShort)) << r.out << r.err;
    EXPECT_EQ(fs::file_size(big / "WORK" / "TEMPINST.MOX"), archiveSize) << "the archive stays whole";
    std::string written = ReadFile(big / "DEST" / "BIG.DAT"), source = ReadFile(big / "big");
    EXPECT_GT(written.size(), 0u);
    EXPECT_LT(written.size(), source.size());
    EXPECT_TRUE(source.compare(0, written.size(), written) == 0) << "what was written stays as written";
    EXPECT_FALSE(fs::exists(big / "DEST" / "DOCS")) << "the extraction stopped at the first entry";
}

TEST_F(Faults, AReadOnlyTempArchiveIsNotReplaced) {
    WriteFile(work / "TEMPINST.MOX", "keep me");
    chmod((work / "TEMPINST.MOX").c_str(), 0444);
    RunResult r = RunInstaller({installer, work, "", "", root});
    EXPECT_TRUE(IsReport(r, DosAccessDenied)) << r.out;
    EXPECT_EQ(ReadFile(work / "TEMPINST.MOX"), "keep me");
}

}  // namespace
