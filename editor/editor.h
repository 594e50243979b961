// The one-line field editor. It uses nothing but the machine's console,
// keyboard and cursor-shape service.
#pragma once
#include <stdint.h>

#include "platform/text.h"

// A set of key codes: code k is bit (k mod 8) of byte (k div 8).
struct TerminatorKeys {
    uint8_t bits[32];
};

// Edits text in the field of width cells at column,row and returns the key
// code that ended editing. displayMode 1 shows the text as typed; any other
// value shows each character as a small square.
uint8_t EditField(uint8_t column, uint8_t row, uint8_t width, uint8_t fillColour, uint8_t textColour,
                  uint8_t backgroundColour, char fillChar, TerminatorKeys terminators, uint8_t displayMode,
                  Text& text);
