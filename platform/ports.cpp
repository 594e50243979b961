#include "platform/ports.h"

#include "platform/frontend.h"

uint8_t ColourRegisters[256][3];
uint32_t RetracesBegun;

namespace {

uint8_t readIndex, writeIndex, component;
bool readState;

}  // namespace

void PortsStart() {
    // The 64-colour table: bits 2, 1, 0 add two thirds of red, green, blue,
    // bits 5, 4, 3 one third. Registers 64-255 stay black.
    for (int i = 0; i < 64; ++i) {
        ColourRegisters[i][0] = uint8_t((i >> 2 & 1) * 42 + (i >> 5 & 1) * 21);
        ColourRegisters[i][1] = uint8_t((i >> 1 & 1) * 42 + (i >> 4 & 1) * 21);
        ColourRegisters[i][2] = uint8_t((i & 1) * 42 + (i >> 3 & 1) * 21);
    }
}

uint8_t PortRead(uint16_t port) {
    switch (port) {
        case PortColourReadIndex:
            return readState ? 3 : 0;
        case PortColourWriteIndex:
            return writeIndex;
        case PortColourData: {
            uint8_t value = ColourRegisters[readIndex][component];
            if (++component == 3) {
                component = 0;
                ++readIndex;
            }
            return value;
        }
        case PortInputStatus:
            return ActiveFrontEnd->readInputStatus();
    }
    return 0xFF;
}

void PortWrite(uint16_t port, uint8_t value) {
    switch (port) {
        case PortColourReadIndex:
            readIndex = value;
            component = 0;
            readState = true;
            break;
        case PortColourWriteIndex:
            writeIndex = value;
            component = 0;
            readState = false;
            break;
        case PortColourData:
            ColourRegisters[writeIndex][component] = value & 63;
            if (++component == 3) {
                component = 0;
                ++writeIndex;
            }
            break;
    }
}
