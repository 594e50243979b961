// Host names as users make them: folder names with characters that DOS
// refuses in names it makes, names beyond ASCII in UTF-8, and host names that
// spell nothing in code page 437.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/files.h"
#include "support/temp_folder.h"
#include "support/print.h"
#include "support/text.h"
#include "platform/dos/dirs.h"
#include "platform/linux/dos/drives.h"
#include "platform/dos/files.h"

namespace {

std::string CurrentDir() {
    Text path;
    GetCurrentDir(path);
    return S(path);
}

DosError Create(const std::string& name) {
    DosFile file;
    DosError error = FileCreate(file, T(name), 1);
    if (!error) error = FileClose(file);
    return error;
}

std::string ReadDos(const std::string& name) {
    DosFile file;
    char buffer[64];
    int32_t read = 0;
    if (FileOpenForReading(file, T(name), 1) || FileReadSome(file, buffer, sizeof buffer, read)) return "(unread)";
    FileClose(file);
    return std::string(buffer, size_t(read));
}

struct FolderCase {
    const char* name;
    std::string host;  // the folder's host name
    std::string dos;   // its DOS spelling
};
void PrintTo(const FolderCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("host", c.host), Field("dos", c.dos));
}

class AnyFolderName : public testing::TestWithParam<FolderCase> {};

// The start directory and everything in it are used whatever the folder's
// name holds.
TEST_P(AnyFolderName, IsFoundAndUsed) {
    TempFolder base;
    fs::path folder = base / "C/WORK" / GetParam().host;
    fs::create_directories(folder);
    WriteFile(folder / "in.txt", "inside");
    std::string setting = "C=" + (base / "C").string();
    ASSERT_TRUE(StartDrives(setting.c_str(), folder.c_str()));
    std::string full = "C:\\WORK\\" + GetParam().dos;
    EXPECT_EQ(CurrentDir(), full);
    EXPECT_EQ(ReadDos("IN.TXT"), "inside");
    EXPECT_EQ(ReadDos(full + "\\IN.TXT"), "inside");
    ASSERT_EQ(Create("MADE.TXT"), DosOk);
    EXPECT_TRUE(fs::exists(folder / "MADE.TXT"));
    uint8_t found = 0;
    EXPECT_EQ(FindFirst(T(full), AttributeDirectory, found), DosOk);
    EXPECT_EQ(found, AttributeDirectory);
    ASSERT_EQ(ChangeDir(T("C:\\")), DosOk);
    EXPECT_EQ(ChangeDir(T(full)), DosOk);
    EXPECT_EQ(CurrentDir(), full);
}

