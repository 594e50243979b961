#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/glyphs.h"
#include "platform/linux/terminal/keys.h"
#include "support/print.h"

namespace {

int X(int scan) { return KeyExtended | scan; }

// Decodes bytes that arrive in reads of chunk bytes, as the console does:
// after each read only complete keys, and at the end (the Esc wait over)
// whatever is left.
std::vector<int> Decode(const std::string& bytes, size_t chunk) {
    std::vector<uint8_t> buffer;
    std::vector<int> keys;
    auto drain = [&](bool complete) {
        while (!buffer.empty()) {
            int key = 12345;
            int used = DecodeKey(buffer.data(), int(buffer.size()), complete, key);
            if (complete) EXPECT_GT(used, 0) << "a complete buffer must always be consumed";
            if (!used) return;
            EXPECT_LE(used, int(buffer.size()));
            buffer.erase(buffer.begin(), buffer.begin() + used);
            if (key != KeyNone) keys.push_back(key);
        }
    };
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        buffer.insert(buffer.end(), bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + chunk));
        drain(false);
    }
    drain(true);
    return keys;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
};
void PrintTo(const KeyCase& c, std::ostream* os) { PrintRow(os, c.name, Field("bytes", c.bytes), Field("keys", c.keys)); }

const KeyCase KeyCases[] = {
    // Cursor and editing keys, in each terminal's form.
    {"HomeXterm", "\33[H", {X(ScanHome)}},
    {"HomeXtermApplication", "\33OH", {X(ScanHome)}},
    {"HomeTmux", "\33[1~", {X(ScanHome)}},
    {"HomeRxvt", "\33[7~", {X(ScanHome)}},
    {"EndXterm", "\33[F", {X(ScanEnd)}},
    {"EndXtermApplication", "\33OF", {X(ScanEnd)}},
    {"EndTmux", "\33[4~", {X(ScanEnd)}},
    {"EndRxvt", "\33[8~", {X(ScanEnd)}},
    {"Insert", "\33[2~", {X(ScanIns)}},
    {"Delete", "\33[3~", {X(ScanDel)}},
    {"PageUp", "\33[5~", {X(ScanPgUp)}},
    {"PageDown", "\33[6~", {X(ScanPgDn)}},
    {"Arrows", "\33[A\33[B\33[C\33[D", {X(ScanUp), X(ScanDown), X(ScanRight), X(ScanLeft)}},
    {"ArrowsApplication", "\33OA\33OB\33OC\33OD", {X(ScanUp), X(ScanDown), X(ScanRight), X(ScanLeft)}},
    // Function keys.
    {"F1ToF4", "\33OP\33OQ\33OR\33OS", {X(ScanF1), X(ScanF2), X(ScanF3), X(ScanF4)}},
    {"F1ToF5LinuxConsole", "\33[[A\33[[B\33[[C\33[[D\33[[E", {X(ScanF1), X(ScanF2), X(ScanF3), X(ScanF4), X(ScanF5)}},
    {"F1ToF4Putty", "\33[11~\33[12~\33[13~\33[14~", {X(ScanF1), X(ScanF2), X(ScanF3), X(ScanF4)}},
    {"F5", "\33[15~", {X(ScanF5)}},
    {"F6ToF10", "\33[17~\33[18~\33[19~\33[20~\33[21~", {X(ScanF6), X(ScanF7), X(ScanF8), X(ScanF9), X(ScanF10)}},
    {"F11F12", "\33[23~\33[24~", {X(ScanF11), X(ScanF12)}},
    // Modifiers: DOS codes of their own for the F-keys, Alt over Ctrl over Shift.
    {"ShiftF1", "\33[1;2P", {X(ScanShiftF1)}},
    {"ShiftF1OldXterm", "\33O2P", {X(ScanShiftF1)}},
    {"CtrlF5", "\33[15;5~", {X(ScanCtrlF1 + 4)}},
    {"AltF10", "\33[21;3~", {X(ScanAltF10)}},
    {"CtrlAltF2IsAlt", "\33[1;7Q", {X(ScanAltF1 + 1)}},
    {"CtrlShiftF4IsCtrl", "\33[1;6S", {X(ScanCtrlF1 + 3)}},
    {"AltShiftF1IsAlt", "\33[1;4P", {X(ScanAltF1)}},
    {"CtrlAltShiftF12IsAlt", "\33[24;8~", {X(ScanAltF12)}},
    {"ShiftF11", "\33[23;2~", {X(ScanShiftF11)}},
    {"CtrlF12", "\33[24;5~", {X(ScanCtrlF12)}},
    {"AltF12", "\33[24;3~", {X(ScanAltF12)}},
    {"CtrlUpIsUp", "\33[1;5A", {X(ScanUp)}},
    {"ShiftDeleteIsDelete", "\33[3;2~", {X(ScanDel)}},
    {"MetaF3IsF3", "\33[1;9R", {X(ScanF3)}},
    // Plain keys.
    {"BackspaceDel", "\x7f", {KeyBackspace}},
    {"BackspaceCtrlH", "\b", {KeyBackspace}},
    {"Enter", "\r", {KeyEnter}},
    {"Tab", "\t", {KeyTab}},
    {"Printable", "aZ ~", {'a', 'Z', ' ', '~'}},
    {"CtrlZIsAKey", "\x1a", {26}},
    {"CtrlSpace", std::string(1, '\0'), {X(ScanCtrlAt)}},
    {"CtrlCIsBreak", "\3", {KeyBreak}},
    // UTF-8 text in code page 437.
    {"AccentedLetters", "\xc3\xa9\xc3\xbc\xc3\x85", {0x82, 0x81, 0x8F}},
    {"BlockGlyphs", "\xe2\x96\xa0\xe2\x96\x91", {GlyphSmallSquare, GlyphLightShade}},
    {"GreekAndMaths", "\xce\xb1\xe2\x88\x9e", {224, 236}},
    {"CharacterCp437LacksIsDropped", "a\xe2\x82\xac" "b", {'a', 'b'}},
    {"FourByteCharacterIsDropped", "\xf0\x9f\x98\x80z", {'z'}},
    {"StrayContinuationIsDropped", "\x80\xbfq", {'q'}},
    {"BrokenCharacterKeepsNextKey", "\xc3(", {'('}},
    {"InvalidLeadBytes", "\xc0\xc1\xf8x", {'x'}},
    // The shortest form only, as the key script reads it: the three-byte
    // form of the cent sign and the four-byte form of the block are dropped.
    {"OverlongThreeBytesIsDropped", "\xe0\x82\xa2y", {'y'}},
    {"OverlongFourBytesIsDropped", "\xf0\x82\x96\xa0w", {'w'}},
    {"ShortestFormAtTheBoundaries", "\xc2\xa2\xe0\xa0\x80v", {0x9B, 'v'}},
    // Esc.
    {"LoneEsc", "\33", {KeyEsc}},
    {"EscTwice", "\33\33", {KeyEsc, KeyEsc}},
    {"EscBeforeSequence", "\33\33[A", {KeyEsc, X(ScanUp)}},
    {"AltLetterIsLetter", "\33x", {'x'}},
    // Unknown sequences are swallowed whole, and the key after them stays.
    {"DeviceAttributesReply", "\33[?1;2ca", {'a'}},
    {"UnknownTilde", "\33[200~\33[99~\33[9~b", {'b'}},
    {"MouseReport", "\33[<0;10;5Mc", {'c'}},
    {"ThreeParameters", "\33[1;2;3Ad", {'d'}},
    {"IntermediateByte", "\33[2 qe", {'e'}},
    {"UnknownSs3", "\33OZf", {'f'}},
    {"OscEndedByBel", "\33]11;rgb:0000/0000/0000\ag", {'g'}},
    {"OscEndedBySt", "\33]0;title\33\\h", {'h'}},
    {"DcsEndedBySt", "\33P1$r0m\33\\i", {'i'}},
    {"ApcEndedBySt", "\33_payload\33\\j", {'j'}},
    {"OscCutByNewSequence", "\33]0;ti\33[A", {X(ScanUp)}},
    {"ControlByteCutsSequence", "\33[1\r", {KeyEnter}},
    {"CutCsiAtEndIsSwallowed", "\33[1;", {}},
    {"CutOscAtEndIsSwallowed", "\33]0;ti", {}},
    {"CutCharacterAtEndIsSwallowed", "\xe2\x96", {}},
    {"SequenceThenKey", "\33[Ak", {X(ScanUp), 'k'}},
};

