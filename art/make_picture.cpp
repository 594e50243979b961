// Draws the default screen picture and writes it as a 4,000-byte file.
#include <cstdio>
#include <cstdint>

#include "art/reserved_cells.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-picture OUTPUT\n");
        return 2;
    }
    uint8_t picture[4000];
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            uint8_t character = 176, attribute = 1;
            ReservedCellAt(column, row, character, attribute);
            picture[((row - 1) * 80 + column - 1) * 2] = character;
            picture[((row - 1) * 80 + column - 1) * 2 + 1] = attribute;
        }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(picture, 1, sizeof picture, out) != sizeof picture || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
