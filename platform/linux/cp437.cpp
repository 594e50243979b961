#include "platform/linux/cp437.h"

#include "platform/linux/utf8.h"

namespace {

// What the screen shows for the control codes, then for 7Fh-FFh: the graphic
// glyphs for the control codes and 7Fh, then the standard mapping. 00h is
// blank; 20h-7Eh are ASCII and need no table.
constexpr int GlyphCount = 32 + 129;
constexpr uint16_t Glyphs[GlyphCount] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5,
    0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB,
    0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7,
    0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB,
    0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B,
    0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E,
    0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C,
    0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553,
    0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590,
    0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5,
    0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5,
    0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0,
    0x00A0,
};
constexpr int AsciiEnd = 0x7F;
constexpr int UpperStart = 32 - AsciiEnd;

// The glyphs lie on nine pages of 256 code points; the program keeps each
// glyph's low byte and, in half a byte, the number of its page.
constexpr uint8_t Pages[] = {0x00, 0x01, 0x03, 0x20, 0x21, 0x22, 0x23, 0x25, 0x26};
constexpr int PageCount = sizeof Pages;
constexpr int PageOf(uint16_t glyph) {
    int page = 0;
    while (page < PageCount && Pages[page] != glyph >> 8) ++page;
    return page;
}
constexpr bool AllOnPages() {
    for (uint16_t glyph : Glyphs)
        if (PageOf(glyph) == PageCount) return false;
    return true;
}
static_assert(AllOnPages());

struct PackedGlyphs {
    uint8_t low[GlyphCount];
    uint8_t pages[(GlyphCount + 1) / 2];
};
constexpr PackedGlyphs Pack() {
    PackedGlyphs packed = {};
    for (int i = 0; i < GlyphCount; ++i) {
        packed.low[i] = uint8_t(Glyphs[i]);
        packed.pages[i / 2] = uint8_t(packed.pages[i / 2] | PageOf(Glyphs[i]) << i % 2 * 4);
    }
    return packed;
}
// Read a byte at a time here alone: alignas(1) spares it the padding to 16
// bytes that large objects get otherwise.
alignas(1) constexpr PackedGlyphs Packed = Pack();

uint16_t Glyph(unsigned i) { return uint16_t(Pages[Packed.pages[i / 2] >> i % 2 * 4 & 15] << 8 | Packed.low[i]); }

}  // namespace

uint16_t Cp437Glyph(uint8_t code) { return code < 32 ? Glyph(code) : code < AsciiEnd ? code : Glyph(code + UpperStart); }

int Cp437FromUnicode(uint32_t codePoint) {
    // ASCII text, controls included, is its own code; the control glyphs map
    // back to the control codes whose glyphs they are.
    if (codePoint < 0x80) return int(codePoint);
    for (int i = 1; i < GlyphCount; ++i)
        if (Glyph(i) == codePoint) return i < 32 ? i : i - UpperStart;
    return -1;
}

char* Cp437Utf8(char* out, uint8_t code) { return Utf8Put(out, Cp437Glyph(code)); }

// A malformed or overlong form spells no glyph.
int Cp437OfUtf8(const char*& at) {
    const uint8_t* next = reinterpret_cast<const uint8_t*>(at);
    if (*next < 0x80) return -1;
    int32_t point = Utf8Next(next, nullptr);
    int code = point < 0x80 ? -1 : Cp437FromUnicode(uint32_t(point));
    if (code >= 0) at = reinterpret_cast<const char*>(next);
    return code;
}
