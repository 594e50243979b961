#include "platform/keyboard.h"

#include "platform/console.h"
#include "platform/frontend.h"

namespace {

// The BIOS keeps 15 keys; an extended key takes two places here.
uint8_t buffer[32];
int first, waiting;
bool breakPending;

}  // namespace

void KeyboardPush(uint8_t code) {
    if (waiting == int(sizeof buffer)) return;
    buffer[(first + waiting) % sizeof buffer] = code;
    ++waiting;
}

int KeyboardWaiting() { return waiting; }

void BreakPressed() { breakPending = true; }

void CheckBreak() {
    if (!breakPending) return;
    breakPending = false;
    waiting = 0;
    ConsoleWrite("^C");
    ConsoleWriteLineEnd();
    EndWithNotice(255, "^C\r\n", 4);
}

bool KeyPressed() {
    CheckBreak();
    if (!waiting) {
        ActiveFrontEnd->takeKeys(false);
        CheckBreak();
    }
    return waiting > 0;
}

uint8_t ReadKey() {
    CheckBreak();
    while (!waiting) {
        ActiveFrontEnd->takeKeys(true);
        CheckBreak();
    }
    uint8_t code = buffer[first];
    first = (first + 1) % sizeof buffer;
    --waiting;
    ActiveFrontEnd->keyRead();
    return code;
}
