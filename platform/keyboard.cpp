#include "platform/keyboard.h"

#include <signal.h>

#include "platform/console.h"
#include "platform/frontend.h"

namespace {

// The BIOS keeps 15 keys; an extended key takes two places here. first only
// ever counts up: the buffer's size divides 256, where it wraps.
uint8_t buffer[32];
uint8_t first, waiting;
// Set from a signal handler too.
volatile sig_atomic_t breakPending;

// Lets a pending Ctrl-Break take effect, takes in keys when none waits, and
// lets a Ctrl-Break among them take effect too.
bool Waiting(bool wait) {
    CheckBreak();
    if (!waiting) {
        ActiveFrontEnd->takeKeys(wait);
        CheckBreak();
    }
    return waiting;
}

}  // namespace

void KeyboardPush(uint8_t code) {
    if (waiting < sizeof buffer) buffer[(first + waiting++) % sizeof buffer] = code;
}

int KeyboardWaiting() { return waiting; }

void BreakPressed() { breakPending = 1; }

// The notice goes out unchecked, so that it cannot set itself off again.
void CheckBreak() {
    if (!breakPending) return;
    waiting = 0;
    static const char notice[] = "^C\r\n";
    ConsoleWriteUnchecked(notice, 2);
    ConsoleWriteLineEndUnchecked();
    EndWithNotice(255, notice, 4);
}

bool KeyPressed() { return Waiting(false); }

uint8_t ReadKey() {
    while (!Waiting(true)) {
    }
    --waiting;
    uint8_t code = buffer[first++ % sizeof buffer];
    ActiveFrontEnd->keyRead();
    return code;
}
