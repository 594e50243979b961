// Screen memory read back cell by cell, column and row from 1.
#pragma once
#include <cstdint>
#include <string>

#include "platform/pc/console.h"

inline std::uint8_t CharAt(int column, int row) {
    return ScreenMemory[((row - 1) * ScreenColumns + column - 1) * 2];
}
inline std::uint8_t AttrAt(int column, int row) {
    return ScreenMemory[((row - 1) * ScreenColumns + column - 1) * 2 + 1];
}

// count characters of a row from column on, as they stand.
inline std::string Chars(int column, int row, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += char(CharAt(column + i, row));
    return text;
}

// Whether count cells from column on all have the attribute.
inline bool AllAttr(int column, int row, int count, std::uint8_t attribute) {
    for (int i = 0; i < count; ++i)
        if (AttrAt(column + i, row) != attribute) return false;
    return true;
}
