#include "platform/pc/keyboard.h"

#include "platform/pc/console.h"
#include "platform/pc/frontend.h"
#include "platform/pc/keyboard_buffer.h"

namespace {

// Lets a pending Ctrl-Break take effect, takes in keys when none waits, and
// lets a Ctrl-Break among them take effect too.
bool Waiting(bool wait) {
    CheckBreak();
    if (!KeyboardWaiting()) {
        ActiveFrontEnd->takeKeys(wait);
        CheckBreak();
    }
    return KeyboardWaiting();
}

}  // namespace

bool KeyPressed() { return Waiting(false); }

uint8_t ReadKey() {
    while (!Waiting(true)) {
    }
    uint8_t code = KeyboardPop();
    ActiveFrontEnd->keyRead();
    return code;
}

uint8_t WaitForKey() {
    while (!KeyPressed()) {
    }
    return ReadKey();
}
