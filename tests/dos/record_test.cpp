// The file record: the position and the size that it keeps follow every read,
// write and seek, through one handle or two; a file size limit gives a short
// write at the call that crosses it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>

#include "support/child.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "support/text.h"
#include "platform/linux/dos/drives.h"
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

TEST_F(Record, ASecondHandleReadsWhatTheFirstWrote) {
    DosFile writer, reader;
    ASSERT_EQ(FileCreate(writer, T("SHARED.DAT"), 1), DosOk);
    std::string first = Pattern(3000, 1);
    ASSERT_EQ(FileWrite(writer, first.data(), int32_t(first.size())), DosOk);
    ASSERT_EQ(FileOpenForReading(reader, T("SHARED.DAT"), 1), DosOk);
    std::string got(3000, '\0');
    ASSERT_EQ(FileRead(reader, got.data(), 3000), DosOk);
    EXPECT_EQ(got, first);
    // What the writer changes after the read, the reader reads anew.
    std::string second = Pattern(500, 2);
    ASSERT_EQ(FileSeek(writer, 1000), DosOk);
    ASSERT_EQ(FileWrite(writer, second.data(), 500), DosOk);
    ASSERT_EQ(FileSeek(reader, 900), DosOk);
    std::string again(700, '\0');
    ASSERT_EQ(FileRead(reader, again.data(), 700), DosOk);
    EXPECT_EQ(again, first.substr(900, 100) + second + first.substr(1500, 100));
    EXPECT_EQ(FileClose(reader), DosOk);
    EXPECT_EQ(FileClose(writer), DosOk);
    EXPECT_EQ(ReadFile(base / "SHARED.DAT"), first.substr(0, 1000) + second + first.substr(1500));
}

TEST_F(Record, OneHandleReadsBackWhatItWrote) {
    std::string bytes = Pattern(200000, 3);
    WriteFile(base / "BIG.DAT", bytes);
    DosFile file;
    ASSERT_EQ(FileOpen(file, T("BIG.DAT"), 2), DosOk);
    std::string head(4096, '\0');
    ASSERT_EQ(FileRead(file, head.data(), 2048), DosOk);
    EXPECT_EQ(head, bytes.substr(0, 4096));
    // Overwrites just after what it read, then reads on from before it.
    std::string patch = Pattern(1000, 4);
    ASSERT_EQ(FileWrite(file, patch.data(), 500), DosOk);
    bytes.replace(4096, 1000, patch);
    ASSERT_EQ(FileSeek(file, 1000), DosOk);
    std::string rest(bytes.size() - 2000, '\0');
    ASSERT_EQ(FileRead(file, rest.data(), int32_t(rest.size() / 2)), DosOk);
    EXPECT_EQ(rest, bytes.substr(2000));
    bool atEnd = false;
    ASSERT_EQ(FileEof(file, atEnd), DosOk);
    EXPECT_TRUE(atEnd);
    int32_t records = 0;
    ASSERT_EQ(FileSize(file, records), DosOk);
    EXPECT_EQ(records, 100000);
    EXPECT_EQ(FileClose(file), DosOk);
    EXPECT_EQ(ReadFile(base / "BIG.DAT"), bytes);
}

// A write that goes past the end grows the size that the record keeps.
TEST_F(Record, SizeAndEndFollowTheWrites) {
    DosFile file;
    ASSERT_EQ(FileCreate(file, T("GROW.DAT"), 2), DosOk);
    std::string bytes = Pattern(100, 5);
    bool atEnd = false;
    int32_t records = -1;
    ASSERT_EQ(FileWrite(file, bytes.data(), 50), DosOk);
    ASSERT_EQ(FileSize(file, records), DosOk);
    EXPECT_EQ(records, 50);
    ASSERT_EQ(FileSeek(file, 10), DosOk);
    ASSERT_EQ(FileEof(file, atEnd), DosOk);
    EXPECT_FALSE(atEnd);
    ASSERT_EQ(FileWrite(file, bytes.data(), 40), DosOk);
    ASSERT_EQ(FileEof(file, atEnd), DosOk);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(FileClose(file), DosOk);
    EXPECT_EQ(FileSize(file, records), DosFileNotOpen);
    EXPECT_EQ(FileEof(file, atEnd), DosFileNotOpen);
    EXPECT_EQ(ReadFile(base / "GROW.DAT"), bytes.substr(0, 20) + bytes.substr(0, 80));
}

// Under a file size limit the write that crosses it is short, as without a
// cache: the writes before it are whole, and the file ends at the limit.
TEST_F(Record, AFileSizeLimitIsAShortWriteAtTheCallThatCrossesIt) {
    constexpr long Limit = 150000, Block = 4096;
    ChildOptions options;
    options.fileSizeLimit = Limit;
    ChildResult child = RunInChild(
        [] {
            // Caught at the machine's start, which this child skips.
            signal(SIGXFSZ, SIG_IGN);
            DosFile file;
            if (FileCreate(file, T("LIMIT.DAT"), 1)) _exit(92);
            static char block[Block];
            int written = 0;
            DosError error;
            while ((error = FileWrite(file, block, Block)) == DosOk && written < 100) ++written;
            if (error != DosDiskWriteShort) _exit(93);
            FileClose(file);
            _exit(written);
        },
        options);
    EXPECT_EQ(child.exitCode, int(Limit / Block));
    EXPECT_EQ(fs::file_size(base / "LIMIT.DAT"), uintmax_t(Limit));
}

}  // namespace
