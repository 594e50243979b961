// ANSI art (code page 437 text with ANSI.SYS escape sequences) drawn into
// character and attribute cells, as ANSI.SYS draws it on a screen as wide as
// the art (80 columns, or more where its SAUCE record says so) that grows
// downwards for as long as the art goes on. Only the first 80 columns are
// kept, and only rows that are drawn on take memory, so that the work is in
// proportion to the art's length whatever its cursor moves.
#pragma once
#include <cstdint>
#include <vector>

constexpr int ArtColumns = 80;
constexpr int MaxArtRows = 65536;  // art that draws below is refused

struct ArtCanvas {
    // Two bytes a cell, character then attribute, ArtColumns cells a row.
    std::vector<uint8_t> cells;
    int rows() const { return int(cells.size() / (2 * ArtColumns)); }
    int64_t rowsGrown;  // rows made blank on the way, cleared ones counted again
};

// Draws text (the art's bytes before its end-of-file mark) from the top-left
// corner of a blank canvas. Blink (SGR 5), which iCE art means as a bright
// background, sets bit 7 of the attribute either way.
// Throws PackError for art that draws below MaxArtRows.
ArtCanvas DrawAnsiArt(const std::vector<uint8_t>& text, int width = ArtColumns);
