// The VGA's own ports: the colour registers and the input status.
#include "platform/pc/ports.h"

uint8_t PortRead(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void PortWrite(uint16_t port, uint8_t value) { asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port)); }
