#include "platform/linux/inflate/calls.h"

void ConvertCallsAarch64(uint8_t* code, unsigned long size, bool toAbsolute) {
    constexpr uint32_t Opcode = 0xFC000000, Bl = 0x94000000, Offset = 0x03FFFFFF;
    for (unsigned long at = 0; at + 4 <= size; at += 4) {
        uint32_t word = uint32_t(code[at]) | uint32_t(code[at + 1]) << 8 | uint32_t(code[at + 2]) << 16 |
                        uint32_t(code[at + 3]) << 24;
        if ((word & Opcode) != Bl) continue;
        uint32_t place = uint32_t(at / 4);
        word = Bl | ((toAbsolute ? word + place : word - place) & Offset);
        for (int i = 0; i < 4; ++i, word >>= 8) code[at + i] = uint8_t(word);
    }
}
