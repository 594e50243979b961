// What the inflater does in its own way on x86-64: the entry, which starts
// the program with the stack that the kernel gave, untouched, and the form of
// a call.
#include "platform/linux/inflate/calls.h"

asm(".text\n.globl _start\n_start:\n\tcall InflateProgram\n\tjmp *%rax\n");

void RestoreCalls(uint8_t* code, unsigned long size) { ConvertCallsX86_64(code, size, false); }
