// Every DOS error number arising from the host condition that stands behind it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "support/child.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "support/text.h"
#include "platform/dos/dirs.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "support/print.h"

namespace {

uint16_t OpenWith(uint16_t (*open)(DosFile&, const Text&, uint8_t), const char* name) {
    DosFile file;
    uint16_t error = open(file, T(name), 1);
    if (!error) FileClose(file);
    return error;
}
uint16_t Open(const char* name) { return OpenWith(FileOpen, name); }
uint16_t OpenRead(const char* name) { return OpenWith(FileOpenForReading, name); }
uint16_t Create(const char* name) { return OpenWith(FileCreate, name); }

uint16_t Read(const char* name, int32_t count, uint8_t recordSize, int32_t position = 0) {
    DosFile file;
    char buffer[64];
    uint16_t error = FileOpenForReading(file, T(name), recordSize);
    if (!error) error = FileSeek(file, position);
    if (!error) error = FileRead(file, buffer, count);
    FileClose(file);
    return error;
}

uint16_t Write(const char* name, int32_t count) {
    DosFile file;
    char buffer[64] = {};
    uint16_t error = FileOpen(file, T(name), 1);
    if (!error) error = FileWrite(file, buffer, count);
    FileClose(file);
    return error;
}

uint16_t Find(const char* name, uint8_t attribute) {
    uint8_t found;
    return FindFirst(T(name), attribute, found);
}

// Runs the operation in a child that may hold no more descriptors than it has.
uint16_t WithoutFreeHandles(uint16_t (*operation)()) {
    ChildResult child = RunInChild([&] {
        rlimit none = {0, 0};
        setrlimit(RLIMIT_NOFILE, &none);
        _exit(operation());
    });
    return child.exitCode < 0 || child.exitCode > 255 ? 0xFFFF : uint16_t(child.exitCode);
}

struct ErrorCase {
    const char* name;
    std::function<uint16_t()> operation;
    uint16_t expected;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { PrintRow(os, c.name, Field("expected", c.expected)); }

class Errors : public testing::TestWithParam<ErrorCase> {
protected:
    TempFolder base;
    void SetUp() override {
        fs::create_directories(base / "C/WORK/DIR");
        WriteFile(base / "C/WORK/FILE.TXT", "hello");
        WriteFile(base / "C/WORK/RO.TXT", "fixed");
        chmod((base / "C/WORK/RO.TXT").c_str(), 0444);
        fs::create_directories(base / "R/SUB");
        WriteFile(base / "R/EXIST.TXT", "kept");
        std::string setting = "C=" + (base / "C").string() + ",R=" + (base / "R").string() + ":ro,N=" +
                              (base / "MISSING").string() + ",P=/proc/self,F=/dev";
        ASSERT_TRUE(StartDrives(setting.c_str(), (base / "C/WORK").c_str()));
    }
};

TEST_P(Errors, GiveTheirNumber) {
    EXPECT_EQ(GetParam().operation(), GetParam().expected);
    // Nothing on the write-protected drive changes, whatever was asked.
    EXPECT_EQ(HostNames(base / "R"), "EXIST.TXT SUB");
    EXPECT_EQ(ReadFile(base / "R/EXIST.TXT"), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, Errors,
    testing::Values(
        ErrorCase{"OpenMissingFile", [] { return Open("NOPE.TXT"); }, 2},
        ErrorCase{"EraseMissingFile", [] { return FileErase(T("NOPE.TXT")); }, 2},
        ErrorCase{"RenameMissingFile", [] { return FileRename(T("NOPE.TXT"), T("NEW.TXT")); }, 2},
        ErrorCase{"OpenInMissingDir", [] { return Open("NODIR\\X.TXT"); }, 3},
        ErrorCase{"OpenThroughPlainFile", [] { return Open("FILE.TXT\\X"); }, 3},
        ErrorCase{"OpenOnUnmappedDrive", [] { return Open("Q:\\X"); }, 3},
        ErrorCase{"ChangeToMissingDir", [] { return ChangeDir(T("NODIR")); }, 3},
        ErrorCase{"ChangeToPlainFile", [] { return ChangeDir(T("FILE.TXT")); }, 3},
        ErrorCase{"MakeDirMissingParent", [] { return MakeDir(T("NODIR\\NEW")); }, 3},
        ErrorCase{"FindFirstMissingDir", [] { return Find("NODIR\\*.*", 16); }, 3},
        ErrorCase{"FindFirstWildcardInDir", [] { return Find("D*\\X", 16); }, 3},
        ErrorCase{"CreateNameWithPlus", [] { return Create("A+B.TXT"); }, 3},
        ErrorCase{"CreateNameWithColon", [] { return Create("DIR\\A:B"); }, 3},
        ErrorCase{"CreateNameWithControlCode", [] { return Create("A\x01.TXT"); }, 3},
        ErrorCase{"CreateWithWildcard", [] { return Create("A*.TXT"); }, 3},
        ErrorCase{"MakeDirWithWildcard", [] { return MakeDir(T("NEW?")); }, 3},
        ErrorCase{"OpenWithoutFreeHandles", [] { return WithoutFreeHandles([] { return Open("FILE.TXT"); }); }, 4},
        ErrorCase{"CreateOverReadOnlyFile", [] { return Create("RO.TXT"); }, 5},
        ErrorCase{"CreateOverDirectory", [] { return Create("DIR"); }, 5},
        ErrorCase{"OpenDirectory", [] { return OpenRead("DIR"); }, 5},
        ErrorCase{"OpenReadOnlyFileForWriting", [] { return Open("RO.TXT"); }, 5},
        ErrorCase{"MakeDirOverDir", [] { return MakeDir(T("DIR")); }, 5},
        ErrorCase{"MakeDirOverFile", [] { return MakeDir(T("FILE.TXT")); }, 5},
        ErrorCase{"MakeDirOfBareDrive", [] { return MakeDir(T("C:")); }, 5},
        ErrorCase{"RenameOntoExisting", [] { return FileRename(T("FILE.TXT"), T("ro.txt")); }, 5},
        ErrorCase{"CreateNamedLikeADirectory", [] { return Create("NEW.TXT\\"); }, 5},
        ErrorCase{"EraseReadOnlyFile", [] { return FileErase(T("RO.TXT")); }, 5},
        ErrorCase{"EraseDirectory", [] { return FileErase(T("DIR")); }, 5},
        ErrorCase{"FindFirstNothing", [] { return Find("NOPE*", 16); }, 18},
        ErrorCase{"FindFirstDirWithoutDirAttribute", [] { return Find("DIR", 0); }, 18},
        ErrorCase{"ReadMoreThanThereIs", [] { return Read("FILE.TXT", 6, 1); }, 100},
        ErrorCase{"ReadNegativeCount", [] { return Read("FILE.TXT", -1, 1); }, 100},
        ErrorCase{"ReadRecordsPastEnd", [] { return Read("FILE.TXT", 3, 2); }, 100},
        ErrorCase{"WriteToFullDevice", [] { return Write("F:\\FULL", 16); }, 101},
        ErrorCase{"WriteNegativeCount", [] { return Write("FILE.TXT", -1); }, 101},
        ErrorCase{"CreateOnReadOnlyDrive", [] { return Create("R:\\NEW.TXT"); }, 150},
        ErrorCase{"CreateOverFileOnReadOnlyDrive", [] { return Create("R:\\EXIST.TXT"); }, 150},
        ErrorCase{"OpenForWritingOnReadOnlyDrive", [] { return Open("R:\\EXIST.TXT"); }, 150},
        ErrorCase{"MakeDirOnReadOnlyDrive", [] { return MakeDir(T("R:\\NEW")); }, 150},
        ErrorCase{"EraseOnReadOnlyDrive", [] { return FileErase(T("R:\\EXIST.TXT")); }, 150},
        ErrorCase{"RenameOnReadOnlyDrive", [] { return FileRename(T("R:\\EXIST.TXT"), T("R:\\NEW.TXT")); }, 150},
        ErrorCase{"OpenOnMissingFolder", [] { return OpenRead("N:\\X"); }, 152},
        ErrorCase{"ChangeDirOnMissingFolder", [] { return ChangeDir(T("N:\\")); }, 152},
        ErrorCase{"FindFirstOnMissingFolder", [] { return Find("N:\\*.*", 16); }, 152},
        ErrorCase{"MakeDirOnMissingFolder", [] { return MakeDir(T("N:\\NEW")); }, 152},
        ErrorCase{"ReadUnmappedMemory", [] { return Read("P:\\MEM", 1, 1); }, 162},
        ErrorCase{"CloseTwice", [] {
                      DosFile file;
                      FileCreate(file, T("NEW.TXT"), 1);
                      FileClose(file);
                      return FileClose(file);
                  }, 103},
        ErrorCase{"OpenForReadingOnReadOnlyDrive", [] { return OpenRead("R:\\EXIST.TXT"); }, 0},
        ErrorCase{"OpenReadOnlyFileForReading", [] { return OpenRead("RO.TXT"); }, 0},
        ErrorCase{"FindFirstPlainFileWithDirAttribute", [] { return Find("FILE.TXT", 16); }, 0},
        ErrorCase{"ReadAllThereIs", [] { return Read("FILE.TXT", 5, 1); }, 0}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
