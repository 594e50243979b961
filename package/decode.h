// Word-encoded entries: each byte stored as a 16-bit word.
#pragma once
#include <stdint.h>

#include "platform/text.h"

// The byte that a stored word stands for.
uint8_t DecodeWord(uint16_t word);
// Decodes the file encodedName of the current directory into newName through
// "TEMPUNP.TMP", and erases the encoded file.
void DecodeWordEntry(const Text& encodedName, const Text& newName);
