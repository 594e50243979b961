// ANSI art (code page 437 text with ANSI.SYS escape sequences) drawn into
// character and attribute cells, as ANSI.SYS draws it on an 80-column screen
// that grows downwards for as long as the art goes on.
#pragma once
#include <cstdint>
#include <vector>

constexpr int ArtColumns = 80;
constexpr int MaxArtRows = 65536;  // rows below are not drawn

struct ArtCanvas {
    // Two bytes a cell, character then attribute, ArtColumns cells a row.
    std::vector<uint8_t> cells;
    int rows() const { return int(cells.size() / (2 * ArtColumns)); }
};

// Draws text (the art's bytes before its end-of-file mark) from the top-left
// corner of a blank canvas. Blink (SGR 5), which iCE art means as a bright
// background, sets bit 7 of the attribute either way.
ArtCanvas DrawAnsiArt(const std::vector<uint8_t>& text);
