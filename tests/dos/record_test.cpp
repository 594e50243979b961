// The file record: the position and the size that it keeps follow every read,
// write and seek, through one handle or two; a file size limit gives a short
// write at the call that crosses it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "dos_machine.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"

namespace {

class Record : public testing::Test {
protected:
    TempFolder base;
    void SetUp() override {
        std::string setting = "C=" + base.path.string();
        ASSERT_TRUE(StartDrives(setting.c_str(), base.path.c_str()));
    }
};

std::string Pattern(size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// Runs body in a child and gives its exit code, or 1000 + the signal that ended it.
int InChild(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : -1;
}

TEST_F(Record, ASecondHandleReadsWhatTheFirstWrote) {
    DosFile writer, reader;
    ASSERT_EQ(FileCreate(writer, T("SHARED.DAT"), 1), 0);
    std::string first = Pattern(3000, 1);
    ASSERT_EQ(FileWrite(writer, first.data(), int32_t(first.size())), 0);
    ASSERT_EQ(FileOpenForReading(reader, T("SHARED.DAT"), 1), 0);
    std::string got(3000, '\0');
    ASSERT_EQ(FileRead(reader, got.data(), 3000), 0);
    EXPECT_EQ(got, first);
    // What the writer changes after the read, the reader reads anew.
    std::string second = Pattern(500, 2);
    ASSERT_EQ(FileSeek(writer, 1000), 0);
    ASSERT_EQ(FileWrite(writer, second.data(), 500), 0);
    ASSERT_EQ(FileSeek(reader, 900), 0);
    std::string again(700, '\0');
    ASSERT_EQ(FileRead(reader, again.data(), 700), 0);
    EXPECT_EQ(again, first.substr(900, 100) + second + first.substr(1500, 100));
    EXPECT_EQ(FileClose(reader), 0);
    EXPECT_EQ(FileClose(writer), 0);
    EXPECT_EQ(ReadHostFile(base / "SHARED.DAT"), first.substr(0, 1000) + second + first.substr(1500));
}

TEST_F(Record, OneHandleReadsBackWhatItWrote) {
    std::string bytes = Pattern(200000, 3);
    WriteHostFile(base / "BIG.DAT", bytes);
    DosFile file;
    ASSERT_EQ(FileOpen(file, T("BIG.DAT"), 2), 0);
    std::string head(4096, '\0');
    ASSERT_EQ(FileRead(file, head.data(), 2048), 0);
    EXPECT_EQ(head, bytes.substr(0, 4096));
    // Overwrites just after what it read, then reads on from before it.
    std::string patch = Pattern(1000, 4);
    ASSERT_EQ(FileWrite(file, patch.data(), 500), 0);
    bytes.replace(4096, 1000, patch);
    ASSERT_EQ(FileSeek(file, 1000), 0);
    std::string rest(bytes.size() - 2000, '\0');
    ASSERT_EQ(FileRead(file, rest.data(), int32_t(rest.size() / 2)), 0);
    EXPECT_EQ(rest, bytes.substr(2000));
    bool atEnd = false;
    ASSERT_EQ(FileEof(file, atEnd), 0);
    EXPECT_TRUE(atEnd);
    int32_t records = 0;
    ASSERT_EQ(FileSize(file, records), 0);
    EXPECT_EQ(records, 100000);
    EXPECT_EQ(FileClose(file), 0);
    EXPECT_EQ(ReadHostFile(base / "BIG.DAT"), bytes);
}

// A write that goes past the end grows the size that the record keeps.
TEST_F(Record, SizeAndEndFollowTheWrites) {
    DosFile file;
    ASSERT_EQ(FileCreate(file, T("GROW.DAT"), 2), 0);
    std::string bytes = Pattern(100, 5);
    bool atEnd = false;
    int32_t records = -1;
    ASSERT_EQ(FileWrite(file, bytes.data(), 50), 0);
    ASSERT_EQ(FileSize(file, records), 0);
    EXPECT_EQ(records, 50);
    ASSERT_EQ(FileSeek(file, 10), 0);
    ASSERT_EQ(FileEof(file, atEnd), 0);
    EXPECT_FALSE(atEnd);
    ASSERT_EQ(FileWrite(file, bytes.data(), 40), 0);
    ASSERT_EQ(FileEof(file, atEnd), 0);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(FileClose(file), 0);
    EXPECT_EQ(FileSize(file, records), DosFileNotOpen);
    EXPECT_EQ(FileEof(file, atEnd), DosFileNotOpen);
    EXPECT_EQ(ReadHostFile(base / "GROW.DAT"), bytes.substr(0, 20) + bytes.substr(0, 80));
}

// Under a file size limit the write that crosses it is short, as without a
// cache: the writes before it are whole, and the file ends at the limit.
TEST_F(Record, AFileSizeLimitIsAShortWriteAtTheCallThatCrossesIt) {
    constexpr long Limit = 150000, Block = 4096;
    int status = InChild([] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {Limit, Limit};
        if (setrlimit(RLIMIT_FSIZE, &limit)) return 91;
        DosFile file;
        if (FileCreate(file, T("LIMIT.DAT"), 1)) return 92;
        static char block[Block];
        int written = 0;
        uint16_t error;
        while ((error = FileWrite(file, block, Block)) == 0 && written < 100) ++written;
        if (error != DosDiskWriteShort) return 93;
        FileClose(file);
        return written;
    });
    EXPECT_EQ(status, int(Limit / Block));
    EXPECT_EQ(fs::file_size(base / "LIMIT.DAT"), uintmax_t(Limit));
}

}  // namespace
