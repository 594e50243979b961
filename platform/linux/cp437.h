// Code page 437, the character set of the screen and of key codes.
#pragma once
#include <stdint.h>

// The Unicode code point that the screen shows for a byte.
uint16_t Cp437Glyph(uint8_t code);

// The byte for a code point, or -1 when code page 437 lacks it.
int Cp437FromUnicode(uint32_t codePoint);

// The UTF-8 spelling of the glyph the screen shows for a byte; returns its end.
char* Cp437Utf8(char* out, uint8_t code);
// The byte whose glyph (one beyond ASCII) the UTF-8 text at at spells, and at
// moved past it; -1, with at unmoved, when it spells none.
int Cp437OfUtf8(const char*& at);
