#include "platform/realdos/interrupts.h"

#include "platform/realdos/vectors.h"

uint16_t PspSegment;

// The registers go in and come back; the carry flag is caught in memory,
// since the six registers take all the others that may be named.
#define SERVICE_CALL(number, r, carry)                                                                 \
    asm volatile("int $" #number "\n\tsetc %[c]"                                                       \
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di), [c] "=m"(carry) \
                 :                                                                                     \
                 : "cc", "memory")

// A call failed through int 24h (error 53h) stands for the device error that
// the handler recorded, as the run-time report numbers it.
DosError CallDos(Registers& r) {
    uint8_t carry;
    SERVICE_CALL(0x21, r, carry);
    if (!carry) return DosOk;
    return DosError(r.ax == DosCallFailed ? DosWriteProtected + CriticalError : r.ax);
}

void CallVideo(Registers& r) {
    uint8_t carry;
    SERVICE_CALL(0x10, r, carry);
}

void CallKeyboard(Registers& r) {
    uint8_t carry;
    SERVICE_CALL(0x16, r, carry);
}

bool BiosKeyWaiting() {
    uint8_t none;
    asm volatile("movb $1, %%ah\n\tint $0x16\n\tsetz %0" : "=qm"(none) : : "eax", "cc");
    return !none;
}

uint16_t ProgramSegment() {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

uint8_t FarByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(value) : "r"(uint32_t(segment)), "r"(uint32_t(offset)));
    return value;
}

// ES is the target of the string move; it goes back to the program's segment.
void FarCopyOut(uint16_t segment, uint16_t offset, const void* from, uint16_t count) {
    asm volatile("pushw %%es\n\tmovw %w0, %%es\n\tcld\n\trep movsb\n\tpopw %%es"
                 : "+r"(segment), "+D"(offset), "+S"(from), "+c"(count)
                 :
                 : "memory");
}

void FarCopyIn(void* to, uint16_t segment, uint16_t offset, uint16_t count) {
    asm volatile("pushw %%ds\n\tmovw %w0, %%ds\n\tcld\n\trep movsb\n\tpopw %%ds"
                 : "+r"(segment), "+S"(offset), "+D"(to), "+c"(count)
                 :
                 : "memory");
}
