#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/linux/cp437.h"
#include "platform/linux/headless/keyscript.h"
#include "platform/pc/keyboard.h"
#include "support/print.h"

namespace {

constexpr int X = ScriptExtended;

// Every key of a script, up to its end or the first malformed key.
std::vector<int> KeysOf(const std::string& script) {
    std::vector<int> keys;
    const char* cursor = script.c_str();
    for (;;) {
        int key = NextScriptKey(cursor);
        keys.push_back(key);
        if (key == ScriptEnd || key == ScriptMalformed) return keys;
    }
}

struct ScriptCase {
    const char* name;
    std::string script;
    std::vector<int> keys;
};
void PrintTo(const ScriptCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("script", c.script), Field("keys", c.keys));
}

class KeyScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScript, DeliversItsKeys) { EXPECT_EQ(KeysOf(GetParam().script), GetParam().keys); }

const ScriptCase scriptCases[] = {
    {"Empty", "", {ScriptEnd}},
    {"PlainCharacters", "aZ1 }", {'a', 'Z', '1', ' ', '}', ScriptEnd}},
    {"ControlCharacterAsItStands", "\t\n", {'\t', '\n', ScriptEnd}},
    {"Enter", "{Enter}", {KeyEnter, ScriptEnd}},
    {"Esc", "{Esc}", {KeyEsc, ScriptEnd}},
    {"Tab", "{Tab}", {KeyTab, ScriptEnd}},
    {"Bksp", "{Bksp}", {KeyBackspace, ScriptEnd}},
    {"Home", "{Home}", {X + ScanHome, ScriptEnd}},
    {"End", "{End}", {X + ScanEnd, ScriptEnd}},
    {"Left", "{Left}", {X + ScanLeft, ScriptEnd}},
    {"Right", "{Right}", {X + ScanRight, ScriptEnd}},
    {"Up", "{Up}", {X + ScanUp, ScriptEnd}},
    {"Down", "{Down}", {X + ScanDown, ScriptEnd}},
    {"PgUp", "{PgUp}", {X + ScanPgUp, ScriptEnd}},
    {"PgDn", "{PgDn}", {X + ScanPgDn, ScriptEnd}},
    {"Ins", "{Ins}", {X + ScanIns, ScriptEnd}},
    {"Del", "{Del}", {X + ScanDel, ScriptEnd}},
    {"F1ToF10", "{F1}{F2}{F3}{F4}{F5}{F6}{F7}{F8}{F9}{F10}",
     {X + ScanF1, X + ScanF2, X + ScanF3, X + ScanF4, X + ScanF5, X + ScanF6, X + ScanF7, X + ScanF8, X + ScanF9,
      X + ScanF10, ScriptEnd}},
    {"F11F12", "{F11}{F12}", {X + ScanF11, X + ScanF12, ScriptEnd}},
    {"NumberZero", "{0}", {0, ScriptEnd}},
    {"NumberLargest", "{255}", {255, ScriptEnd}},
    {"NumberLeadingZeros", "{007}", {7, ScriptEnd}},
    {"Break", "a{Break}b", {'a', ScriptBreak, 'b', ScriptEnd}},
    {"DoubledBrace", "{{", {'{', ScriptEnd}},
    {"DoubledBraceBeforeName", "{{Esc}", {'{', 'E', 's', 'c', '}', ScriptEnd}},
    {"Utf8TwoBytes", "\xC3\xA9\xC3\x9F", {0x82, 0xE1, ScriptEnd}},
    {"Utf8ThreeBytes", "\xE2\x96\x91\xE2\x8C\x82", {0xB0, 0x7F, ScriptEnd}},
    {"Utf8NoBreakSpace", "\xC2\xA0", {0xFF, ScriptEnd}},
    {"Utf8ControlGlyph", "\xE2\x98\xBA", {1, ScriptEnd}},
    {"MixedSequence", "x{Down}\xC3\xA9{13}", {'x', X + ScanDown, 0x82, 13, ScriptEnd}},
    {"UnknownName", "{Entr}", {ScriptMalformed}},
    {"NameInWrongCase", "{enter}", {ScriptMalformed}},
    {"EmptyName", "{}", {ScriptMalformed}},
    {"F13", "{F13}", {ScriptMalformed}},
    {"UnclosedBrace", "ab{Enter", {'a', 'b', ScriptMalformed}},
    {"LoneBrace", "{", {ScriptMalformed}},
    {"NumberOver255", "{256}", {ScriptMalformed}},
    {"HugeNumber", "{99999999999999999999}", {ScriptMalformed}},
    {"SignedNumber", "{-1}", {ScriptMalformed}},
    {"CharacterNotInCodePage", "\xE2\x82\xAC", {ScriptMalformed}},
    {"CutUtf8", "\xC3", {ScriptMalformed}},
    {"StrayContinuationByte", "\x80", {ScriptMalformed}},
    {"OverlongUtf8", "\xC1\x81", {ScriptMalformed}},
    {"OverlongThreeByteGlyph", "\xE0\x82\xA2", {ScriptMalformed}},
    {"OverlongFourByteGlyph", "\xF0\x82\x96\xA0", {ScriptMalformed}},
    {"GlyphAfterAscii", "a\xC2\xA2", {'a', 0x9B, ScriptEnd}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, KeyScript, testing::ValuesIn(scriptCases),
                         [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

TEST(KeyScript, MalformedKeyLeavesTheCursor) {
    for (const char* script : {"{Entr}x", "{Enter", "{300}", "\xE2\x82\xAC"}) {
        const char* cursor = script;
        EXPECT_EQ(NextScriptKey(cursor), ScriptMalformed) << script;
        EXPECT_EQ(cursor, script) << script;
    }
    const char* none = nullptr;
    EXPECT_EQ(NextScriptKey(none), ScriptEnd);
}

TEST(KeyScript, EveryCodeByNumberAndByItsGlyph) {
    for (int code = 0; code < 256; ++code) {
        std::string number = "{" + std::to_string(code) + "}";
        EXPECT_EQ(KeysOf(number), (std::vector<int>{code, ScriptEnd})) << number;
        if (code == 0 || code == '{') continue;  // 00h shows as a blank; "{" opens a name
        uint32_t point = Cp437Glyph(code);
        std::string glyph;
        if (point < 0x80) glyph = char(point);
        else if (point < 0x800) glyph = {char(0xC0 | point >> 6), char(0x80 | (point & 63))};
        else glyph = {char(0xE0 | point >> 12), char(0x80 | (point >> 6 & 63)), char(0x80 | (point & 63))};
        EXPECT_EQ(KeysOf(glyph), (std::vector<int>{code, ScriptEnd})) << "code " << code;
    }
}

// Arbitrary bytes: each step moves the cursor forward and never past the
// terminator, or stops where it is.
TEST(KeyScript, ArbitraryBytesNeverOverrun) {
    std::mt19937 random(437);
    const std::string alphabet = "{}{}0123456789EnterF1Break\xC3\xA9\xE2\x96\x91\x80\xFF";
    for (int round = 0; round < 20000; ++round) {
        std::string script;
        for (int n = random() % 12; n > 0; --n)
            script += random() % 3 ? alphabet[random() % alphabet.size()] : char(1 + random() % 255);
        const char* cursor = script.c_str();
        const char* end = cursor + script.size();
        for (;;) {
            const char* before = cursor;
            int key = NextScriptKey(cursor);
            ASSERT_LE(cursor, end);
            if (key == ScriptEnd || key == ScriptMalformed) {
                ASSERT_EQ(cursor, before);
                ASSERT_TRUE(key == ScriptMalformed || before == end);
                break;
            }
            ASSERT_GT(cursor, before);
            ASSERT_TRUE((key >= 0 && key <= 255) || key == ScriptBreak || (key > X && key <= X + ScanF12));
        }
    }
}

}  // namespace
