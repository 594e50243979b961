#include "platform/linux/inflate/calls.h"

void ConvertCallsX86_64(uint8_t* code, unsigned long size, bool toAbsolute) {
    for (unsigned long at = 0; at + 5 <= size; ++at) {
        if ((code[at] & 0xFE) != 0xE8) continue;
        uint32_t value = uint32_t(code[at + 1]) | uint32_t(code[at + 2]) << 8 | uint32_t(code[at + 3]) << 16 |
                         uint32_t(code[at + 4]) << 24;
        uint32_t next = uint32_t(at + 5);
        value = toAbsolute ? value + next : value - next;
        for (int i = 1; i <= 4; ++i, value >>= 8) code[at + i] = uint8_t(value);
        at += 4;
    }
}
