// The key feeder and the DOSBox harness, with a small DOS program that logs
// every key it gets (keylog.asm).
#include <gtest/gtest.h>

#include <stdexcept>

#include "dosbox_harness.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "support/print.h"

namespace {

struct ScriptCase {
    const char* name;
    std::string script;
    std::vector<std::uint16_t> words;
};

void PrintTo(const ScriptCase& c, std::ostream* out) {
    PrintRow(out, c.name, Field("script", testing::PrintToString(c.script)), Field("words", c.words));
}

constexpr std::uint16_t EnterWord = TypedWord(EnterKeyScan, KeyEnter), EscWord = TypedWord(EscKeyScan, KeyEsc);

class KeyScriptWords : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScriptWords, AreWhatTheBiosHandsOver) { EXPECT_EQ(KeyWords(GetParam().script), GetParam().words); }

const ScriptCase scriptCases[] = {
    {"Empty", "", {}},
    {"LettersAndDigits", "aZ1", {0x1E61, 0x2C5A, 0x0231}},
    {"PathCharacters", "c:\\ x", {0x2E63, 0x273A, 0x2B5C, 0x3920, 0x2D78}},
    {"NamedPlainKeys", "{Enter}{Esc}{Tab}{Bksp}",
     {EnterWord, EscWord, TypedWord(TabKeyScan, KeyTab), TypedWord(BackspaceKeyScan, KeyBackspace)}},
    {"FunctionKeys", "{F1}{F10}{F11}{F12}",
     {ExtendedWord(ScanF1), ExtendedWord(ScanF10), ExtendedWord(ScanF11), ExtendedWord(ScanF12)}},
    {"CursorKeys", "{Home}{End}{Left}{Right}{Up}{Down}",
     {ExtendedWord(ScanHome), ExtendedWord(ScanEnd), ExtendedWord(ScanLeft), ExtendedWord(ScanRight),
      ExtendedWord(ScanUp), ExtendedWord(ScanDown)}},
    {"EditingKeys", "{PgUp}{PgDn}{Ins}{Del}",
     {ExtendedWord(ScanPgUp), ExtendedWord(ScanPgDn), ExtendedWord(ScanIns), ExtendedWord(ScanDel)}},
    {"DoubledBrace", "{{", {0x1A7B}},
    {"Codes", "{200}{65}", {0x00C8, 0x0041}},
    {"Utf8Letter", "\xC3\xA9", {0x0082}},  // é, code page 437's 82h
    {"ZeroThenScanCodeNumber", "{0}{" + std::to_string(ScanF1) + "}", {ExtendedWord(ScanF1)}},
    {"ZeroThenScanCodeCharacter", "{0}H{0}{{", {ExtendedWord(ScanUp), ExtendedWord('{')}},
    {"Breaks", "{Break}a{Break}{Break}", {BreakWord, 0x1E61, BreakWord, BreakWord}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, KeyScriptWords, ::testing::ValuesIn(scriptCases),
                         [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST(KeyScriptWords, AMalformedOrUntypableScriptIsRefused) {
    for (const char* script : {"{Nope}", "{256}", "{Enter", "\xFF", "{0}", "{0}{Up}", "{0}{0}", "{0}{Break}a"})
        EXPECT_THROW(KeyWords(script), std::invalid_argument) << script;
}

// KEYLOG's log: per key the test's word, the read's word, the breaks seen.
struct LoggedKey {
    std::uint16_t tested, read, breaks;
    bool operator==(const LoggedKey& o) const { return tested == o.tested && read == o.read && breaks == o.breaks; }
};

void PrintTo(const LoggedKey& k, std::ostream* out) {
    *out << std::hex << "{" << k.tested << ", " << k.read << ", " << k.breaks << "}";
}

std::vector<LoggedKey> ReadLog(const fs::path& path) {
    std::string bytes = ReadFile(path);
    std::vector<LoggedKey> keys;
    auto word = [&](std::size_t at) { return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8); };
    for (std::size_t at = 0; at + 6 <= bytes.size(); at += 6) keys.push_back({word(at), word(at + 2), word(at + 4)});
    return keys;
}

struct KeyLogRun : ::testing::Test {
    fs::path drive = MakeTempDir("dosdrive");
    void SetUp() override { fs::copy_file(DosTestProgram("KEYLOG.COM"), drive / "KEYLOG.COM"); }
    void TearDown() override { fs::remove_all(drive); }
    RunResult Run(const std::string& keys) { return RunInDosBox({drive, "\\", "KEYLOG.COM", keys}); }
};

TEST_F(KeyLogRun, KeysArriveWholeAtTheTestAndTheReadOfBothFunctionPairs) {
    RunResult r = Run("a{F1}Z{Enter}{0}{" + std::to_string(ScanUp) + "}{Esc}");
    EXPECT_EQ(r.exitCode, 6);
    EXPECT_EQ(r.out, "keylog\r\n");
    EXPECT_EQ(r.err, "");
    std::vector<LoggedKey> expected = {{0x1E61, 0x1E61, 0},
                                       {ExtendedWord(ScanF1), ExtendedWord(ScanF1), 0},
                                       {0x2C5A, 0x2C5A, 0},
                                       {EnterWord, EnterWord, 0},
                                       {ExtendedWord(ScanUp), ExtendedWord(ScanUp), 0},
                                       {EscWord, EscWord, 0}};
    EXPECT_EQ(ReadLog(drive / "KEYS.LOG"), expected);
}

TEST_F(KeyLogRun, ASnapshotAtEveryKeyReadAndOneAtTheEnd) {
    RunResult r = Run("ab{Esc}");
    ASSERT_EQ(r.snapshots.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.snapshots[i].event, "read-key") << i;
    const Snapshot& end = r.snapshots[3];
    EXPECT_EQ(end.event, "exit");
    EXPECT_EQ(end.exitCode, 3);
    EXPECT_EQ(r.exitCode, 3);
    // The program starts on an empty text screen with the cursor at the top left.
    const Snapshot& first = r.snapshots[0];
    EXPECT_EQ(first.cursorColumn, 1);
    EXPECT_EQ(first.cursorRow, 1);
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            ASSERT_EQ(first.Char(column, row), ' ') << column << "," << row;
            ASSERT_EQ(first.Attr(column, row), 7) << column << "," << row;
        }
    // Each read sees the keys before it on the top row, the cursor on the last.
    const Snapshot& third = r.snapshots[2];
    EXPECT_EQ(third.Text(1, 1, 2), "ab");
    EXPECT_EQ(third.Attr(1, 1), 0x1E);
    EXPECT_EQ(third.Attr(2, 1), 0x1E);
    EXPECT_EQ(third.cursorColumn, 2);
    EXPECT_EQ(third.cursorRow, 1);
    EXPECT_EQ(third.attribute, 0x1E) << "the attribute of the cell under the cursor";
    EXPECT_EQ(end.Text(1, 1, 3), "ab\x1B");
    EXPECT_EQ(end.cursorColumn, 3);
    EXPECT_EQ(end.cursorStart, 0);
    EXPECT_EQ(end.cursorEnd, 7);
    EXPECT_EQ(end.retraces, 0) << "no retrace is counted from outside the program";
    // KEYLOG set colour register 1 to 11h 22h 33h; the others are the text mode's.
    std::string palette = StandardPalette();
    palette.replace(6, 6, "112233");
    EXPECT_EQ(end.palette, palette);
}

TEST_F(KeyLogRun, UsedUpKeysEndTheProgramWith254AfterALastSnapshot) {
    RunResult r = Run("ab");
    EXPECT_EQ(r.exitCode, 254);
    EXPECT_EQ(r.err, "out of keys\n");
    EXPECT_FALSE(fs::exists(drive / "KEYS.LOG")) << "the program must not get past the key it asked for";
    ASSERT_EQ(r.snapshots.size(), 3u);
    EXPECT_EQ(r.snapshots[1].event, "read-key");
    EXPECT_EQ(r.Last().event, "exit");
    EXPECT_EQ(r.Last().exitCode, 254);
    EXPECT_EQ(r.Last().Text(1, 1, 2), "ab");
}

TEST_F(KeyLogRun, AnEndThroughInt20hIsExitCodeZero) {
    RunResult r = Run("x!");
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.snapshots.empty());
    EXPECT_EQ(r.Last().event, "exit");
    EXPECT_EQ(r.Last().exitCode, 0);
    EXPECT_EQ(ReadLog(drive / "KEYS.LOG").size(), 2u);
}

