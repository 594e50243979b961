#include "packer/cp437_text.h"

#include <cstdint>
#include <cstdio>

#include "packer/pack_error.h"
#include "platform/linux/cp437.h"

namespace {

std::string CodePointName(uint32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(codePoint));
    return name;
}

// Decodes one UTF-8 sequence at `at`, moving past it; false when it is not
// well formed (overlong forms and surrogates included).
bool NextCodePoint(std::string_view text, size_t& at, uint32_t& codePoint) {
    auto byte = [&](size_t i) { return uint8_t(text[i]); };
    uint8_t lead = byte(at);
    int extra;
    uint32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        ++at;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return false;
    }
    if (at + extra >= text.size()) return false;
    for (int i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return false;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
    at += extra + 1;
    return true;
}

}  // namespace

std::string Cp437FromUtf8(std::string_view utf8, const std::string& what) {
    std::string cp437;
    for (size_t at = 0; at < utf8.size();) {
        uint32_t codePoint;
        if (!NextCodePoint(utf8, at, codePoint)) throw PackError(what + " is not valid UTF-8");
        int code = Cp437FromUnicode(codePoint);
        if (code < 0) throw PackError(what + " holds " + CodePointName(codePoint) + ", which code page 437 lacks");
        cp437 += char(code);
    }
    return cp437;
}

std::string Utf8FromCp437(std::string_view cp437) {
    std::string utf8;
    for (char c : cp437) {
        uint8_t code = uint8_t(c);
        uint32_t u = code >= 0x20 && code < 0x7F ? code : Cp437Glyph(code);
        if (u < 0x80) {
            utf8 += char(u);
        } else if (u < 0x800) {
            utf8 += char(0xC0 | (u >> 6));
            utf8 += char(0x80 | (u & 0x3F));
        } else {
            utf8 += char(0xE0 | (u >> 12));
            utf8 += char(0x80 | ((u >> 6) & 0x3F));
            utf8 += char(0x80 | (u & 0x3F));
        }
    }
    return utf8;
}

std::string ShownText(std::string_view cp437) {
    std::string shown;
    for (char c : cp437) {
        if (uint8_t(c) >= 0x20) {
            shown += Utf8FromCp437(std::string_view(&c, 1));
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(uint8_t(c)));
        shown += escape;
    }
    return shown;
}
