// The program's own path from its environment, and EXEC.
#include "platform/dos/program.h"

#include <string.h>

#include "platform/realdos/interrupts.h"
#include "platform/realdos/names.h"
#include "platform/realdos/vectors.h"

namespace {

// In the program segment prefix: the environment's segment, and the two file
// control blocks that EXEC hands on.
constexpr uint16_t PspEnvironment = 0x2C, PspFirstFcb = 0x5C, PspSecondFcb = 0x6C;

uint16_t FarWord(uint16_t segment, uint16_t offset) {
    return uint16_t(FarByte(segment, offset) | FarByte(segment, uint16_t(offset + 1)) << 8);
}

// What EXEC takes at ES:BX: the environment (0, a copy of ours), the command
// tail and the two FCBs, as far pointers.
struct __attribute__((packed)) ExecBlock {
    uint16_t environment;
    uint16_t tail[2], firstFcb[2], secondFcb[2];
};

// ESP is kept where EXEC cannot touch it: DOS 2 lost SS:SP, and no DOS keeps
// the upper halves of the registers.
uint32_t savedStack;

}  // namespace

// The environment's strings end with an empty one; behind it a count and the
// program's full path.
void ProgramPath(Text& path) {
    uint16_t environment = FarWord(PspSegment, PspEnvironment);
    uint16_t at = 0;
    while (FarByte(environment, at) || FarByte(environment, uint16_t(at + 1))) ++at;
    at = uint16_t(at + 4);
    path.length = 0;
    for (char c; (c = char(FarByte(environment, at))); ++at) Append(path, c);
}

void RunProgram(const Text& path, const Text& commandLine) {
    // DOS takes a program path of at most 79 characters and a tail of 126.
    static char program[256];
    static char tail[128];
    ZeroEnded(path, program);
    program[79] = 0;
    uint8_t length = commandLine.length < 126 ? commandLine.length : 126;
    tail[0] = char(length);
    memcpy(tail + 1, commandLine.chars, length);
    tail[length + 1] = '\r';
    uint16_t segment = ProgramSegment();
    static ExecBlock block;
    block = {0, {uint16_t(uintptr_t(tail)), segment}, {PspFirstFcb, PspSegment}, {PspSecondFcb, PspSegment}};
    RestoreVectors();
    asm volatile("pushal\n\t"
                 "movl %%esp, %%cs:%[saved]\n\t"
                 "int $0x21\n\t"
                 "movw %%cs, %%ax\n\t"
                 "movw %%ax, %%ds\n\t"
                 "movw %%ax, %%es\n\t"
                 "movw %%ax, %%ss\n\t"
                 "movl %%cs:%[saved], %%esp\n\t"
                 "popal"
                 : [saved] "=m"(savedStack)
                 : "a"(Int21Execute), "d"(program), "b"(&block)
                 : "memory", "cc");
    HookVectors();
}
