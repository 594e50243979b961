#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "fake_console.h"
#include "package/package_block.h"
#include "screen/banner.h"
#include "screen/picture.h"
#include "platform/pc/keyboard_buffer.h"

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
        ConsoleMoveCursor(38, 7);
        ConsoleWrite("destination");
        ConsoleSetForeground(7);
        ConsoleSetBackground(4);
        ConsoleMoveCursor(37, 8);
        for (int i = 0; i < 43; ++i) ConsoleWriteChar(char(176));
        atKeyRead = [this] {
            lampAtKey = AttrAt(60, 10);
            attributeAtKey = ConsoleAttribute();
        };
    }
    uint8_t lampAtKey = 0, attributeAtKey = 0;
};

TEST_F(Banner, ShowsTheReleaseAndWaitsForAKey) {
    const ReleaseInfo& release = PackageData.release;
    Text name = RestoreReleaseName(release);
    std::string date(release.date.chars, release.date.length), time(release.time.chars, release.time.length);
    std::string row17 = Chars(1, 17, 80);
    ASSERT_TRUE(WithKeys({'x'}, [] { ShowReleaseBanner(); }));

    const struct {
        int row;
        std::string text;
    } lines[] = {{14, "releaser: " + S(name)}, {15, "date: " + date}, {16, "time: " + time},
                 {18, "hit a key to start unpacking..."}};
    for (auto& line : lines) {
        EXPECT_EQ(Chars(47, line.row, int(line.text.size())), line.text) << "row " << line.row;
        EXPECT_TRUE(AllAttr(47, line.row, int(line.text.size()), 7)) << "row " << line.row;
        int after = 47 + int(line.text.size());
        EXPECT_EQ(AttrAt(after, line.row), 15) << "nothing written after row " << line.row;
    }
    EXPECT_EQ(Chars(1, 17, 80), row17) << "row 17 stays as it was";
    EXPECT_EQ(CharAt(45, 14), '>') << "the log markers stay";

    EXPECT_EQ(lampAtKey, 140) << "the validation lamp blinks while the key is awaited";
    EXPECT_EQ(attributeAtKey, 7);
    EXPECT_EQ(CharAt(60, 10), 254);
    EXPECT_EQ(AttrAt(60, 10), 12);
    EXPECT_EQ(ConsoleAttribute(), 12) << "the colours of the last lamp change";

    EXPECT_EQ(Chars(36, 7, 45), "  progress" + std::string(35, ' ')) << "nothing of destination is left";
    EXPECT_TRUE(AllAttr(36, 7, 45, 15));
    EXPECT_EQ(Chars(36, 8, 45), std::string(45, ' '));
    EXPECT_TRUE(AllAttr(36, 8, 45, 15));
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
    EXPECT_EQ(AttrAt(60, 10), 140);
    EXPECT_EQ(Chars(38, 7, 11), "destination") << "nothing rewritten before the key";
}

}  // namespace
