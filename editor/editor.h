// The one-line field editor. It uses nothing but the machine's console,
// keyboard and cursor-shape service.
#pragma once
#include <stdint.h>

#include "platform/pc/console.h"
#include "platform/text.h"

// A set of key codes: code k is bit (k mod 8) of byte (k div 8).
struct TerminatorKeys {
    uint8_t bits[32];
};

// How the field shows its text: as typed, or each character as a small
// square. Any value but DisplayTyped masks.
enum DisplayMode : uint8_t { DisplayMasked = 0, DisplayTyped = 1 };

// Edits text in the field of width cells at column,row and returns the key
// code that ended editing.
uint8_t EditField(uint8_t column, uint8_t row, uint8_t width, Colour fillColour, Colour textColour,
                  Colour backgroundColour, char fillChar, const TerminatorKeys& terminators, DisplayMode displayMode,
                  Text& text);
