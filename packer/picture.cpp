#include "packer/picture.h"

#include <cstring>

#include "art/reserved_cells.h"
#include "packer/pack_error.h"

namespace {

constexpr size_t SauceSize = 128;
constexpr size_t SauceCommentCount = 104;
constexpr size_t CommentLineSize = 64;
constexpr uint8_t EndOfFileMark = 0x1A;

std::string CellText(uint8_t character, uint8_t attribute) {
    std::string text = "character " + std::to_string(character);
    if (character > ' ' && character < 0x7F) text += std::string(" '") + char(character) + "'";
    return text + " in attribute " + std::to_string(attribute);
}

}  // namespace

std::vector<uint8_t> StripSauce(std::vector<uint8_t> bytes) {
    if (bytes.size() < SauceSize) return bytes;
    size_t record = bytes.size() - SauceSize;
    if (std::memcmp(bytes.data() + record, "SAUCE00", 7) != 0) return bytes;
    size_t end = record;
    size_t comments = bytes[record + SauceCommentCount];
    size_t block = 5 + comments * CommentLineSize;
    if (comments && block <= record && std::memcmp(bytes.data() + record - block, "COMNT", 5) == 0) end -= block;
    if (end && bytes[end - 1] == EndOfFileMark) --end;
    bytes.resize(end);
    return bytes;
}

void CheckPicture(const std::vector<uint8_t>& picture, const std::string& what) {
    if (picture.size() != PictureSize)
        throw PackError(what + " is " + std::to_string(picture.size()) + " bytes; a picture is 4000 (80x25 cells)");
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            size_t at = size_t((row - 1) * 80 + column - 1) * 2;
            uint8_t character = picture[at], attribute = picture[at + 1];
            std::string cell = what + ": cell " + std::to_string(column) + "," + std::to_string(row) + " holds " +
                               CellText(character, attribute);
            uint8_t wantCharacter, wantAttribute;
            if (ReservedCellAt(column, row, wantCharacter, wantAttribute) &&
                (character != wantCharacter || attribute != wantAttribute))
                throw PackError(cell + ", should hold " + CellText(wantCharacter, wantAttribute));
            if (attribute & 0x80) throw PackError(cell + ", should hold an attribute without blink (below 128)");
        }
}
