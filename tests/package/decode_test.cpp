// Word-encoded entries: each stored word's byte by the decoding rule, and
// whole encoded files turned into their installed files.
#include <gtest/gtest.h>

#include <string>

#include "package/decode.h"
#include "format/package_block.h"
#include "platform/linux/dos/drives.h"
#include "support/fake_console.h"
#include "support/files.h"
#include "support/print.h"
#include "support/temp_folder.h"

using namespace fake;

namespace {

// The value from 256 - WordStep to 255 that leaves the same remainder as word
// when divided by WordStep: what a positive word above 255 stands for.
int SameRemainder(int word) {
    for (int value = 256 - WordStep; value <= 255; ++value)
        if (value % WordStep == word % WordStep) return value;
    return -1;
}

struct WordCase {
    const char* name;
    uint16_t word;
    int byte;
};
void PrintTo(const WordCase& c, std::ostream* os) { PrintRow(os, c.name, Field("word", c.word), Field("byte", c.byte)); }

class Words : public testing::TestWithParam<WordCase> {};

TEST_P(Words, StandForTheirByte) { EXPECT_EQ(int(DecodeWord(GetParam().word)), GetParam().byte); }

const WordCase wordCases[] = {
    {"Zero", 0, 0},
    {"One", 1, 1},
    {"Largest", 255, 255},
    {"FirstAboveTheLargest", 256, 256 - WordStep},
    {"SecondAboveTheLargest", 257, 257 - WordStep},
    {"LargestAndAStep", 255 + WordStep, 255},
    {"LargestAndTheMostSteps", uint16_t(255 + (32767 - 255) / WordStep * WordStep), 255},
    {"LargestPositive", 32767, SameRemainder(32767)},
    {"MostNegative", 32768, 0},
    {"MinusOne", 65535, 255},
};
INSTANTIATE_TEST_SUITE_P(Rule, Words, testing::ValuesIn(wordCases),
                         [](const testing::TestParamInfo<WordCase>& info) { return info.param.name; });

// The little-endian words, then any bytes after them.
std::string Encoded(const std::vector<uint16_t>& words, const std::string& after = "") {
    std::string bytes;
    for (uint16_t word : words) bytes += {char(word & 0xFF), char(word >> 8)};
    return bytes + after;
}

struct FileCase {
    const char* name;
    std::string encoded;
    std::string decoded;
};
void PrintTo(const FileCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("encoded bytes", c.encoded.size()), Field("decoded bytes", c.decoded.size()));
}

// Drive C over a folder of the test's own, current at its root.
class EncodedFiles : public testing::TestWithParam<FileCase> {
protected:
    TempFolder folder{"decode"};
    void SetUp() override {
        Start();
        std::string setting = "C=" + folder.path.string();
        ASSERT_TRUE(StartDrives(setting.c_str(), folder.path.c_str()));
    }
};

TEST_P(EncodedFiles, BecomeTheirInstalledFile) {
    WriteFile(folder / "DATA.DA_", GetParam().encoded);
    ASSERT_TRUE(WithKeys({}, [] { DecodeWordEntry(T("DATA.DA_"), T("DATA.DAC")); })) << "the decoding ended the program";
    EXPECT_EQ(ReadFile(folder / "DATA.DAC"), GetParam().decoded);
    EXPECT_EQ(HostNames(folder.path), "DATA.DAC") << "the encoded file and TEMPUNP.TMP are gone";
}

std::string MoreThanABlock() {
    std::vector<uint16_t> words;
    for (int i = 0; i < 2049; ++i) words.push_back(uint16_t(i % 256));
    return Encoded(words);
}
std::string MoreThanABlockDecoded() {
    std::string bytes;
    for (int i = 0; i < 2049; ++i) bytes += char(i % 256);
    return bytes;
}

const FileCase fileCases[] = {
    {"Empty", "", ""},
    {"OddLastByteIsDropped", Encoded({'A', 256, 65535}, "\x55"), std::string("A") + char(256 - WordStep) + "\xFF"},
    {"LoneByteIsNoWord", "\x41", ""},
    {"ABlockAndOneWord", MoreThanABlock(), MoreThanABlockDecoded()},
};
INSTANTIATE_TEST_SUITE_P(Decoding, EncodedFiles, testing::ValuesIn(fileCases),
                         [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

}  // namespace