TEST_F(KeyLogRun, CtrlBreakRaisesInt1BhSetsTheBiosFlagAndLeavesAZeroKey) {
    // Pressed once the key before it has been read (so before KEYLOG logs
    // that key), or at the first key service.
    RunResult r = Run("{Break}a{Break}b{Esc}");
    EXPECT_EQ(r.exitCode, 5);
    std::vector<LoggedKey> expected = {{0x0000, 0x0000, 0x8001}, {0x1E61, 0x1E61, 0x8002}, {0x0000, 0x0000, 0x8002},
                                       {0x3062, 0x3062, 0x8002}, {EscWord, EscWord, 0x8002}};
    EXPECT_EQ(ReadLog(drive / "KEYS.LOG"), expected);
}

TEST(DosBoxRun, RunsAProgramInItsStartFolderUnderAnyExtension) {
    fs::path drive = MakeTempDir("dosdrive");
    fs::create_directories(drive / "REL" / "DOCS");
    fs::copy_file(DosTestProgram("DONEFLAG.COM"), drive / "REL" / "DOCS" / "MOX-INFO.EXE");
    RunResult r = RunInDosBox({drive, "\\REL", "DOCS\\MOX-INFO.EXE", ""});
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(ReadFile(drive / "REL" / "DOCS" / "MOX-INFO.RAN"), "ran\r\n");
    ASSERT_EQ(r.snapshots.size(), 1u) << "no key was read";
    EXPECT_EQ(r.Last().exitCode, 7);
    fs::remove_all(drive);
}

TEST_F(KeyLogRun, AKeyFileLargerThanTheFeederHoldsIsRefusedBeforeTheRun) {
    try {
        Run(std::string(4097, 'a'));
        FAIL() << "the run went ahead";
    } catch (const std::runtime_error& refused) {
        EXPECT_NE(std::string(refused.what()).find("more than 4096 keys"), std::string::npos) << refused.what();
    }
    EXPECT_FALSE(fs::exists(drive / "KEYS.LOG"));
    Run(std::string(4095, 'a') + "{Esc}");
    std::vector<LoggedKey> keys = ReadLog(drive / "KEYS.LOG");
    ASSERT_EQ(keys.size(), 4096u) << "4,096 keys are taken";
    EXPECT_EQ(keys.back().read, EscWord);
}

}  // namespace
