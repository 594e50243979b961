// File services: records of one or two bytes, the end-of-file test after an
// odd last byte, creation that empties, and executable kinds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "support/files.h"
#include "support/temp_folder.h"
#include "support/text.h"
#include "platform/linux/dos/drives.h"
#include "platform/dos/files.h"
#include "support/print.h"

namespace {

class Files : public testing::Test {
protected:
    TempFolder base;
    void SetUp() override {
        std::string setting = "C=" + base.path.string();
        ASSERT_TRUE(StartDrives(setting.c_str(), base.path.c_str()));
    }
};

struct ReadSomeCase {
    const char* name;
    int fileBytes;
    uint8_t recordSize;
    int32_t count;
    int32_t expectedRecords;
    bool expectedAtEnd;
};
void PrintTo(const ReadSomeCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("file bytes", c.fileBytes), Field("record size", c.recordSize), Field("count", c.count),
             Field("expected records", c.expectedRecords), Field("expected at end", c.expectedAtEnd));
}

class ReadSome : public Files, public testing::WithParamInterface<ReadSomeCase> {};

TEST_P(ReadSome, TellsWholeRecordsAndMovesPastEveryByte) {
    const ReadSomeCase& c = GetParam();
    std::string bytes;
    for (int i = 0; i < c.fileBytes; ++i) bytes += char('a' + i);
    WriteFile(base / "DATA.BIN", bytes);
    DosFile file;
    ASSERT_EQ(FileOpen(file, T("DATA.BIN"), c.recordSize), DosOk);
    char buffer[64] = {};
    int32_t records = -1;
    bool atEnd = false;
    ASSERT_EQ(FileReadSome(file, buffer, c.count, records), DosOk);
    EXPECT_EQ(records, c.expectedRecords);
    ASSERT_EQ(FileEof(file, atEnd), DosOk);
    EXPECT_EQ(atEnd, c.expectedAtEnd);
    EXPECT_EQ(std::string(buffer, records * c.recordSize), bytes.substr(0, records * c.recordSize));
    EXPECT_EQ(FileClose(file), DosOk);
}

INSTANTIATE_TEST_SUITE_P(Records, ReadSome,
                         testing::Values(ReadSomeCase{"EmptyFile", 0, 2, 4, 0, true},
                                         ReadSomeCase{"OneOddByte", 1, 2, 4, 0, true},
                                         ReadSomeCase{"OddLastByte", 5, 2, 4, 2, true},
                                         ReadSomeCase{"FewerAskedThanThere", 10, 2, 2, 2, false},
                                         ReadSomeCase{"ByteRecords", 5, 1, 4, 4, false},
                                         ReadSomeCase{"NothingAsked", 5, 2, 0, 0, false}),
                         [](const testing::TestParamInfo<ReadSomeCase>& info) { return std::string(info.param.name); });

TEST_F(Files, CountsPositionsAndSizesInRecords) {
    WriteFile(base / "ODD.DAT", "ABCDE");
    DosFile file;
    ASSERT_EQ(FileOpen(file, T("odd.dat"), 2), DosOk);
    int32_t size = 0;
    ASSERT_EQ(FileSize(file, size), DosOk);
    EXPECT_EQ(size, 2);
    char buffer[4] = {};
    ASSERT_EQ(FileSeek(file, 1), DosOk);
    ASSERT_EQ(FileRead(file, buffer, 1), DosOk);
    EXPECT_EQ(std::string(buffer, 2), "CD");
    bool atEnd = true;
    ASSERT_EQ(FileEof(file, atEnd), DosOk);
    EXPECT_FALSE(atEnd);
    // The last record is half there: a failed read, which still takes the byte.
    EXPECT_EQ(FileRead(file, buffer, 1), DosReadPastEnd);
    ASSERT_EQ(FileEof(file, atEnd), DosOk);
    EXPECT_TRUE(atEnd);
    ASSERT_EQ(FileSeek(file, 0), DosOk);
    ASSERT_EQ(FileWrite(file, "xyzw", 2), DosOk);
    ASSERT_EQ(FileClose(file), DosOk);
    EXPECT_EQ(ReadFile(base / "ODD.DAT"), "xyzwE");
}

TEST_F(Files, SizeAndEndTestLeaveThePosition) {
    WriteFile(base / "DATA.BIN", "ABCDEF");
    DosFile file;
    ASSERT_EQ(FileOpen(file, T("DATA.BIN"), 1), DosOk);
    char buffer[2];
    ASSERT_EQ(FileRead(file, buffer, 2), DosOk);
    int32_t size = 0;
    bool atEnd = true;
    ASSERT_EQ(FileSize(file, size), DosOk);
    ASSERT_EQ(FileEof(file, atEnd), DosOk);
    EXPECT_EQ(size, 6);
    EXPECT_FALSE(atEnd);
    ASSERT_EQ(FileRead(file, buffer, 2), DosOk);
    EXPECT_EQ(std::string(buffer, 2), "CD");
    EXPECT_EQ(FileClose(file), DosOk);
}

TEST_F(Files, CreateEmptiesAnExistingFile) {
    WriteFile(base / "OLD.DAT", "previous contents");
    DosFile file;
    ASSERT_EQ(FileCreate(file, T("OLD.DAT"), 1), DosOk);
    int32_t size = -1;
    ASSERT_EQ(FileSize(file, size), DosOk);
    EXPECT_EQ(size, 0);
    ASSERT_EQ(FileWrite(file, "new", 3), DosOk);
    ASSERT_EQ(FileClose(file), DosOk);
    EXPECT_EQ(ReadFile(base / "OLD.DAT"), "new");
}

struct KindCase {
    const char* name;
    std::function<DosError()> operation;
    const char* hostName;
    bool executable;
};
void PrintTo(const KindCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("host name", c.hostName), Field("executable", c.executable));
}

class Kinds : public Files, public testing::WithParamInterface<KindCase> {};

DosError Create(const char* name) {
    DosFile file;
    DosError error = FileCreate(file, T(name), 1);
    if (!error) error = FileClose(file);
    return error;
}

TEST_P(Kinds, ProgramsBecomeExecutable) {
    WriteFile(base / "OLD.EXE", "old");
    chmod((base / "OLD.EXE").c_str(), 0644);
    WriteFile(base / "PLAIN.TXT", "plain");
    chmod((base / "PLAIN.TXT").c_str(), 0644);
    ASSERT_EQ(GetParam().operation(), DosOk);
    EXPECT_EQ(IsExecutable(base / GetParam().hostName), GetParam().executable);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Kinds,
    testing::Values(KindCase{"CreateExe", [] { return Create("A.EXE"); }, "A.EXE", true},
                    KindCase{"CreateCom", [] { return Create("B.COM"); }, "B.COM", true},
                    KindCase{"CreateBatInLowerCase", [] { return Create("c.bat"); }, "C.BAT", true},
                    KindCase{"CreateText", [] { return Create("D.TXT"); }, "D.TXT", false},
                    KindCase{"KindOnlyAtTheEnd", [] { return Create("EXE.TXT"); }, "EXE.TXT", false},
                    KindCase{"CreateOverExistingExe", [] { return Create("OLD.EXE"); }, "OLD.EXE", true},
                    KindCase{"RenameToExe", [] { return FileRename(T("PLAIN.TXT"), T("PLAIN.EXE")); }, "PLAIN.EXE",
                             true},
                    KindCase{"RenameToText", [] { return FileRename(T("PLAIN.TXT"), T("OTHER.TXT")); }, "OTHER.TXT",
                             false}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace
