#include "platform/pc/keyboard_buffer.h"

#include <signal.h>

namespace {

// The BIOS keeps 15 keys; an extended key takes two places here. first only
// ever counts up: the buffer's size divides 256, where it wraps.
uint8_t buffer[32];
uint8_t first, waiting;
volatile sig_atomic_t breakPending;

}  // namespace

void KeyboardPush(uint8_t code) {
    if (waiting < sizeof buffer) buffer[(first + waiting++) % sizeof buffer] = code;
}

int KeyboardWaiting() { return waiting; }

uint8_t KeyboardPop() {
    --waiting;
    return buffer[first++ % sizeof buffer];
}

void KeyboardEmpty() { waiting = 0; }

void BreakPressed() { breakPending = 1; }

bool BreakPending() { return breakPending; }
