#include "packer/picture.h"

#include <algorithm>
#include <cstring>

#include "art/reserved_cells.h"
#include "packer/ansi_art.h"
#include "packer/pack_error.h"
#include "packer/sauce.h"

namespace {

constexpr size_t CommentLineSize = 64;
constexpr uint8_t EndOfFileMark = 0x1A;
constexpr uint8_t Blink = 0x80;
constexpr size_t RowBytes = 2 * ArtColumns;

bool EndsWithAns(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) c = char(std::tolower(uint8_t(c)));
    return end == ".ans";
}

// ANSI art ends at the first end-of-file mark; what follows is the SAUCE
// record and its comments, or nothing that is drawn.
std::vector<uint8_t> AnsiText(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> text = StripSauce(file);
    text.erase(std::find(text.begin(), text.end(), EndOfFileMark), text.end());
    return text;
}

// Blank glyphs show only their background, so a blank cell in another
// foreground colour looks the same.
bool LooksTheSame(const uint8_t* cell, uint8_t character, uint8_t attribute) {
    auto blank = [](uint8_t c) { return c == ' ' || c == 0x00 || c == 0xFF; };
    if (blank(cell[0]) && blank(character)) return (cell[1] & 0x70) == (attribute & 0x70);
    return cell[0] == character && cell[1] == attribute;
}

std::string Cells(int count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

}  // namespace

std::vector<uint8_t> StripSauce(std::vector<uint8_t> bytes) {
    auto sauce = ReadSauce(bytes);
    if (!sauce) return bytes;
    size_t end = bytes.size() - SauceSize;
    size_t block = 5 + size_t(sauce->comments) * CommentLineSize;
    if (sauce->comments && block <= end && std::memcmp(bytes.data() + end - block, "COMNT", 5) == 0) end -= block;
    if (end && bytes[end - 1] == EndOfFileMark) --end;
    bytes.resize(end);
    return bytes;
}

bool IsAnsiArt(const std::string& path, const std::vector<uint8_t>& file) {
    auto sauce = ReadSauce(file);
    if (sauce && sauce->dataType == SauceBinaryText) return false;
    return EndsWithAns(path) || (sauce && sauce->dataType == SauceCharacterData && sauce->fileType == SauceAnsiFile);
}

ArtPicture PictureFromFile(const std::string& path, const std::vector<uint8_t>& file, int firstRow,
                           const std::string& what) {
    auto sauce = ReadSauce(file);
    bool ice = sauce && (sauce->flags & SauceIceColours);
    if (!IsAnsiArt(path, file)) {
        if (firstRow != 1) throw PackError("--rows picks rows of ANSI art; " + what + " is a BIN picture of 25 rows");
        std::vector<uint8_t> picture = StripSauce(file);
        if (picture.size() != PictureSize)
            throw PackError(what + " is " + std::to_string(picture.size()) +
                            " bytes; a picture is 4000 (80x25 cells) or ANSI art (.ANS)");
        // A BIN cannot say whether bit 7 blinks; iCE colours are what BIN art means by it.
        return {picture, !sauce || ice, ArtColumns};
    }
    int columns = sauce && sauce->dataType == SauceCharacterData ? std::max<int>(sauce->width, ArtColumns) : ArtColumns;
    ArtCanvas canvas = DrawAnsiArt(AnsiText(file), columns);
    if (firstRow > canvas.rows())
        throw PackError("--rows " + std::to_string(firstRow) + ": " + what + " has " + std::to_string(canvas.rows()) +
                        " rows");
    std::vector<uint8_t> picture(PictureSize);
    for (size_t i = 0; i < PictureSize; i += 2) picture[i] = ' ', picture[i + 1] = 0x07;
    auto from = canvas.cells.begin() + long(size_t(firstRow - 1) * RowBytes);
    size_t taken = std::min(PictureSize, size_t(canvas.cells.end() - from));
    std::copy(from, from + long(taken), picture.begin());
    return {picture, ice, columns};
}

int StampReservedCells(std::vector<uint8_t>& picture) {
    int replaced = 0;
    for (int row = 1; row <= PictureRows; ++row)
        for (int column = 1; column <= ArtColumns; ++column) {
            uint8_t* cell = picture.data() + size_t(row - 1) * RowBytes + size_t(column - 1) * 2;
            uint8_t character, attribute;
            if (!ReservedCellAt(column, row, character, attribute)) continue;
            replaced += !LooksTheSame(cell, character, attribute);
            cell[0] = character, cell[1] = attribute;
        }
    return replaced;
}

std::vector<uint8_t> InstallerPicture(ArtPicture art, std::ostream& err) {
    int replaced = StampReservedCells(art.cells);
    if (replaced)
        err << "mox-pack: the installer's lamps, labels, log markers, field and free regions replaced "
            << Cells(replaced) << " of the picture\n";
    if (art.columns > ArtColumns)
        err << "mox-pack: the art is " << art.columns << " columns wide (its SAUCE record says so); the picture "
            << "shows its first " << ArtColumns << "\n";
    int bright = 0;
    for (size_t i = 1; i < PictureSize; i += 2) bright += (art.cells[i] & Blink) != 0;
    if (art.iceColours && bright)
        err << "mox-pack: the picture uses iCE colours; its " << Cells(bright)
            << " with a bright background blink on a dark one, as the VGA text mode shows them\n";
    return art.cells;
}