INSTANTIATE_TEST_SUITE_P(
    HostNames, AnyFolderName,
    testing::Values(FolderCase{"Plus", "c++", "C++"}, FolderCase{"Brackets", "[2026] build", "[2026] BUILD"},
                    FolderCase{"CommaEqualsSemicolon", "a,b=c;d", "A,B=C;D"},
                    FolderCase{"QuestionMarkAndStar", "what?*", "WHAT?*"},
                    FolderCase{"QuotesPipesAngles", "\"x\"|<y>", "\"X\"|<Y>"},
                    FolderCase{"ControlCode", "tab\there", "TAB\tHERE"},
                    FolderCase{"Utf8Umlauts", "\xc3\x84rger \xc3\xbc", "\x8eRGER \x81"},
                    FolderCase{"NoCodePage437Spelling", "\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},
                    FolderCase{"NotUtf8", "\xff\xfe", "\xff\xfe"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// A wildcard in a name without wildcards is a character like any other.
TEST(HostNames, AStarInANameMatchesOnlyItself) {
    TempFolder base;
    fs::create_directories(base / "C");
    WriteFile(base / "C/ab.txt", "ab");
    WriteFile(base / "C/a*.txt", "star");
    std::string setting = "C=" + (base / "C").string();
    ASSERT_TRUE(StartDrives(setting.c_str(), (base / "C").c_str()));
    EXPECT_EQ(ReadDos("A*.TXT"), "star");
    fs::remove(base / "C/a*.txt");
    EXPECT_EQ(ReadDos("A*.TXT"), "(unread)");
}

struct MadeCase {
    const char* name;
    std::function<DosError()> make;
    DosError expected;
};
void PrintTo(const MadeCase& c, std::ostream* os) { PrintRow(os, c.name, Field("expected", c.expected)); }

class MadeNames : public testing::TestWithParam<MadeCase> {};

// DOS refuses these characters in the names it makes, whatever the host has.
TEST_P(MadeNames, RefuseWhatDosRefuses) {
    TempFolder base;
    fs::create_directories(base / "C/c++");
    WriteFile(base / "C/old.txt", "");
    std::string setting = "C=" + (base / "C").string();
    ASSERT_TRUE(StartDrives(setting.c_str(), (base / "C").c_str()));
    EXPECT_EQ(GetParam().make(), GetParam().expected);
    EXPECT_EQ(HostNames(base / "C"), "c++ old.txt");
}

INSTANTIATE_TEST_SUITE_P(
    HostNames, MadeNames,
    testing::Values(MadeCase{"CreatePlus", [] { return Create("A+B.TXT"); }, DosPathNotFound},
                    MadeCase{"CreateSemicolon", [] { return Create("A;B"); }, DosPathNotFound},
                    MadeCase{"MakeDirBracket", [] { return MakeDir(T("[2026]")); }, DosPathNotFound},
                    MadeCase{"MakeDirComma", [] { return MakeDir(T("A,B")); }, DosPathNotFound},
                    MadeCase{"MakeDirInAFolderWithPlus", [] { return MakeDir(T("C++\\X=Y")); }, DosPathNotFound},
                    MadeCase{"RenameToEquals", [] { return FileRename(T("OLD.TXT"), T("A=B")); }, DosPathNotFound},
                    MadeCase{"MakeDirOverTheExisting", [] { return MakeDir(T("C++")); }, DosAccessDenied}),
    [](const testing::TestParamInfo<MadeCase>& info) { return std::string(info.param.name); });

struct Utf8Case {
    const char* name;
    std::vector<std::string> hostBefore;  // folders made first
    std::function<DosError()> operation;
    std::string hostAfter;  // the host names in C afterwards
};
void PrintTo(const Utf8Case& c, std::ostream* os) { PrintRow(os, c.name, Field("host names after", c.hostAfter)); }

class Utf8Names : public testing::TestWithParam<Utf8Case> {};

// Names cross to the host as the UTF-8 spelling of their code page 437
// glyphs, and are matched back the same way.
TEST_P(Utf8Names, CrossAsUtf8) {
    TempFolder base;
    fs::create_directories(base / "C");
    for (auto& name : GetParam().hostBefore) fs::create_directories(base / "C" / name);
    WriteFile(base / "C/old.txt", "");
    std::string setting = "C=" + (base / "C").string();
    ASSERT_TRUE(StartDrives(setting.c_str(), (base / "C").c_str()));
    EXPECT_EQ(GetParam().operation(), DosOk);
    EXPECT_EQ(HostNames(base / "C"), GetParam().hostAfter);
}

INSTANTIATE_TEST_SUITE_P(
    HostNames, Utf8Names,
    testing::Values(
        Utf8Case{"CreateFile", {}, [] { return Create("\x9a" "BER.TXT"); }, "old.txt \xc3\x9c" "BER.TXT"},
        Utf8Case{"MakeDir", {}, [] { return MakeDir(T("C:\\\x9a" "BER")); }, "old.txt \xc3\x9c" "BER"},
        Utf8Case{"BoxAndGreek", {}, [] { return Create("\xc9\xcd\xe0.TXT"); },
                 "old.txt \xe2\x95\x94\xe2\x95\x90\xce\xb1.TXT"},
        Utf8Case{"RenameTarget", {}, [] { return FileRename(T("OLD.TXT"), T("\x94L.TXT")); }, "\xc3\xb6L.TXT"},
        Utf8Case{"ExistingFolderIsNoSecondOne", {"\xc3\x9c" "BER"}, [] {
                     uint8_t found;
                     DosError error = FindFirst(T("C:\\\x9a" "BER"), AttributeDirectory, found);
                     if (!error) error = ChangeDir(T("C:\\\x9a" "BER"));
                     return error ? error : Create("IN.TXT");
                 }, "old.txt \xc3\x9c" "BER"},
        Utf8Case{"LowerCaseHostFound", {"\xc3\xbc" "ber"}, [] { return ChangeDir(T("\x81" "BER")); },
                 "old.txt \xc3\xbc" "ber"}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(HostNames, AStartDirectoryPastTheLimitSaysSo) {
    TempFolder base;
    fs::path deep = base / "C" / std::string(200, 'a') / std::string(60, 'b');
    fs::create_directories(deep);
    std::string setting = "C=" + (base / "C").string();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartDrives(setting.c_str(), deep.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "the current directory has a DOS path longer than 255 characters\n");
}

// Two bytes of UTF-8 are one DOS character: the limit counts DOS characters.
TEST(HostNames, TheLimitCountsDosCharacters) {
    TempFolder base;
    std::string umlauts;
    for (int i = 0; i < 120; ++i) umlauts += "\xc3\xbc";
    fs::path deep = base / "C" / umlauts / std::string(100, 'b');
    fs::create_directories(deep);
    std::string setting = "C=" + (base / "C").string();
    ASSERT_TRUE(StartDrives(setting.c_str(), deep.c_str()));
    EXPECT_EQ(CurrentDir(), "C:\\" + std::string(120, '\x81') + "\\" + std::string(100, 'B'));
}

}  // namespace
