// MOX ORBIT's information program for DOS: shows the release notes that lie
// beside it. When its input is the console it waits for Enter before it
// returns; otherwise it only prints them.
#include <stdint.h>

#include "platform/realdos/entry.h"

namespace {

uint16_t psp;
char folder[128];
int folderLength;

// int 21h with AX, BX, CX, DX; AX back, or -1 when the carry flag is set.
int32_t Dos(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    uint8_t carry;
    asm volatile("int $0x21\n\tsetc %1" : "+a"(ax), "=qm"(carry), "+b"(bx), "+c"(cx), "+d"(dx) : : "cc", "memory");
    return carry ? -1 : ax;
}

uint8_t FarByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(value) : "r"(uint32_t(segment)), "r"(uint32_t(offset)));
    return value;
}

void Write(const char* text, int length) { Dos(0x4000, 1, uint16_t(length), uint16_t(uintptr_t(text))); }

void Say(const char* text) {
    int length = 0;
    while (text[length]) ++length;
    Write(text, length);
}

// The folder of the program's own file, from the end of its environment:
// the strings, an empty one, a count, then the full path.
void FindFolder() {
    uint16_t environment = uint16_t(FarByte(psp, 0x2C) | FarByte(psp, 0x2D) << 8);
    uint16_t at = 0;
    while (FarByte(environment, at) || FarByte(environment, uint16_t(at + 1))) ++at;
    at = uint16_t(at + 4);
    int length = 0;
    for (char c; (c = char(FarByte(environment, at))) && length < int(sizeof folder) - 16; ++at) {
        folder[length++] = c;
        if (c == '\\') folderLength = length;
    }
}

// The notes as they are, with a carriage return put before a bare line feed.
bool ShowNotes() {
    static const char name[] = "NOTES.TXT";
    char path[sizeof folder];
    for (int i = 0; i < folderLength; ++i) path[i] = folder[i];
    for (int i = 0; i < int(sizeof name); ++i) path[folderLength + i] = name[i];
    int32_t handle = Dos(0x3D00, 0, 0, uint16_t(uintptr_t(path)));
    if (handle < 0) return false;
    static char block[512];
    char last = 0;
    for (int32_t count; (count = Dos(0x3F00, uint16_t(handle), sizeof block, uint16_t(uintptr_t(block)))) > 0;)
        for (int i = 0; i < count; ++i) {
            if (block[i] == '\n' && last != '\r') Write("\r", 1);
            Write(block + i, 1);
            last = block[i];
        }
    Dos(0x3E00, uint16_t(handle), 0, 0);
    return true;
}

// Device information of standard input, in DX: bit 7 a device, bit 0 the console's input.
bool InputIsConsole() {
    uint16_t ax = 0x4400, bx = 0, dx;
    uint8_t carry;
    asm volatile("int $0x21\n\tsetc %1" : "+a"(ax), "=qm"(carry), "+b"(bx), "=d"(dx) : : "cc");
    return !carry && (dx & 0x81) == 0x81;
}

}  // namespace

asm(DOS_PROGRAM_ENTRY
    "  movzwl %bx, %ebx\n"
    "  pushl %ebx\n"
    "  calll InfoMain\n"
    "  movw $0x4C00, %ax\n"
    "  int $0x21\n"
    ".previous\n");

extern "C" void InfoMain(uint16_t programPrefix) {
    psp = programPrefix;
    FindFolder();
    if (!ShowNotes()) {
        Say("MOX ORBIT: the release notes (NOTES.TXT) are missing from ");
        Write(folder, folderLength);
        Say(".\r\n");
    }
    Say("\r\nThe licence is in LICENSE.TXT and the history in CHANGES.DOC, in ");
    Write(folder, folderLength);
    Say(".\r\n");
    if (InputIsConsole()) {
        Say("Press Enter to return. ");
        while (uint8_t(Dos(0x0800, 0, 0, 0)) != '\r') {
        }
        Say("\r\n");
    }
}
