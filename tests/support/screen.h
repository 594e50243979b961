// Screen memory read back cell by cell, column and row from 1.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/pc/console.h"

// Where a cell's character stands in screen memory or a picture of the
// screen's size; its attribute follows it.
inline std::size_t CellOffset(int column, int row) { return std::size_t((row - 1) * ScreenColumns + column - 1) * 2; }

inline std::uint8_t CharAt(int column, int row) { return ScreenMemory[CellOffset(column, row)]; }
inline std::uint8_t AttrAt(int column, int row) { return ScreenMemory[CellOffset(column, row) + 1]; }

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
