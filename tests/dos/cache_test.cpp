// The machine's disk cache under the file services: writes are held only in
// room reserved beforehand, go to the disk at each point where a program or a
// person could miss them, and leave no room reserved once written; a full disk
// or a file size limit fails the write that crosses it.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include "support/child.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "support/text.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "platform/host.h"
#include "platform/linux/disk_cache.h"
#include "platform/linux/frontend.h"
#include "platform/pc/frontend.h"

namespace {

class Cache : public testing::Test {
protected:
    TempFolder base;
    void SetUp() override {
        std::string setting = "C=" + base.path.string();
        ASSERT_TRUE(StartDrives(setting.c_str(), base.path.c_str()));
    }
    // The bytes that a file takes on the disk beyond what it holds.
    long Reserved(const std::string& name) {
        struct stat info = {};
        stat((base / name).c_str(), &info);
        long rounded = (info.st_size + 4095) / 4096 * 4096;
        return info.st_blocks * 512 - rounded;
    }
};

const std::string Held = PatternBytes(1000, 3);

struct FlushCase {
    const char* name;
    // After Held was written at the start of DATA.BIN through file.
    std::function<void(DosFile& file)> then;
};
void PrintTo(const FlushCase& c, std::ostream* os) { *os << c.name; }

class Flushes : public Cache, public testing::WithParamInterface<FlushCase> {};

TEST_P(Flushes, PutTheHeldWritesOnTheDisk) {
    DosFile file;
    ASSERT_EQ(FileCreate(file, T("DATA.BIN"), 1), DosOk);
    ASSERT_EQ(FileWrite(file, Held.data(), int32_t(Held.size())), DosOk);
    ASSERT_EQ(ReadFile(base / "DATA.BIN"), "") << "the write is held";
    ASSERT_GE(Reserved("DATA.BIN"), 1000000) << "inside room reserved for it";
    GetParam().then(file);
    EXPECT_EQ(ReadFile(base / "DATA.BIN").substr(0, Held.size()), Held);
    FileClose(file);
    EXPECT_EQ(Reserved("DATA.BIN"), 0) << "the room is given back";
}

INSTANTIATE_TEST_SUITE_P(
    Points, Flushes,
    testing::Values(FlushCase{"WhenFull",
                              [](DosFile& file) {
                                  std::string more = PatternBytes(64 << 10, 4);
                                  ASSERT_EQ(FileWrite(file, more.data(), int32_t(more.size())), DosOk);
                              }},
                    FlushCase{"AtAWriteThatDoesNotFollowOn",
                              [](DosFile& file) {
                                  ASSERT_EQ(FileSeek(file, 5000), DosOk);
                                  ASSERT_EQ(FileWrite(file, "x", 1), DosOk);
                              }},
                    FlushCase{"BeforeARefillOfTheSameFile",
                              [](DosFile& file) {
                                  std::string back(Held.size(), '\0');
                                  ASSERT_EQ(FileSeek(file, 0), DosOk);
                                  ASSERT_EQ(FileRead(file, back.data(), int32_t(back.size())), DosOk);
                                  EXPECT_EQ(back, Held);
                              }},
                    FlushCase{"BeforeAnOpen",
                              [](DosFile&) {
                                  DosFile other;
                                  ASSERT_EQ(FileOpenForReading(other, T("DATA.BIN"), 1), DosOk);
                                  FileClose(other);
                              }},
                    FlushCase{"AtClose", [](DosFile& file) { ASSERT_EQ(FileClose(file), DosOk); }},
                    FlushCase{"AtTheEnd", [](DosFile&) { FlushDiskCache(); }}),
    [](const testing::TestParamInfo<FlushCase>& info) { return std::string(info.param.name); });

// A refill of another file leaves the writes held.
TEST_F(Cache, AReadOfAnotherFileLeavesTheWritesHeld) {
    WriteFile(base / "OTHER.BIN", PatternBytes(3000, 5));
    DosFile file, other;
    ASSERT_EQ(FileOpenForReading(other, T("OTHER.BIN"), 1), DosOk);
    ASSERT_EQ(FileCreate(file, T("DATA.BIN"), 1), DosOk);
    ASSERT_EQ(FileWrite(file, Held.data(), int32_t(Held.size())), DosOk);
    char bytes[3000];
    ASSERT_EQ(FileRead(other, bytes, 3000), DosOk);
    EXPECT_EQ(std::string(bytes, 3000), PatternBytes(3000, 5));
    EXPECT_EQ(ReadFile(base / "DATA.BIN"), "");
    FileClose(other);
    FileClose(file);
    EXPECT_EQ(ReadFile(base / "DATA.BIN"), Held);
}

// The program ends through the host's exit, or by a signal in the headless
// console; either way nothing stays held and no room stays reserved.
TEST_F(Cache, EveryEndWritesWhatIsHeldAndGivesTheRoomBack) {
    struct End {
        const char* name;
        int signal;
        std::function<void()> end;
    };
    const End ends[] = {
        {"exit", 0, [] { HostExit(0); }},
        {"SIGTERM", SIGTERM, [] { raise(SIGTERM); }},
        {"SIGHUP", SIGHUP, [] { raise(SIGHUP); }},
        {"SIGPIPE", SIGPIPE, [] { raise(SIGPIPE); }},
    };
    for (const End& end : ends) {
        ChildResult child = RunInChild([&] {
            setenv("MOX_KEYS", "", 1);
            if (!HeadlessFrontEnd.start()) _exit(1);
            DosFile file;
            if (FileCreate(file, T("DATA.BIN"), 1) || FileWrite(file, Held.data(), int32_t(Held.size()))) _exit(2);
            if (!ReadFile(base / "DATA.BIN").empty() || Reserved("DATA.BIN") < 1000000) _exit(3);
            end.end();
        });
        EXPECT_EQ(child.signal, end.signal) << end.name << " " << child.exitCode;
        EXPECT_EQ(ReadFile(base / "DATA.BIN"), Held) << end.name;
        EXPECT_EQ(Reserved("DATA.BIN"), 0) << end.name;
    }
}

TEST_F(Cache, ACreateOfTheFileBeingReadDropsItsReadAhead) {
    // Created empty, and created with new bytes written through the new handle.
    for (std::string anew : {"", "new"}) {
        WriteFile(base / "DATA.BIN", PatternBytes(3000, 6));
        DosFile reader, writer;
        ASSERT_EQ(FileOpenForReading(reader, T("DATA.BIN"), 1), DosOk);
        char bytes[3000];
        ASSERT_EQ(FileRead(reader, bytes, 10), DosOk);
        ASSERT_EQ(FileCreate(writer, T("DATA.BIN"), 1), DosOk);
        ASSERT_EQ(FileWrite(writer, anew.data(), int32_t(anew.size())), DosOk);
        ASSERT_EQ(FileClose(writer), DosOk);
        ASSERT_EQ(FileSeek(reader, 0), DosOk);
        int32_t read = -1;
        ASSERT_EQ(FileReadSome(reader, bytes, 3000, read), DosOk);
        EXPECT_EQ(std::string(bytes, size_t(read)), anew);
        FileClose(reader);
    }
}

// Writes of 4 KiB until the host refuses one: which one, and what the file
// holds after the close.
struct Refusal {
    int failed = -1;
    std::string kept;
};
Refusal WriteUntilRefused(const fs::path& folder, rlim_t fileSizeLimit) {
    // Beside the folder, which may be full.
    fs::path result = folder.string() + ".result";
    ChildOptions options;
    if (fileSizeLimit) options.fileSizeLimit = fileSizeLimit;
    RunInChild(
        [&] {
            std::string setting = "C=" + folder.string();
            if (!StartDrives(setting.c_str(), folder.c_str())) _exit(1);
            DosFile file;
            if (FileCreate(file, T("DATA.BIN"), 1)) _exit(2);
            std::string block = PatternBytes(4096, 7);
            int written = 0;
            while (written < 1024 && FileWrite(file, block.data(), 4096) == DosOk) ++written;
            FileClose(file);
            WriteFile(result, std::to_string(written));
            _exit(0);
        },
        options);
    Refusal refusal;
    refusal.failed = std::atoi(ReadFile(result).c_str());
    refusal.kept = ReadFile(folder / "DATA.BIN");
    fs::remove(result);
    return refusal;
}

TEST_F(Cache, AFileSizeLimitFailsTheWriteThatCrossesIt) {
    // Writes 0 and 1 are held in room clipped to the limit; 2 crosses it.
    Refusal refusal = WriteUntilRefused(base.path, 10000);
    EXPECT_EQ(refusal.failed, 2);
    EXPECT_EQ(refusal.kept, (PatternBytes(4096, 7) + PatternBytes(4096, 7) + PatternBytes(4096, 7)).substr(0, 10000));
}

TEST(CacheOnAFullDisk, TheWriteThatFillsTheDiskFails) {
    TempFolder disk("full");
    // The first megabyte is reserved and held; the next reservation is refused.
    if (geteuid() != 0 || mount("tmpfs", disk.path.c_str(), "tmpfs", 0, "size=1536k") != 0)
        GTEST_SKIP() << "needs root to mount a small file system";
    Refusal refusal = WriteUntilRefused(disk.path, 0);
    EXPECT_EQ(refusal.failed, 384);
    EXPECT_EQ(refusal.kept.size(), 384u * 4096);
    umount(disk.path.c_str());
}

}  // namespace
