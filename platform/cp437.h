// Code page 437, the character set of the screen and of key codes.
#pragma once
#include <stdint.h>

// The Unicode code point that the screen shows for each byte.
extern const uint16_t Cp437Unicode[256];

// The byte for a code point, or -1 when code page 437 lacks it.
int Cp437FromUnicode(uint32_t codePoint);

// Glyphs that the installer and its field editor draw with.
constexpr uint8_t GlyphLightShade = 176;   // U+2591, the field's fill and the bar's cells
constexpr uint8_t GlyphSmallSquare = 254;  // U+25A0, a lamp, and a masked character in the field
