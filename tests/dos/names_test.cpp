// How DOS names meet host names: matching without regard to case, upper-case
// creation, wildcards, the drives and their current directories, and the
// walls of a drive that neither ".." nor a symbolic link gets through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/files.h"
#include "support/temp_folder.h"
#include "support/text.h"
#include "platform/dos/dirs.h"
#include "platform/linux/dos/drives.h"
#include "platform/dos/files.h"
#include "support/print.h"

namespace {

std::string CurrentDir() {
    Text path;
    GetCurrentDir(path);
    return S(path);
}

std::string ReadDos(const std::string& name) {
    DosFile file;
    int32_t size;
    char buffer[256];
    if (FileOpenForReading(file, T(name), 1) || FileSize(file, size) || size > 256 || FileRead(file, buffer, size))
        return "(cannot read " + name + ")";
    FileClose(file);
    return std::string(buffer, size);
}

DosError OpenRead(const std::string& name) {
    DosFile file;
    DosError error = FileOpenForReading(file, T(name), 1);
    if (!error) error = FileClose(file);
    return error;
}

DosError Create(const std::string& name) {
    DosFile file;
    DosError error = FileCreate(file, T(name), 1);
    if (!error) error = FileClose(file);
    return error;
}

// C: is base/C with base/C/WORK the start directory.
class Names : public testing::Test {
protected:
    TempFolder base;
    fs::path work = base / "C/WORK";
    void Start(const std::string& more = "") {
        fs::create_directories(work);
        std::string setting = "C=" + (base / "C").string() + more;
        ASSERT_TRUE(StartDrives(setting.c_str(), work.c_str()));
    }
};

struct MatchCase {
    const char* name;
    std::vector<std::string> hostFiles;  // each holds its own name
    std::string dosName;
    std::string expectedHostFile;
};
void PrintTo(const MatchCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("host files", c.hostFiles), Field("DOS name", c.dosName),
             Field("expected host file", c.expectedHostFile));
}

class Matching : public Names, public testing::WithParamInterface<MatchCase> {};

TEST_P(Matching, FindsTheHostFileWithoutRegardToCase) {
    Start();
    for (auto& name : GetParam().hostFiles) {
        fs::create_directories((work / name).parent_path());
        WriteFile(work / name, name);
    }
    EXPECT_EQ(ReadDos(GetParam().dosName), GetParam().expectedHostFile);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Matching,
    testing::Values(MatchCase{"LowerHostName", {"readme.txt"}, "README.TXT", "readme.txt"},
                    MatchCase{"MixedCaseBothSides", {"ReadMe.Txt"}, "rEADmE.tXT", "ReadMe.Txt"},
                    MatchCase{"DirectoryOnTheWay", {"docs/info.txt"}, "Docs\\Info.TXT", "docs/info.txt"},
                    MatchCase{"NameLongerThanDos", {"a-long-name-of-many.letters"}, "A-LONG-NAME-OF-MANY.LETTERS",
                              "a-long-name-of-many.letters"},
                    MatchCase{"UpperCaseSpellingFirst", {"abc.txt", "ABC.TXT"}, "abc.txt", "ABC.TXT"}),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

struct CreateCase {
    const char* name;
    std::function<DosError()> operation;
    std::string expectedNames;
};
void PrintTo(const CreateCase& c, std::ostream* os) { PrintRow(os, c.name, Field("expected names", c.expectedNames)); }

class Creating : public Names, public testing::WithParamInterface<CreateCase> {};

TEST_P(Creating, SpellsNewNamesInUpperCase) {
    Start();
    WriteFile(work / "old.txt", "old");
    ASSERT_EQ(GetParam().operation(), DosOk);
    EXPECT_EQ(HostNames(work), GetParam().expectedNames);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Creating,
    testing::Values(CreateCase{"File", [] { return Create("new.txt"); }, "NEW.TXT old.txt"},
                    CreateCase{"Directory", [] { return MakeDir(T("sub")); }, "SUB old.txt"},
                    CreateCase{"RenameTarget", [] { return FileRename(T("old.txt"), T("renamed.txt")); },
                               "RENAMED.TXT"},
                    CreateCase{"ExistingNameKept", [] { return Create("OLD.TXT"); }, "old.txt"}),
    [](const testing::TestParamInfo<CreateCase>& info) { return std::string(info.param.name); });

struct FindCase {
    const char* name;
    std::string pattern;
    uint8_t attribute;
    DosError expectedError;
    uint8_t expectedFound;
};
void PrintTo(const FindCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("pattern", c.pattern), Field("attribute", c.attribute),
             Field("expected error", c.expectedError), Field("expected found", c.expectedFound));
}

class Finding : public Names, public testing::WithParamInterface<FindCase> {};

