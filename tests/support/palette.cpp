#include "support/palette.h"

#include <cstdio>

// Registers 0-63 hold the EGA colours of their index, bits 0-2 the two-thirds
// blue, green, red and bits 3-5 the one-third ones; the rest are black.
std::string StandardPalette() {
    std::string hex;
    char digits[8];
    for (int i = 0; i < 256; ++i) {
        int r = 0, g = 0, b = 0;
        if (i < 64) {
            r = (i >> 2 & 1) * 42 + (i >> 5 & 1) * 21;
            g = (i >> 1 & 1) * 42 + (i >> 4 & 1) * 21;
            b = (i & 1) * 42 + (i >> 3 & 1) * 21;
        }
        std::snprintf(digits, sizeof digits, "%02x%02x%02x", r, g, b);
        hex += digits;
    }
    return hex;
}
