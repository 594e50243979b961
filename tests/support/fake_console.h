// A front end of the tests' own over the console core: keys come from a list,
// the retrace follows a clock of status reads, and a test that runs out of
// keys fails and leaves the call it was in.
#pragma once
#include <gtest/gtest.h>

#include <csetjmp>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/frontend.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keyboard_buffer.h"
#include "platform/pc/ports.h"
#include "support/screen.h"
#include "support/text.h"

namespace fake {

inline std::deque<uint8_t> keys;
inline std::jmp_buf leave;
inline uint32_t statusReads;
// Called as each key code is taken from the buffer, and as each retrace begins.
inline std::function<void()> atKeyRead, atRetrace;

inline void TakeKeys(bool) {
    if (keys.empty()) {
        ADD_FAILURE() << "out of keys";
        std::longjmp(leave, 1);
    }
    // An extended key stands in the buffer as its two codes at once.
    int codes = keys.front() == 0 && keys.size() > 1 ? 2 : 1;
    while (codes--) {
        KeyboardPush(keys.front());
        keys.pop_front();
    }
}

inline void KeyRead() {
    if (atKeyRead) atKeyRead();
}

// Frames of eight reads; the retrace lasts the last two, so that a wait that
// does not first let a retrace end is seen returning twice in one retrace.
inline uint8_t ReadInputStatus() {
    uint32_t phase = statusReads++ % 8;
    if (phase == 6) {
        ++RetracesBegun;
        if (atRetrace) atRetrace();
    }
    return phase >= 6 ? 0x08 : 0x00;
}

inline void Written(const char*, int) {}
inline void Nothing() {}

inline void End(uint8_t exitCode, const char*, int) {
    ADD_FAILURE() << "the program ended with " << int(exitCode);
    std::longjmp(leave, 1);
}

inline const FrontEnd TestFrontEnd = {TakeKeys, KeyRead, ReadInputStatus, Written, Nothing, Nothing, Nothing, End};

// A fresh machine: blank screen in attribute 7, cursor at 1,1, standard
// colours, empty keyboard, no retraces yet.
inline void Start() {
    ActiveFrontEnd = &TestFrontEnd;
    keys.clear();
    atKeyRead = atRetrace = nullptr;
    while (KeyboardWaiting()) ReadKey();
    ConsoleStart();
    PortsStart();
    RetracesBegun = 0;
    statusReads = 0;
}

// Runs body with the keys given; false when it ran out of keys or ended.
inline bool WithKeys(const std::vector<int>& codes, const std::function<void()>& body) {
    keys.clear();
    for (int code : codes) keys.push_back(uint8_t(code));
    if (setjmp(leave) != 0) return false;
    body();
    return true;
}

}  // namespace fake
