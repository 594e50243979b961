// mox-pack's parsing of what a release maker gives it: entry arguments and
// their names, and pictures (BIN or ANSI art, with or without a SAUCE
// record). Bad input must be refused with a message, never crash or slip
// through unchecked; every picture taken holds the reserved cells, and art
// is drawn with work in proportion to its length, whatever its cursor moves.
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "art/reserved_cells.h"
#include "platform/pc/console.h"
#include "packer/ansi_art.h"
#include "packer/entries.h"
#include "packer/pack_error.h"
#include "packer/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        if (data[0] & 1) {
            std::vector<uint8_t> file(data + 1, data + size);
            file.resize(file.size() < 4000 && (data[0] & 2) ? 4000 : file.size());
            // Each byte draws on at most one new row; the rows between are filled once at the end.
            ArtCanvas canvas = DrawAnsiArt(file);
            if (canvas.rowsGrown > int64_t(file.size()) + 1 + MaxArtRows) abort();
            std::ostringstream notes;
            ArtPicture art = PictureFromFile(data[0] & 4 ? "art.ans" : "art.bin", file, 1 + (data[0] >> 4), "art");
            std::vector<uint8_t> picture = InstallerPicture(art, notes);
            if (picture.size() != PictureSize) abort();
            for (int row = 1; row <= ScreenRows; ++row)
                for (int column = 1; column <= ScreenColumns; ++column) {
                    uint8_t character, attribute;
                    size_t at = size_t((row - 1) * ScreenColumns + column - 1) * 2;
                    if (ReservedCellAt(column, row, character, attribute) &&
                        (picture[at] != character || picture[at + 1] != attribute))
                        abort();
                }
        } else {
            // A name that is taken is one that DOS and the installer can make.
            std::string name = ParseEntry(text, 1).name;
            if (name.empty() || name.size() > 79 || name.front() == '\\') abort();
            size_t start = 0;
            for (size_t i = 0; i <= name.size(); ++i) {
                if (i < name.size() && name[i] != '\\') {
                    unsigned char c = static_cast<unsigned char>(name[i]);
                    if (c < 32 || std::string("\"[]:|<>+=;,*?").find(char(c)) != std::string::npos) abort();
                    continue;
                }
                std::string part = name.substr(start, i - start);
                if (part.empty() || part == "." || part == "..") abort();
                start = i + 1;
            }
        }
    } catch (const PackError&) {
    }
    return 0;
}
