#include "platform/linux/cp437.h"
#include "platform/linux/utf8.h"
#include "platform/linux/terminal/keys.h"

#include "platform/linux/cp437.h"

namespace {

// The tables here are read a byte at a time by this file alone: alignas(1)
// spares them the padding to 16 bytes that large arrays get otherwise.

// Scan codes of the keys that CSI n ~ names: Home, Ins, Del, End, PgUp, PgDn,
// Home and End again (rxvt), F1-F5 (11-15; PuTTY sends 11-14), F6-F12.
alignas(1) const uint8_t TildeKeys[25] = {
    0,      ScanHome, ScanIns, ScanDel, ScanEnd, ScanPgUp, ScanPgDn, ScanHome, ScanEnd, 0,       0,       ScanF1, ScanF2,
    ScanF3, ScanF4,   ScanF5,  0,       ScanF6,  ScanF7,   ScanF8,   ScanF9,   ScanF10, 0,       ScanF11, ScanF12};
// The keys that a final letter names: from A to S after CSI or SS3 (the
// arrows, End, Home, F1-F4), then from A to E after the Linux console's
// CSI [ (F1-F5).
constexpr unsigned LinuxLetters = 19;
alignas(1) const uint8_t LetterKeys[24] = {ScanUp, ScanDown, ScanRight, ScanLeft, 0,      ScanEnd, 0,      ScanHome,
                                           0,      0,        0,         0,        0,      0,       0,      ScanF1,
                                           ScanF2, ScanF3,   ScanF4,    ScanF1,   ScanF2, ScanF3,  ScanF4, ScanF5};
// xterm's modifier m: m - 1 holds Shift in bit 0, Alt in bit 1, Ctrl in bit
// 2. The BIOS lets Alt win over Ctrl and Ctrl over Shift; by bits, which of
// Shift (1), Ctrl (2) and Alt (3) counts.
const uint8_t Steps[8] = {0, 1, 3, 3, 2, 2, 3, 3};
// The bytes after ESC that open a string (OSC, DCS, SOS, PM, APC), by their
// offset from P; the control bytes that end one: BEL, and CAN and SUB, which
// cancel it.
constexpr unsigned StringStarts = 1 << 0 | 1 << ('X' - 'P') | 1 << (']' - 'P') | 1 << ('^' - 'P') | 1 << ('_' - 'P');
constexpr unsigned StringEnds = 1 << 7 | 1 << 0x18 | 1 << 0x1A;
// What most terminals send for the Backspace key.
constexpr unsigned AsciiDel = 0x7F;

// The key at the start of bytes as DecodeKey reads it, but 0 where the bytes
// end inside a key.
int Decode(const uint8_t* bytes, const uint8_t* end, int& key) {
    key = KeyNone;
    const uint8_t* at = bytes + 1;
    unsigned c = bytes[0];
    if (c >= 0x80) {
        at = bytes;
        int32_t point = Utf8Next(at, end);
        if (point == Utf8Cut) return 0;
        int code = Cp437FromUnicode(uint32_t(point));
        if (code > 0) key = code;
        return int(at - bytes);
    }
    if (c != KeyEsc) {
        // Ctrl-Space sends 0: DOS knows it as Ctrl-2, an extended key.
        key = c == KeyCtrlC ? KeyBreak : c == AsciiDel ? KeyBackspace : c == 0 ? KeyExtended | ScanCtrlAt : int(c);
        return 1;
    }
    if (at == end) {
        key = KeyEsc;
        return 0;
    }
    c = *at++;
    // A string runs to its end or to ST (ESC \).
    if (c - 'P' < 16 && StringStarts >> (c - 'P') & 1) {
        for (; at < end; ++at) {
            if (*at < 32 && StringEnds >> *at & 1) return int(at + 1 - bytes);
            if (*at == KeyEsc) return at + 1 == end ? 0 : int(at - bytes) + (at[1] == '\\') * 2;
        }
        return 0;
    }
    if (c != '[' && c != 'O') {
        // Esc before another Esc was pressed on its own; before any other key
        // it is Alt, and the key alone follows.
        if (c == KeyEsc) key = KeyEsc;
        return 1;
    }
    bool ss3 = c == 'O';
    unsigned letters = 0;
    if (!ss3 && at < end && *at == '[') {
        ++at;
        letters = LinuxLetters;
    }
    // Parameter bytes, then one final byte. Up to two numbers are kept (they
    // wrap harmlessly when long); count past 1 marks a sequence of no key.
    unsigned values[2] = {0, 0}, *value = values, count = 0;
    for (; at < end && *at >= 0x20 && *at < 0x40; ++at) {
        c = *at;
        if (c == ';') {
            ++count;
            value = values + 1;
        } else if (c - '0' > 9) {
            count = 2;
        } else {
            *value = *value * 10 + c - '0';
        }
    }
    if (at == end) return 0;
    c = *at++;
    // A control byte cuts the sequence short; it is a key of its own.
    if (c - 0x40 > 0x7E - 0x40) return int(at - 1 - bytes);
    if (count > 1) return int(at - bytes);
    // SS3 has the modifier as its only number (old xterm: ESC O 2 P).
    unsigned number = values[0], modifier = values[1], scan = 0;
    if (ss3) {
        modifier = number;
        number = 0;
    }
    if (c == '~') {
        if (number < sizeof TildeKeys) scan = TildeKeys[number];
    } else if (number <= 1 && c - 'A' < (letters ? sizeof LetterKeys - LinuxLetters : LinuxLetters)) {
        scan = LetterKeys[c - 'A' + letters];
    }
    if (scan) {
        // DOS has codes of their own for the modified F-keys only: F1-F10
        // have ten a modifier from Shift-F1 on, F11 and F12 two from Shift-F11 on.
        unsigned step = modifier < 2 ? 0 : Steps[(modifier - 1) & 7];
        if (scan >= ScanF1 && scan <= ScanF10 && step)
            scan += ScanShiftF1 - ScanF1 + (step - 1) * (ScanCtrlF1 - ScanShiftF1);
        if (scan >= ScanF11) scan += step * (ScanShiftF11 - ScanF11);
        key = int(KeyExtended | scan);
    }
    return int(at - bytes);
}

}  // namespace

int DecodeKey(const uint8_t* bytes, int length, bool complete, int& key) {
    int used = Decode(bytes, bytes + length, key);
    return used ? used : complete ? length : 0;
}
