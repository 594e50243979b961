#include "platform/realdos/vectors.h"

#include "platform/pc/keyboard_buffer.h"
#include "platform/realdos/interrupts.h"

uint8_t CriticalError = 0xFF;

namespace {

constexpr uint8_t hooked[3] = {0x1B, 0x23, 0x24};
// The vectors as they were: offset and segment of each.
uint16_t saved[3][2];

}  // namespace

// The handlers run on whatever stack was in use, with DS unknown: they reach
// their data through CS, which is the program's one segment.
//  1Bh: the console's Ctrl-Break, taken at the next console output or key read.
//  23h: a Ctrl-C that DOS reports during a service ends the program with 255,
//       without a message.
//  24h: the device error is recorded and the call is failed, never asked about.
asm(".text\n"
    "BreakHandler:\n"
    "  pushw %ds\n"
    "  pushl %eax\n"
    "  movw %cs, %ax\n"
    "  movw %ax, %ds\n"
    "  calll BreakPressed\n"
    "  popl %eax\n"
    "  popw %ds\n"
    "  iretw\n"
    "ControlCHandler:\n"
    "  movw %cs, %ax\n"
    "  movw %ax, %ds\n"
    "  calll RestoreVectors\n"
    "  movw $0x4CFF, %ax\n"
    "  int $0x21\n"
    "CriticalHandler:\n"
    "  pushw %ax\n"
    "  movw %di, %ax\n"
    "  movb %al, %cs:CriticalError\n"
    "  popw %ax\n"
    "  movb $3, %al\n"
    "  iretw\n");

extern "C" void BreakHandler(), ControlCHandler(), CriticalHandler();

namespace {

void SetVector(uint8_t number, uint16_t segment, uint16_t offset) {
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(uint16_t(0x2500 | number)), "r"(uint32_t(segment)), "d"(offset)
                 : "memory");
}

}  // namespace

void HookVectors() {
    void (*const handlers[3])() = {BreakHandler, ControlCHandler, CriticalHandler};
    for (int i = 0; i < 3; ++i) {
        uint16_t offset, segment;
        asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %1\n\tpopw %%es"
                     : "=b"(offset), "=r"(segment)
                     : "a"(uint16_t(0x3500 | hooked[i])));
        saved[i][0] = offset;
        saved[i][1] = segment;
        SetVector(hooked[i], ProgramSegment(), uint16_t(uintptr_t(handlers[i])));
    }
}

void RestoreVectors() {
    for (int i = 0; i < 3; ++i) SetVector(hooked[i], saved[i][1], saved[i][0]);
}
