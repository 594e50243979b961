#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "platform/linux/cp437.h"
#include "support/child.h"

namespace {

// The host's own IBM437 character map, an independent record of 80h-FFh.
std::map<int, uint32_t> HostCharmap() {
    std::map<int, uint32_t> codes;
    std::istringstream lines(RunProgram({"zcat", "/usr/share/i18n/charmaps/IBM437.gz"}).out);
    for (std::string line; std::getline(lines, line);) {
        unsigned point, code;
        if (sscanf(line.c_str(), "<U%x> /x%x", &point, &code) == 2) codes[int(code)] = point;
    }
    return codes;
}

TEST(CodePage437, UpperHalfMatchesTheHostCharmap) {
    std::map<int, uint32_t> host = HostCharmap();
    ASSERT_EQ(host.size(), 256u);
    for (int code = 0x80; code < 0x100; ++code) EXPECT_EQ(Cp437Glyph(code), host[code]) << std::hex << code;
}

struct GlyphCase {
    int code;
    uint32_t point;
};

TEST(CodePage437, ScreenGlyphsOfControlCodes) {
    const GlyphCase glyphs[] = {{0x00, 0x0020}, {0x01, 0x263A}, {0x07, 0x2022}, {0x0A, 0x25D9}, {0x0D, 0x266A},
                                {0x10, 0x25BA}, {0x14, 0x00B6}, {0x1B, 0x2190}, {0x1F, 0x25BC}, {0x7F, 0x2302}};
    for (const GlyphCase& glyph : glyphs) EXPECT_EQ(Cp437Glyph(glyph.code), glyph.point) << glyph.code;
    for (int code = 0x20; code < 0x7F; ++code) EXPECT_EQ(Cp437Glyph(code), uint32_t(code));
}

TEST(CodePage437, FromUnicodeInvertsTheTable) {
    for (int code = 1; code < 256; ++code) EXPECT_EQ(Cp437FromUnicode(Cp437Glyph(code)), code) << code;
    // ASCII, its control codes included, stands for itself.
    for (uint32_t point : {0x00u, 0x0Au, 0x1Bu, 0x20u, 0x7Fu}) EXPECT_EQ(Cp437FromUnicode(point), int(point));
}

TEST(CodePage437, FromUnicodeRefusesWhatItLacks) {
    for (uint32_t point : {0x80u, 0x9Fu, 0x20ACu, 0x0100u, 0xFFFDu, 0x1F600u, 0x110000u})
        EXPECT_EQ(Cp437FromUnicode(point), -1) << std::hex << point;
}

}  // namespace