TEST_P(Finding, MatchesNamesAndAttributes) {
    Start();
    fs::create_directories(work / "DIR");
    WriteFile(work / "file.txt", "");
    WriteFile(work / "RO.TXT", "");
    chmod((work / "RO.TXT").c_str(), 0444);
    WriteFile(work / "NOEXT", "");
    uint8_t found = 0xEE;
    EXPECT_EQ(FindFirst(T(GetParam().pattern), GetParam().attribute, found), GetParam().expectedError);
    if (GetParam().expectedError == DosOk) EXPECT_EQ(found, GetParam().expectedFound);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Finding,
    testing::Values(
        FindCase{"PlainFile", "FILE.TXT", AttributeDirectory, DosOk, 0},
        FindCase{"ReadOnlyFile", "RO.TXT", AttributeDirectory, DosOk, AttributeReadOnly},
        FindCase{"Directory", "dir", AttributeDirectory, DosOk, AttributeDirectory},
        FindCase{"PlainFilesOnlyWithoutDirAttribute", "D*.*", 0, DosNoMoreFiles, 0},
        FindCase{"StarInExtension", "F*.T*", 0, DosOk, 0},
        FindCase{"QuestionMarks", "?IL?.TXT", 0, DosOk, 0},
        FindCase{"QuestionMarksPastTheEnd", "FILE????.TXT", 0, DosOk, 0},
        FindCase{"StarAloneWantsNoExtension", "F*", AttributeDirectory, DosNoMoreFiles, 0},
        FindCase{"StarAloneFindsNameWithout", "NO*", AttributeDirectory, DosOk, 0},
        FindCase{"BareDriveIsCurrentDir", "C:", AttributeDirectory, DosOk, AttributeDirectory},
        FindCase{"DriveRoot", "C:\\", AttributeDirectory, DosOk, AttributeDirectory},
        FindCase{"RootOfTheCurrentDrive", "\\", AttributeDirectory, DosOk, AttributeDirectory},
        FindCase{"DriveRootIsNoPlainFile", "C:\\", 0, DosNoMoreFiles, 0},
        FindCase{"TrailingBackslashOnFile", "FILE.TXT\\", AttributeDirectory, DosPathNotFound, 0}),
    [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST_F(Names, EveryDriveKeepsItsOwnCurrentDirectory) {
    fs::create_directories(base / "D/TOOLS/BIN");
    Start(",D=" + (base / "D").string());
    EXPECT_EQ(CurrentDir(), "C:\\WORK");
    ASSERT_EQ(ChangeDir(T("d:\\tools")), DosOk);
    EXPECT_EQ(CurrentDir(), "D:\\TOOLS");
    ASSERT_EQ(ChangeDir(T("BIN")), DosOk);
    EXPECT_EQ(CurrentDir(), "D:\\TOOLS\\BIN");
    ASSERT_EQ(ChangeDir(T("C:")), DosOk);
    EXPECT_EQ(CurrentDir(), "C:\\WORK");
    EXPECT_EQ(ChangeDir(T("D:\\NOPE")), DosPathNotFound);
    EXPECT_EQ(CurrentDir(), "C:\\WORK") << "a failed change moved the current drive";
    // A path on another drive without a backslash starts in that drive's directory.
    ASSERT_EQ(Create("D:X.TXT"), DosOk);
    EXPECT_TRUE(fs::exists(base / "D/TOOLS/BIN/X.TXT"));
    ASSERT_EQ(ChangeDir(T("D:\\")), DosOk);
    EXPECT_EQ(CurrentDir(), "D:\\");
}

TEST_F(Names, DotDotStopsAtTheDriveRoot) {
    Start();
    WriteFile(base / "OUTSIDE.TXT", "outside");
    ASSERT_EQ(ChangeDir(T("..\\..\\..")), DosOk);
    EXPECT_EQ(CurrentDir(), "C:\\");
    EXPECT_EQ(OpenRead("..\\OUTSIDE.TXT"), DosFileNotFound);
    ASSERT_EQ(Create("WORK\\..\\..\\..\\ESCAPE.TXT"), DosOk);
    EXPECT_TRUE(fs::exists(base / "C/ESCAPE.TXT"));
    EXPECT_FALSE(fs::exists(base / "ESCAPE.TXT"));
}

struct LinkCase {
    const char* name;
    std::function<DosError()> operation;
    DosError expected;
};
void PrintTo(const LinkCase& c, std::ostream* os) { PrintRow(os, c.name, Field("expected", c.expected)); }

class Links : public Names, public testing::WithParamInterface<LinkCase> {};

TEST_P(Links, NeverLeadOutOfTheDrive) {
    Start();
    fs::create_directories(base / "OUTSIDE");
    fs::create_directories(base / "C/INSIDE");
    WriteFile(base / "OUTSIDE/SECRET.TXT", "secret");
    WriteFile(base / "C/INSIDE/FILE.TXT", "inside");
    fs::create_directory_symlink(base / "OUTSIDE", work / "OUT");
    fs::create_directory_symlink(base / "OUTSIDE", work / "out2");
    fs::create_symlink(base / "OUTSIDE/SECRET.TXT", work / "LEAK.TXT");
    fs::create_symlink(base / "NOWHERE.TXT", work / "GONE.TXT");
    fs::create_directory_symlink("../INSIDE", work / "IN");
    // A sibling of the drive's folder whose name begins with the folder's name.
    fs::create_directories(base / "CC");
    fs::create_directory_symlink(base / "CC", base / "C/LINK");
    EXPECT_EQ(GetParam().operation(), GetParam().expected);
    EXPECT_EQ(HostNames(base / "OUTSIDE"), "SECRET.TXT");
    EXPECT_EQ(HostNames(base / "CC"), "");
    EXPECT_EQ(ReadFile(base / "OUTSIDE/SECRET.TXT"), "secret");
    EXPECT_FALSE(fs::exists(base / "NOWHERE.TXT"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, Links,
    testing::Values(
        LinkCase{"OpenThroughDirLink", [] { return OpenRead("OUT\\SECRET.TXT"); }, DosAccessDenied},
        LinkCase{"OpenFileLink", [] { return OpenRead("LEAK.TXT"); }, DosAccessDenied},
        LinkCase{"CreateThroughDirLink", [] { return Create("OUT\\NEW.TXT"); }, DosAccessDenied},
        LinkCase{"LowerCaseDirLink", [] { return Create("OUT2\\NEW.TXT"); }, DosAccessDenied},
        LinkCase{"CreateOverFileLink", [] { return Create("LEAK.TXT"); }, DosAccessDenied},
        LinkCase{"EraseFileLink", [] { return FileErase(T("LEAK.TXT")); }, DosAccessDenied},
        LinkCase{"ChangeIntoDirLink", [] { return ChangeDir(T("OUT")); }, DosAccessDenied},
        LinkCase{"FindDirLink", [] {
                     uint8_t found;
                     return FindFirst(T("OUT"), AttributeDirectory, found);
                 }, DosAccessDenied},
        LinkCase{"CreateOverDanglingLink", [] { return Create("GONE.TXT"); }, DosAccessDenied},
        LinkCase{"CreateThroughLinkToSiblingOfTheSamePrefix", [] { return Create("C:\\LINK\\NEW.TXT"); },
                 DosAccessDenied},
        LinkCase{"LinkInsideTheDrive", [] { return OpenRead("IN\\FILE.TXT"); }, DosOk}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

struct StartCase {
    const char* name;
    const char* setting;  // % stands for the test's folder; null for none
    const char* start;    // below the test's folder
    const char* expected;  // the current directory, or null when the start must fail
};
void PrintTo(const StartCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("setting", c.setting), Field("start", c.start), Field("expected", c.expected));
}

class Starting : public testing::TestWithParam<StartCase> {};

TEST_P(Starting, ReadsTheSettingAndFindsTheStartDirectory) {
    TempFolder base;
    fs::create_directories(base / "C/WORK/SUB");
    fs::create_directories(base / "C/WORKSHOP");
    std::string setting = GetParam().setting ? GetParam().setting : "";
    for (size_t at; (at = setting.find('%')) != std::string::npos;) setting.replace(at, 1, base.path.string());
    testing::internal::CaptureStderr();
    bool started = StartDrives(GetParam().setting ? setting.c_str() : nullptr, (base / GetParam().start).c_str());
    std::string err = testing::internal::GetCapturedStderr();
    if (!GetParam().expected) {
        EXPECT_FALSE(started);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.back(), '\n');
        return;
    }
    ASSERT_TRUE(started) << err;
    EXPECT_EQ(err, "");
    std::string expected = GetParam().expected;
    if (!GetParam().setting) {
        // The default drive C is the host's root.
        std::string host = base.path.string();
        std::transform(host.begin(), host.end(), host.begin(), [](char c) { return c == '/' ? '\\' : toupper(c); });
        expected = "C:" + host + expected;
    }
    EXPECT_EQ(CurrentDir(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drives, Starting,
    testing::Values(StartCase{"DefaultIsHostRoot", nullptr, "C/WORK", "\\C\\WORK"},
                    StartCase{"ClosestFolderWins", "C=%,D=%/C/WORK", "C/WORK/SUB", "D:\\SUB"},
                    StartCase{"LowerCaseLetter", "c=%/C", "C/WORK/SUB", "C:\\WORK\\SUB"},
                    StartCase{"ReadOnlyDrive", "E=%/C:ro", "C/WORK", "E:\\WORK"},
                    StartCase{"FolderThatIsMissingIsPassedOver", "C=%/MISSING,D=%/C", "C/WORK", "D:\\WORK"},
                    StartCase{"StartAtDriveRoot", "C=%/C", "C", "C:\\"},
                    StartCase{"Empty", "", "C", nullptr},
                    StartCase{"LetterOnly", "C", "C", nullptr},
                    StartCase{"NoFolder", "C=", "C", nullptr},
                    StartCase{"NoFolderBeforeReadOnly", "C=:ro", "C", nullptr},
                    StartCase{"NotALetter", "1=%", "C", nullptr},
                    StartCase{"LetterTwice", "C=%,c=%/C", "C", nullptr},
                    StartCase{"EmptyEntry", "C=%,", "C", nullptr},
                    StartCase{"StartOnNoDrive", "C=%/C/WORK/SUB", "C", nullptr},
                    StartCase{"SiblingOfTheSamePrefixIsOnNoDrive", "C=%/C/WORK", "C/WORKSHOP", nullptr}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
