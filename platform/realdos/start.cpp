// The program's entry and the start of the machine it runs on: DOS, the BIOS
// and the VGA themselves.
#include "platform/machine.h"

#include "platform/dos/dirs.h"
#include "platform/pc/console.h"
#include "platform/pc/frontend.h"
#include "platform/realdos/entry.h"
#include "platform/realdos/interrupts.h"
#include "platform/realdos/vectors.h"

extern "C" char __stack_top[];

asm(DOS_PROGRAM_ENTRY
    "  movw %bx, PspSegment\n"
    "  calll main\n"
    "  pushl $0\n"
    "  calll EndProgram\n"
    ".previous\n");

void StartMachine() {
    // Only what the program needs stays allocated, so that EXEC has room
    // for the information program: the prefix's 16 paragraphs and the segment.
    uint16_t service = Int21ResizeMemory, paragraphs = uint16_t(0x10 + (uintptr_t(__stack_top) + 15) / 16);
    asm volatile("pushw %%es\n\tmovw %w2, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(service), "+b"(paragraphs)
                 : "r"(uint32_t(PspSegment))
                 : "cc", "memory");
    HookVectors();

    // A graphics mode gives way to 80x25 colour text; the 80-column text
    // modes at B800h stay as they are.
    Registers video = {Int10GetVideoMode, 0, 0, 0, 0, 0};
    CallVideo(video);
    // Bit 7 of the mode only says the screen was kept when it was set.
    constexpr uint8_t GreyText80 = 2, ColourText80 = 3, ScreenKept = 0x80;
    uint8_t mode = uint8_t(video.ax & ~ScreenKept);
    if (mode != GreyText80 && mode != ColourText80) {
        video.ax = Int10SetVideoMode | ColourText80;
        CallVideo(video);
    }
    // The screen as the command line left it, and the first colours those of
    // the cell under the cursor, without blink.
    FarCopyIn(ScreenMemory, ScreenSegment, 0, ScreenBytes);
    video = {Int10ReadCursor, 0, 0, 0, 0, 0};
    CallVideo(video);
    int column = (video.dx & 0xFF) + 1, row = (video.dx >> 8) + 1;
    if (row > ScreenRows) row = ScreenRows;
    uint8_t attribute = ScreenMemory[2 * ((row - 1) * ScreenColumns + column - 1) + 1];
    ConsoleSetForeground(attribute & 0x0F);
    ConsoleSetBackground(uint8_t(attribute >> 4));
    ConsoleMoveCursor(column, row);
    Registers drive = {Int21CurrentDrive, 0, 0, 0, 0, 0};
    CallDos(drive);
    CurrentDrive = uint8_t(drive.ax);
}
