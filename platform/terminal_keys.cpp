#include "platform/cp437.h"
#include "platform/terminal.h"

namespace {

// Scan codes of the keys that CSI n ~ names: Home, Ins, Del, End, PgUp, PgDn,
// Home and End again (rxvt), F1-F5 (11-15; PuTTY sends 11-14), F6-F12.
const uint8_t TildeKeys[25] = {0,  71, 82, 83, 79, 73, 81, 71, 79, 0,  0,  59, 60,
                               61, 62, 63, 0,  64, 65, 66, 67, 68, 0,  133, 134};
// The keys that a final letter names after CSI or SS3.
const char LetterFinals[] = "ABCDHFPQRS";
const uint8_t LetterKeys[] = {72, 80, 77, 75, 71, 79, 59, 60, 61, 62};

// xterm's modifier parameter m: m - 1 holds Shift in bit 0, Alt in bit 1,
// Ctrl in bit 2. DOS has codes of their own for the F-keys only, and the
// BIOS lets Alt win over Ctrl and Ctrl over Shift.
int Extended(int scan, int modifier) {
    int held = modifier - 1;
    int step = modifier < 2 ? 0 : held & 2 ? 3 : held & 4 ? 2 : held & 1;
    if (scan >= 59 && scan <= 68 && step) scan += 15 + 10 * step;  // 84-93, 94-103, 104-113
    if (scan >= 133) scan += 2 * step;                                // 135-140
    return KeyExtended | scan;
}

int Letter(uint8_t final, int modifier) {
    for (int i = 0; LetterFinals[i]; ++i)
        if (LetterFinals[i] == final) return Extended(LetterKeys[i], modifier);
    return KeyNone;
}

// CSI or SS3 from bytes[2]: parameter bytes, then one final byte.
int ControlSequence(const uint8_t* bytes, int length, bool complete, int& key) {
    int at = 2, values[2] = {0, 0}, count = 0;
    bool plain = true;
    if (bytes[1] == '[' && length > 2 && bytes[2] == '[') {
        // The Linux console's F1-F5: ESC [ [ A to E.
        if (length < 4) return complete ? length : 0;
        if (bytes[3] >= 'A' && bytes[3] <= 'E') key = KeyExtended | (59 + bytes[3] - 'A');
        return 4;
    }
    for (; at < length && bytes[at] >= 0x20 && bytes[at] < 0x40; ++at) {
        uint8_t c = bytes[at];
        if (c == ';')
            ++count;
        else if (c >= '0' && c <= '9' && count < 2 && values[count] < 1000)
            values[count] = values[count] * 10 + c - '0';
        else
            plain = false;
    }
    if (at == length) return complete ? length : 0;
    uint8_t final = bytes[at];
    // A control byte cuts the sequence short; it is a key of its own.
    if (final < 0x40 || final > 0x7E) return at;
    if (!plain || count > 1) return at + 1;
    if (bytes[1] == 'O')
        key = Letter(final, values[0]);
    else if (final == '~')
        key = values[0] < 25 && TildeKeys[values[0]] ? Extended(TildeKeys[values[0]], values[1]) : KeyNone;
    else if (values[0] <= 1)
        key = Letter(final, values[1]);
    return at + 1;
}

// OSC, DCS, SOS, PM and APC run to BEL or ST (ESC \).
int StringSequence(const uint8_t* bytes, int length, bool complete) {
    for (int at = 2; at < length; ++at) {
        if (bytes[at] == 7 || bytes[at] == 0x18 || bytes[at] == 0x1A) return at + 1;
        if (bytes[at] == 27) {
            if (at + 1 == length) break;
            return bytes[at + 1] == '\\' ? at + 2 : at;
        }
    }
    return complete ? length : 0;
}

int Escape(const uint8_t* bytes, int length, bool complete, int& key) {
    if (length < 2) {
        if (!complete) return 0;
        key = 27;
        return 1;
    }
    uint8_t c = bytes[1];
    if (c == '[' || c == 'O') return ControlSequence(bytes, length, complete, key);
    if (c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_') return StringSequence(bytes, length, complete);
    // Esc before another Esc was pressed on its own; before any other key it
    // is Alt, and the key alone follows.
    if (c == 27) key = 27;
    return 1;
}

int Utf8(const uint8_t* bytes, int length, bool complete, int& key) {
    uint8_t lead = bytes[0];
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (!extra || lead > 0xF4) return 1;
    uint32_t point = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if (i == length) return complete ? length : 0;
        if ((bytes[i] & 0xC0) != 0x80) return i;
        point = point << 6 | (bytes[i] & 0x3F);
    }
    int code = Cp437FromUnicode(point);
    if (code > 0) key = code;
    return extra + 1;
}

}  // namespace

int DecodeKey(const uint8_t* bytes, int length, bool complete, int& key) {
    key = KeyNone;
    uint8_t c = bytes[0];
    if (c == 27) return Escape(bytes, length, complete, key);
    if (c >= 0x80) return Utf8(bytes, length, complete, key);
    // Ctrl-Space sends 0: DOS knows it as Ctrl-2, 0 and scan code 3.
    key = c == 3 ? KeyBreak : c == 127 ? 8 : c == 0 ? KeyExtended | 3 : c;
    return 1;
}
