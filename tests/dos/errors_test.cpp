// Every DOS error number arising from the host condition that stands behind it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "support/child.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "support/text.h"
#include "platform/dos/dirs.h"
#include "platform/linux/dos/drives.h"
#include "platform/dos/files.h"
#include "support/print.h"

namespace {

DosError OpenWith(DosError (*open)(DosFile&, const Text&, uint8_t), const char* name) {
    DosFile file;
    DosError error = open(file, T(name), 1);
    if (!error) FileClose(file);
    return error;
}
DosError Open(const char* name) { return OpenWith(FileOpen, name); }
DosError OpenRead(const char* name) { return OpenWith(FileOpenForReading, name); }
DosError Create(const char* name) { return OpenWith(FileCreate, name); }

DosError Read(const char* name, int32_t count, uint8_t recordSize, int32_t position = 0) {
    DosFile file;
    char buffer[64];
    DosError error = FileOpenForReading(file, T(name), recordSize);
    if (!error) error = FileSeek(file, position);
    if (!error) error = FileRead(file, buffer, count);
    FileClose(file);
    return error;
}

DosError Write(const char* name, int32_t count) {
    DosFile file;
    char buffer[64] = {};
    DosError error = FileOpen(file, T(name), 1);
    if (!error) error = FileWrite(file, buffer, count);
    FileClose(file);
    return error;
}

DosError Find(const char* name, uint8_t attribute) {
    uint8_t found;
    return FindFirst(T(name), attribute, found);
}

// Runs the operation in a child that may hold no more descriptors than it has.
DosError WithoutFreeHandles(DosError (*operation)()) {
    ChildResult child = RunInChild([&] {
        rlimit none = {0, 0};
        setrlimit(RLIMIT_NOFILE, &none);
        _exit(operation());
    });
    return DosError(child.exitCode < 0 || child.exitCode > 255 ? 0xFFFF : child.exitCode);
}

// Creates NEW.BIN and writes count bytes to it in a child whose files may
// hold no more than limit bytes (RLIMIT_FSIZE), as on a disk full beyond them.
DosError WriteUnderFileSizeLimit(rlim_t limit, int32_t count) {
    ChildOptions options;
    options.fileSizeLimit = limit;
    ChildResult child = RunInChild(
        [&] {
            // Caught at the machine's start, which this child skips.
            signal(SIGXFSZ, SIG_IGN);
            DosFile file;
            char buffer[64] = {};
            DosError error = FileCreate(file, T("NEW.BIN"), 1);
            if (!error) error = FileWrite(file, buffer, count);
            _exit(error);
        },
        options);
    return DosError(child.exitCode < 0 ? 0xFFFF : child.exitCode);
}

struct ErrorCase {
    const char* name;
    std::function<DosError()> operation;
    DosError expected;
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
        ErrorCase{"OpenMissingFile", [] { return Open("NOPE.TXT"); }, DosFileNotFound},
        ErrorCase{"EraseMissingFile", [] { return FileErase(T("NOPE.TXT")); }, DosFileNotFound},
        ErrorCase{"RenameMissingFile", [] { return FileRename(T("NOPE.TXT"), T("NEW.TXT")); }, DosFileNotFound},
        ErrorCase{"OpenInMissingDir", [] { return Open("NODIR\\X.TXT"); }, DosPathNotFound},
        ErrorCase{"OpenThroughPlainFile", [] { return Open("FILE.TXT\\X"); }, DosPathNotFound},
        ErrorCase{"OpenOnUnmappedDrive", [] { return Open("Q:\\X"); }, DosPathNotFound},
        ErrorCase{"ChangeToMissingDir", [] { return ChangeDir(T("NODIR")); }, DosPathNotFound},
        ErrorCase{"ChangeToPlainFile", [] { return ChangeDir(T("FILE.TXT")); }, DosPathNotFound},
        ErrorCase{"MakeDirMissingParent", [] { return MakeDir(T("NODIR\\NEW")); }, DosPathNotFound},
        ErrorCase{"FindFirstMissingDir", [] { return Find("NODIR\\*.*", AttributeDirectory); }, DosPathNotFound},
        ErrorCase{"FindFirstWildcardInDir", [] { return Find("D*\\X", AttributeDirectory); }, DosPathNotFound},
        ErrorCase{"CreateNameWithPlus", [] { return Create("A+B.TXT"); }, DosPathNotFound},
        ErrorCase{"CreateNameWithColon", [] { return Create("DIR\\A:B"); }, DosPathNotFound},
        ErrorCase{"CreateNameWithControlCode", [] { return Create("A\x01.TXT"); }, DosPathNotFound},
        ErrorCase{"CreateWithWildcard", [] { return Create("A*.TXT"); }, DosPathNotFound},
        ErrorCase{"MakeDirWithWildcard", [] { return MakeDir(T("NEW?")); }, DosPathNotFound},
        // A name that ends in a backslash names a directory that must be there.
        ErrorCase{"MakeDirNamedWithABackslash", [] { return MakeDir(T("NEW\\")); }, DosPathNotFound},
        ErrorCase{"CreateNamedLikeADirectory", [] { return Create("NEW.TXT\\"); }, DosPathNotFound},
        ErrorCase{"OpenWithoutFreeHandles", [] { return WithoutFreeHandles([] { return Open("FILE.TXT"); }); },
                  DosTooManyOpenFiles},
        ErrorCase{"CreateOverReadOnlyFile", [] { return Create("RO.TXT"); }, DosAccessDenied},
        ErrorCase{"CreateOverDirectory", [] { return Create("DIR"); }, DosAccessDenied},
        ErrorCase{"OpenDirectory", [] { return OpenRead("DIR"); }, DosAccessDenied},
        ErrorCase{"OpenReadOnlyFileForWriting", [] { return Open("RO.TXT"); }, DosAccessDenied},
        ErrorCase{"MakeDirOverDir", [] { return MakeDir(T("DIR")); }, DosAccessDenied},
        ErrorCase{"MakeDirOverFile", [] { return MakeDir(T("FILE.TXT")); }, DosAccessDenied},
        ErrorCase{"MakeDirOfBareDrive", [] { return MakeDir(T("C:")); }, DosAccessDenied},
        ErrorCase{"RenameOntoExisting", [] { return FileRename(T("FILE.TXT"), T("ro.txt")); }, DosAccessDenied},
        ErrorCase{"EraseReadOnlyFile", [] { return FileErase(T("RO.TXT")); }, DosAccessDenied},
        ErrorCase{"EraseDirectory", [] { return FileErase(T("DIR")); }, DosAccessDenied},
        ErrorCase{"FindFirstNothing", [] { return Find("NOPE*", AttributeDirectory); }, DosNoMoreFiles},
        ErrorCase{"FindFirstDirWithoutDirAttribute", [] { return Find("DIR", 0); }, DosNoMoreFiles},
        ErrorCase{"FindFirstDirNamedWithABackslash", [] { return Find("DIR\\", AttributeDirectory); }, DosNoMoreFiles},
        ErrorCase{"ReadMoreThanThereIs", [] { return Read("FILE.TXT", 6, 1); }, DosReadPastEnd},
        ErrorCase{"ReadNegativeCount", [] { return Read("FILE.TXT", -1, 1); }, DosReadPastEnd},
        ErrorCase{"ReadRecordsPastEnd", [] { return Read("FILE.TXT", 3, 2); }, DosReadPastEnd},
        ErrorCase{"ReadAfterSeekPastEnd", [] { return Read("FILE.TXT", 1, 1, 10); }, DosReadPastEnd},
        ErrorCase{"WriteToFullDevice", [] { return Write("F:\\FULL", 16); }, DosDiskWriteShort},
        ErrorCase{"WriteCutShortByTheFileSizeLimit", [] { return WriteUnderFileSizeLimit(16, 32); }, DosDiskWriteShort},
        ErrorCase{"WriteWhollyPastTheFileSizeLimit", [] { return WriteUnderFileSizeLimit(0, 32); }, DosDiskWriteShort},
        ErrorCase{"WriteNegativeCount", [] { return Write("FILE.TXT", -1); }, DosDiskWriteShort},
        ErrorCase{"CreateOnReadOnlyDrive", [] { return Create("R:\\NEW.TXT"); }, DosWriteProtected},
        ErrorCase{"CreateOverFileOnReadOnlyDrive", [] { return Create("R:\\EXIST.TXT"); }, DosWriteProtected},
        ErrorCase{"OpenForWritingOnReadOnlyDrive", [] { return Open("R:\\EXIST.TXT"); }, DosWriteProtected},
        ErrorCase{"MakeDirOnReadOnlyDrive", [] { return MakeDir(T("R:\\NEW")); }, DosWriteProtected},
        ErrorCase{"EraseOnReadOnlyDrive", [] { return FileErase(T("R:\\EXIST.TXT")); }, DosWriteProtected},
        ErrorCase{"RenameOnReadOnlyDrive", [] { return FileRename(T("R:\\EXIST.TXT"), T("R:\\NEW.TXT")); },
                  DosWriteProtected},
        ErrorCase{"OpenOnMissingFolder", [] { return OpenRead("N:\\X"); }, DosDriveNotReady},
        ErrorCase{"ChangeDirOnMissingFolder", [] { return ChangeDir(T("N:\\")); }, DosDriveNotReady},
        ErrorCase{"FindFirstOnMissingFolder", [] { return Find("N:\\*.*", AttributeDirectory); }, DosDriveNotReady},
        ErrorCase{"MakeDirOnMissingFolder", [] { return MakeDir(T("N:\\NEW")); }, DosDriveNotReady},
        ErrorCase{"ReadUnmappedMemory", [] { return Read("P:\\MEM", 1, 1); }, DosHardwareFailure},
        ErrorCase{"SeekBeforeTheStart", [] { return Read("FILE.TXT", 1, 1, -1); }, DosAccessDenied},
        ErrorCase{"SeekOnAClosedFile", [] {
                      DosFile file;
                      FileCreate(file, T("NEW.TXT"), 1);
                      FileClose(file);
                      return FileSeek(file, 0);
                  }, DosFileNotOpen},
        ErrorCase{"CloseTwice", [] {
                      DosFile file;
                      FileCreate(file, T("NEW.TXT"), 1);
                      FileClose(file);
                      return FileClose(file);
                  }, DosFileNotOpen},
        ErrorCase{"OpenForReadingOnReadOnlyDrive", [] { return OpenRead("R:\\EXIST.TXT"); }, DosOk},
        ErrorCase{"OpenReadOnlyFileForReading", [] { return OpenRead("RO.TXT"); }, DosOk},
        ErrorCase{"FindFirstPlainFileWithDirAttribute", [] { return Find("FILE.TXT", AttributeDirectory); }, DosOk},
        ErrorCase{"ReadAllThereIs", [] { return Read("FILE.TXT", 5, 1); }, DosOk}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
