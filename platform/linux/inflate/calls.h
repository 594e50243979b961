// Calls whose targets are stored as absolute places in the compressed
// program: a relative call to one function differs at every call site, an
// absolute one repeats, and repeats compress. The build turns the program's
// calls to absolute before compressing it; the inflater turns them back.
// Each processor has its own form of a call, in a file of its own; places are
// counted from the program's first byte, on both sides the same.
#pragma once
#include <stdint.h>

// x86-64: the 32-bit displacement after each E8h (call) and E9h (jump) byte,
// found by the same scan both ways (the four bytes after one are skipped).
void ConvertCallsX86_64(uint8_t* code, unsigned long size, bool toAbsolute);
// aarch64: the 26-bit word offset of each BL instruction, at every word.
void ConvertCallsAarch64(uint8_t* code, unsigned long size, bool toAbsolute);

// The inflater's own processor's form, back to relative.
void RestoreCalls(uint8_t* code, unsigned long size);