class KeyDecoding : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoding, InOneRead) { EXPECT_EQ(Decode(GetParam().bytes, 1 << 20), GetParam().keys); }

// A sequence split across reads decodes as when it comes in one.
TEST_P(KeyDecoding, OneByteARead) { EXPECT_EQ(Decode(GetParam().bytes, 1), GetParam().keys); }

TEST_P(KeyDecoding, TwoBytesARead) { EXPECT_EQ(Decode(GetParam().bytes, 2), GetParam().keys); }

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoding, testing::ValuesIn(KeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Until the Esc wait is over, an Esc or a sequence start may be the first
// bytes of a longer key: nothing is delivered and nothing taken.
TEST(KeyDecoding, IncompleteKeysWaitForMore) {
    for (std::string bytes : {"\33", "\33[", "\33[1;", "\33O", "\33[[", "\33]0;x", "\33P", "\xe2\x96", "\xf0"}) {
        int key = 12345;
        EXPECT_EQ(DecodeKey(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()), false, key), 0)
            << testing::PrintToString(bytes);
    }
}

// Whatever comes in, each call takes at least one byte and no more than
// there are, and delivers a key code, an extended key, Ctrl-C or nothing.
TEST(KeyDecoding, ArbitraryBytesAreAlwaysConsumed) {
    std::mt19937 random(437);
    const char alphabet[] = "\33[O];~P\\\a0123456789ABCDHF\xe2\x96\xa0\x7f\3";
    for (int round = 0; round < 20000; ++round) {
        uint8_t bytes[24];
        int length = 1 + int(random() % sizeof bytes);
        for (int i = 0; i < length; ++i)
            bytes[i] = random() % 2 ? uint8_t(random()) : uint8_t(alphabet[random() % (sizeof alphabet - 1)]);
        for (int at = 0; at < length;) {
            int key = 12345;
            int used = DecodeKey(bytes + at, length - at, true, key);
            ASSERT_GE(used, 1);
            ASSERT_LE(used, length - at);
            EXPECT_TRUE(key == KeyNone || key == KeyBreak || (key >= 0 && key < 256) ||
                        (key > KeyExtended && key < KeyExtended + 256))
                << key;
            at += used;
        }
    }
}

}  // namespace
