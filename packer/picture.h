// The installer's screen picture: 80x25 cells of character and attribute,
// made from the art a release maker brings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

constexpr size_t PictureSize = 4000;
constexpr int PictureRows = 25;

// Drawing programs append a SAUCE record (128 bytes, "SAUCE00"), perhaps a
// comment block before it and an end-of-file mark 1Ah before both; the
// picture is what stands in front of them.
std::vector<uint8_t> StripSauce(std::vector<uint8_t> bytes);

// Whether the file is ANSI art: named .ANS, or its SAUCE record says ANSi.
bool IsAnsiArt(const std::string& path, const std::vector<uint8_t>& file);

struct ArtPicture {
    std::vector<uint8_t> cells;  // PictureSize bytes
    // Bit 7 of an attribute was meant as a bright background (iCE colours)
    // rather than as blink.
    bool iceColours;
    int columns;  // the art's width: more than 80 when only its first 80 columns are shown
};

// The 80x25 picture in file: a BIN of 4,000 bytes, or ANSI art drawn as
// ANSI.SYS draws it and cut to the 25 rows from firstRow (1-based) down.
// what names the file in messages. Throws PackError.
ArtPicture PictureFromFile(const std::string& path, const std::vector<uint8_t>& file, int firstRow,
                           const std::string& what);

// Writes into picture what the installer needs in its reserved cells (the
// lamps and labels, the log markers, the field and the free regions) and
// returns how many cells of the art now look different (a blank stays a
// blank on the same background, whatever its foreground).
int StampReservedCells(std::vector<uint8_t>& picture);

// The picture as the installer will show it: reserved cells stamped, with a
// line on err for the cells replaced, one for art cut to 80 columns and one
// for iCE colours, which the VGA text mode shows as blink on a dark background.
std::vector<uint8_t> InstallerPicture(ArtPicture art, std::ostream& err);
