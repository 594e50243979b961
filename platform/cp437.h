// Code page 437, the character set of the screen and of key codes.
#pragma once
#include <stdint.h>

// The Unicode code point that the screen shows for a byte.
uint16_t Cp437Glyph(uint8_t code);

// The byte for a code point, or -1 when code page 437 lacks it.
int Cp437FromUnicode(uint32_t codePoint);
