// The machine's own texts: the run-time report, snapshots, and the one-line
// complaints on standard error.
#pragma once
#include <stdint.h>

// Copies a zero-ended text with its zero and returns where the zero went.
char* PutText(char* at, const char* text);
// Writes the digits of value in base 10 or 16 (upper case), at least width
// of them, and returns their end.
char* PutNumber(char* at, uint32_t value, int width, int base);
// One line on standard error: what, then detail up to count characters or up
// to a control character.
void Complain(const char* what, const char* detail, int count);
