#include "platform/pc/ports.h"

#include "platform/pc/console.h"
#include "platform/pc/frontend.h"

uint8_t ColourRegisters[256][3];
uint32_t RetracesBegun;

namespace {

// The read index, then the write index, in the order of their ports.
uint8_t indexes[2];
// Red, green or blue next; one counter for reads and writes, as the DAC has.
uint8_t component;
// What port 3C7h reads: 3 after its write (read state), 0 after 3C8h's.
uint8_t dacState;

// The colour register value next at index, which moves on after blue.
__attribute__((noinline)) uint8_t& Next(uint8_t& index) {
    uint8_t& value = ColourRegisters[index][component];
    if (++component == 3) {
        component = 0;
        ++index;
    }
    return value;
}

}  // namespace

void PortsStart() {
    // The 64-colour table: bits 2, 1, 0 add two thirds of red, green, blue,
    // bits 5, 4, 3 one third. Registers 64-255 stay black.
    uint8_t* value = ColourRegisters[0];
    for (int i = 0; i < 64; ++i)
        for (int shift = 2; shift >= 0; --shift)
            *value++ = uint8_t(((i >> shift & 1) * 2 + (i >> (shift + 3) & 1)) * 21);
}

uint8_t PortRead(uint16_t port) {
    if (port == PortColourData) return Next(indexes[0]);
    if (port == PortColourReadIndex) return dacState;
    if (port == PortColourWriteIndex) return indexes[1];
    if (port == PortInputStatus) return ActiveFrontEnd->readInputStatus();
    return 0xFF;
}

void PortWrite(uint16_t port, uint8_t value) {
    if (port == PortColourData) {
        Next(indexes[1]) = value & 63;
        WholeScreenChanged = true;
    } else if (uint16_t(port - PortColourReadIndex) < 2) {
        dacState = port == PortColourReadIndex ? 3 : 0;
        indexes[port - PortColourReadIndex] = value;
        component = 0;
    }
}
