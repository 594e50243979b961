// UTF-8, as the host's text is written: the terminal's keys and glyphs and
// the key script.
#pragma once
#include <stdint.h>

// Writes the UTF-8 form of a code point below 10000h and returns its end.
char* Utf8Put(char* out, uint32_t point);

// What Utf8Next gives for a byte that starts no character, a broken or an
// overlong form (at then lies past the bytes read into it), and for bytes
// that end inside a character (at stays).
constexpr int32_t Utf8Malformed = -1, Utf8Cut = -2;
// Reads one character at at, before end, and moves at past it. With a null
// end the text ends at a zero byte, which no character holds after its first.
int32_t Utf8Next(const uint8_t*& at, const uint8_t* end);
