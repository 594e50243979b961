// The terminal console's key decoder: the bytes a terminal sends for a key,
// as the DOS key codes the keyboard buffer takes.
#pragma once
#include <stdint.h>

#include "platform/pc/keyboard.h"

// Reads the key at the start of bytes: stores what it delivers in key and
// returns the bytes it took, or 0 when they end inside a key and more may
// come. With complete, no more comes: a lone Esc is the Esc key, and a
// sequence cut short is swallowed.
constexpr int KeyNone = -1;         // swallowed: an unknown sequence, a character code page 437 lacks
constexpr int KeyExtended = 0x100;  // plus a scan code: delivered as 0, then the scan code
constexpr int KeyBreak = 0x200;     // Ctrl-C
int DecodeKey(const uint8_t* bytes, int length, bool complete, int& key);
