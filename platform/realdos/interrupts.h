// Calls into DOS (int 21h) and the BIOS (int 10h, int 16h) with the registers
// they take and give back. Pointers are offsets in the program's one segment,
// which DS and ES always hold.
#pragma once
#include <stdint.h>

#include "platform/dos/errors.h"

// The services called, as the value of AX (function in AH, its AL where the
// function takes a fixed one).
enum DosFunction : uint16_t {
    Int21SelectDrive = 0x0E00,
    Int21CurrentDrive = 0x1900,
    Int21SetTransferArea = 0x1A00,
    Int21SetVector = 0x2500,
    Int21GetVector = 0x3500,
    Int21MakeDir = 0x3900,
    Int21ChangeDir = 0x3B00,
    Int21Create = 0x3C00,
    Int21OpenForReading = 0x3D00,
    Int21OpenForReadingAndWriting = 0x3D02,
    Int21Close = 0x3E00,
    Int21Read = 0x3F00,
    Int21Write = 0x4000,
    Int21Erase = 0x4100,
    Int21Seek = 0x4200,
    Int21DeviceInformation = 0x4400,
    Int21CurrentDir = 0x4700,
    Int21ResizeMemory = 0x4A00,
    Int21Execute = 0x4B00,
    Int21Exit = 0x4C00,
    Int21FindFirst = 0x4E00,
    Int21Rename = 0x5600,
};
enum BiosFunction : uint16_t {
    Int10SetCursorShape = 0x0100,
    Int10SetCursorPosition = 0x0200,
    Int10ReadCursor = 0x0300,
    Int10GetVideoMode = 0x0F00,
    Int10SetVideoMode = 0x0000,
    Int16ReadKey = 0x0000,
};
// The extended error that int 21h gives for a call that the critical-error
// handler failed.
constexpr uint16_t DosCallFailed = 0x53;
// The segment of the colour text screen.
constexpr uint16_t ScreenSegment = 0xB800;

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
