#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "support/fake_console.h"
#include "format/package_block.h"
#include "screen/banner.h"
#include "screen/layout.h"
#include "screen/picture.h"
#include "platform/pc/keyboard_buffer.h"
#include "support/print.h"

using namespace fake;

namespace {

// A release record whose name is stored as the packer stores it: ten codes,
// each raised by NameOffset.
ReleaseInfo StoredName(const std::string& codes) {
    ReleaseInfo release = {};
    release.name.length = 10;
    for (int i = 0; i < 10; ++i) release.name.chars[i] = char(uint8_t(codes[size_t(i)] + NameOffset));
    return release;
}

struct NameCase {
    const char* name;
    std::string stored;  // ten codes before raising
    std::string shown;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("stored", c.stored), Field("shown", c.shown));
}

class ReleaseName : public testing::TestWithParam<NameCase> {};

TEST_P(ReleaseName, IsRestored) {
    ReleaseInfo release = StoredName(GetParam().stored);
    EXPECT_EQ(S(RestoreReleaseName(release)), GetParam().shown);
}

const NameCase nameCases[] = {
    {"PaddedName", std::string("MOX ORBIT\0", 10), "MOX ORBIT"},
    {"FullTen", "ABCDEFGHIJ", "ABCDEFGHIJ"},
    {"AllPadding", std::string(10, '\0'), ""},
    {"InnerZeroStays", std::string("A\0B\0\0\0\0\0\0\0", 10), std::string("A\0B", 3)},
    {"TrailingBlanksStay", std::string("AB  \0\0\0\0\0\0", 10), "AB  "},
    {"HighCodesWrap", std::string("\xC3\xFF" "a\0\0\0\0\0\0\0", 10), "\xC3\xFF" "a"},
};
INSTANTIATE_TEST_SUITE_P(Names, ReleaseName, testing::ValuesIn(nameCases),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST(ReleaseName, StoredCodeBelowTheOffsetWrapsToTheTop) {
    ReleaseInfo release = {};
    release.name.length = 10;
    for (char& c : release.name.chars) c = char(NameOffset);
    release.name.chars[0] = 0x10;
    release.name.chars[1] = 0;
    const std::string wrapped = {char(0x10 + 256 - NameOffset), char(256 - NameOffset)};
    EXPECT_EQ(S(RestoreReleaseName(release)), wrapped);
}

TEST(ReleaseName, ALengthPastItsTenCharactersTakesTheTenOnly) {
    ReleaseInfo release = StoredName("ABCDEFGHIJ");
    release.name.length = 255;
    release.time.length = 255;
    EXPECT_EQ(S(RestoreReleaseName(release)), "ABCDEFGHIJ");
}

// The screen as the destination input leaves it: the picture, the label and
// the field.
class Banner : public testing::Test {
protected:
    void SetUp() override {
        Start();
        ShowScreenImage();
        ConsoleSetForeground(15);
        ConsoleSetBackground(0);
        ConsoleMoveCursor(PromptColumn, PromptRow);
        ConsoleWrite("destination");
        ConsoleSetForeground(7);
        ConsoleSetBackground(4);
        ConsoleMoveCursor(FieldColumn, FieldRow);
        for (int i = 0; i < FieldWidth; ++i) ConsoleWriteChar(FieldFill);
        atKeyRead = [this] {
            lampAtKey = AttrAt(LampValidationColumn, LampValidationRow);
            attributeAtKey = ConsoleAttribute();
        };
    }
    uint8_t lampAtKey = 0, attributeAtKey = 0;
};

TEST_F(Banner, ShowsTheReleaseAndWaitsForAKey) {
    // The row between the time and the prompt to hit a key.
    const int gapRow = BannerRow + 3;
    std::string gap = Chars(1, gapRow, ScreenColumns);
    ASSERT_TRUE(WithKeys({'x'}, [] { ShowReleaseBanner(); }));

    // The release record as built, before packing: an empty name, date
    // 00-00-00, time 00:00. A packed name is shown by the end-to-end tests.
    const struct {
        int row;
        std::string text;
    } lines[] = {{BannerRow, "releaser: "},
                 {BannerRow + 1, "date: 00-00-00"},
                 {BannerRow + 2, "time: 00:00"},
                 {BannerRow + 4, "hit a key to start unpacking..."}};
    for (auto& line : lines) {
        EXPECT_EQ(Chars(BannerColumn, line.row, int(line.text.size())), line.text) << "row " << line.row;
        EXPECT_TRUE(AllAttr(BannerColumn, line.row, int(line.text.size()), 7)) << "row " << line.row;
        int after = BannerColumn + int(line.text.size());
        EXPECT_EQ(AttrAt(after, line.row), 15) << "nothing written after row " << line.row;
    }
    EXPECT_EQ(Chars(1, gapRow, ScreenColumns), gap) << "the row between stays as it was";
    EXPECT_EQ(CharAt(LogMarkerColumn, LogFirstRow), '>') << "the log markers stay";

    EXPECT_EQ(lampAtKey, 140) << "the validation lamp blinks while the key is awaited";
    EXPECT_EQ(attributeAtKey, 7);
    EXPECT_EQ(CharAt(LampValidationColumn, LampValidationRow), uint8_t(LampGlyph));
    EXPECT_EQ(AttrAt(LampValidationColumn, LampValidationRow), 12);
    EXPECT_EQ(ConsoleAttribute(), 12) << "the colours of the last lamp change";

    // The prompt and field lines, from the first free column on.
    const int lineCells = ScreenColumns - PromptLinesColumn + 1;
    EXPECT_EQ(Chars(PromptLinesColumn, PromptRow, lineCells), "  progress" + std::string(lineCells - 10, ' '))
        << "nothing of destination is left";
    EXPECT_TRUE(AllAttr(PromptLinesColumn, PromptRow, lineCells, 15));
    EXPECT_EQ(Chars(PromptLinesColumn, FieldRow, lineCells), std::string(lineCells, ' '));
    EXPECT_TRUE(AllAttr(PromptLinesColumn, FieldRow, lineCells, 15));
    EXPECT_EQ(KeyboardWaiting(), 0);
}

TEST_F(Banner, AnExtendedKeyLeavesItsScanCodePending) {
    ASSERT_TRUE(WithKeys({0, ScanF1}, [] { ShowReleaseBanner(); }));
    EXPECT_EQ(KeyboardWaiting(), 1);
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), ScanF1);
}

TEST_F(Banner, WaitsUntilAKeyIsThere) {
    EXPECT_NONFATAL_FAILURE(WithKeys({}, [] { ShowReleaseBanner(); }), "out of keys");
    EXPECT_EQ(AttrAt(LampValidationColumn, LampValidationRow), 140);
    EXPECT_EQ(Chars(PromptColumn, PromptRow, 11), "destination") << "nothing rewritten before the key";
}

}  // namespace
