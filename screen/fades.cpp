#include "screen/fades.h"

#include <stdint.h>

#include "platform/pc/ports.h"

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

// Red, green and blue of one register. Each access sets its index anew
// rather than relying on the DAC's own advance from one register to the next.
void ReadColour(uint8_t index, uint8_t* rgb) {
    PortWrite(PortColourReadIndex, index);
    for (int c = 0; c < 3; ++c) rgb[c] = PortRead(PortColourData);
}

void WriteColour(uint8_t index, const uint8_t* rgb) {
    PortWrite(PortColourWriteIndex, index);
    for (int c = 0; c < 3; ++c) PortWrite(PortColourData, rgb[c]);
}

// Each step moves every component of the registers from first on by one
// unit towards its goal: black on the way out (step -1), the saved value on
// the way in (step +1). A component already at or beyond its goal stays.
void Fade(int first, int step) {
    for (int n = 0; n < FadeSteps; ++n) {
        WaitRetrace();
        // Up to register 255, where the index wraps to 0.
        uint8_t i = uint8_t(first);
        do {
            uint8_t rgb[3];
            ReadColour(i, rgb);
            for (int c = 0; c < 3; ++c) {
                int goal = step > 0 ? SavedPalette[i][c] : 0;
                if ((goal - rgb[c]) * step > 0) rgb[c] = uint8_t(rgb[c] + step);
            }
            WriteColour(i, rgb);
        } while (++i);
    }
}

}  // namespace

void SavePalette() {
    uint8_t i = 0;
    do ReadColour(i, SavedPalette[i]);
    while (++i);
}

// Register 0, the black behind the picture, stays as it is.
void FadeOut() { Fade(1, -1); }

void FadeIn() { Fade(0, 1); }

void ChangeInTheDark(void (*change)()) {
    SavePalette();
    FadeOut();
    change();
    FadeIn();
}
