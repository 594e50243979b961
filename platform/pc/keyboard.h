// The keyboard. An extended key (cursor, editing and
// function keys) delivers 0 to one read and its scan code to the next; the
// key-pressed test is true while that scan code waits. Both calls first let a
// pending Ctrl-Break take effect.
#pragma once
#include <stdint.h>

// The codes of the plain keys that the programs compare with; an extended
// key's first code is KeyExtendedLead.
enum KeyCode : uint8_t {
    KeyExtendedLead = 0,
    KeyCtrlC = 3,
    KeyBackspace = 8,
    KeyTab = 9,
    KeyEnter = 13,
    KeyEsc = 27,
};

// The scan codes that an extended key delivers after its 0. A modified F-key
// has a code of its own; Ctrl-Space and Ctrl-2 are Ctrl-@.
enum ScanCode : uint8_t {
    ScanAltEsc = 1,
    ScanCtrlAt = 3,
    ScanF1 = 59, ScanF2, ScanF3, ScanF4, ScanF5, ScanF6, ScanF7, ScanF8, ScanF9, ScanF10,
    ScanHome = 71,
    ScanUp = 72,
    ScanPgUp = 73,
    ScanLeft = 75,
    ScanRight = 77,
    ScanEnd = 79,
    ScanDown = 80,
    ScanPgDn = 81,
    ScanIns = 82,
    ScanDel = 83,
    ScanShiftF1 = 84, ScanShiftF10 = 93,
    ScanCtrlF1 = 94, ScanCtrlF10 = 103,
    ScanAltF1 = 104, ScanAltF10 = 113,
    ScanF11 = 133, ScanF12 = 134,
    ScanShiftF11 = 135, ScanShiftF12 = 136,
    ScanCtrlF11 = 137, ScanCtrlF12 = 138,
    ScanAltF11 = 139, ScanAltF12 = 140,
};

bool KeyPressed();
uint8_t ReadKey();
// Tests for a key until one is there, then reads it, as a program that waits
// for a key does.
uint8_t WaitForKey();
