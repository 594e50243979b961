// The VGA's own ports: the colour registers and the input status.
#include "platform/pc/ports.h"

#include "platform/pc/frontend.h"

namespace {

bool inRetrace;

}  // namespace

// The screen image goes to B800h at the start of every retrace as well, as a
// display scans it out: the picture that is copied into it directly, with no
// console output after it, shows while a fade brings it in.
uint8_t PortRead(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    if (port == PortInputStatus) {
        bool retrace = value & StatusRetrace;
        if (retrace && !inRetrace) ActiveFrontEnd->changed();
        inRetrace = retrace;
    }
    return value;
}

void PortWrite(uint16_t port, uint8_t value) { asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port)); }
