#include "screen/fades.h"

#include <stdint.h>

#include "platform/ports.h"

namespace {

uint8_t SavedPalette[256][3];

constexpr int FadeSteps = 64;

void WaitRetrace() {
    // First let a retrace in progress end, so that each call waits for a new one.
    while (PortRead(PortInputStatus) & StatusRetrace) {
    }
    while (!(PortRead(PortInputStatus) & StatusRetrace)) {
    }
}

// Each access sets its index anew rather than relying on the DAC's own
// advance from one register to the next.
void ReadColour(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    PortWrite(PortColourReadIndex, index);
    red = PortRead(PortColourData);
    green = PortRead(PortColourData);
    blue = PortRead(PortColourData);
}

void WriteColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    PortWrite(PortColourWriteIndex, index);
    PortWrite(PortColourData, red);
    PortWrite(PortColourData, green);
    PortWrite(PortColourData, blue);
}

}  // namespace

void SavePalette() {
    for (int i = 0; i < 256; ++i) ReadColour(uint8_t(i), SavedPalette[i][0], SavedPalette[i][1], SavedPalette[i][2]);
}

// Register 0, the black behind the picture, stays as it is.
void FadeOut() {
    for (int step = 0; step < FadeSteps; ++step) {
        WaitRetrace();
        for (int i = 1; i < 256; ++i) {
            uint8_t rgb[3];
            ReadColour(uint8_t(i), rgb[0], rgb[1], rgb[2]);
            for (uint8_t& component : rgb)
                if (component > 0) --component;
            WriteColour(uint8_t(i), rgb[0], rgb[1], rgb[2]);
        }
    }
}

// Components only rise, each by one a step, up to their saved values.
void FadeIn() {
    for (int step = 0; step < FadeSteps; ++step) {
        WaitRetrace();
        for (int i = 0; i < 256; ++i) {
            uint8_t rgb[3];
            ReadColour(uint8_t(i), rgb[0], rgb[1], rgb[2]);
            for (int c = 0; c < 3; ++c)
                if (rgb[c] < SavedPalette[i][c]) ++rgb[c];
            WriteColour(uint8_t(i), rgb[0], rgb[1], rgb[2]);
        }
    }
}
