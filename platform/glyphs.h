// Code page 437 codes of the glyphs the installer draws with.
#pragma once
#include <stdint.h>

constexpr uint8_t GlyphLightShade = 176;   // U+2591, the field's fill and the bar's cells
constexpr uint8_t GlyphSmallSquare = 254;  // U+25A0, a lamp, and a masked character in the field
