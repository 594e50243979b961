// Calls into DOS (int 21h) and the BIOS (int 10h, int 16h) with the registers
// they take and give back. Pointers are offsets in the program's one segment,
// which DS and ES always hold.
#pragma once
#include <stdint.h>

#include "platform/dos/errors.h"

struct Registers {
    uint16_t ax, bx, cx, dx, si, di;
};

// int 21h; returns the DOS error number in AX when the carry flag is set, else 0.
DosError CallDos(Registers& registers);
void CallVideo(Registers& registers);
void CallKeyboard(Registers& registers);
// Whether int 16h function 01h finds a key waiting (the zero flag clear).
bool BiosKeyWaiting();

// The segment the program was loaded in, and that of its program segment prefix.
uint16_t ProgramSegment();
extern uint16_t PspSegment;

// A byte of memory outside the program's segment.
uint8_t FarByte(uint16_t segment, uint16_t offset);
// Copies count bytes from the program's segment to segment:offset, or back.
void FarCopyOut(uint16_t segment, uint16_t offset, const void* from, uint16_t count);
void FarCopyIn(void* to, uint16_t segment, uint16_t offset, uint16_t count);
