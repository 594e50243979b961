#include "platform/keyscript.h"

#include <stdint.h>
#include <string.h>

#include "platform/cp437.h"

namespace {

// The named keys, each name ended by a zero, and their codes in the same
// order: below 32 a plain key code, from 32 on the scan code of an extended key.
const char keyNames[] =
    "Enter\0Esc\0Tab\0Bksp\0Home\0End\0Left\0Right\0Up\0Down\0PgUp\0PgDn\0Ins\0Del\0"
    "F1\0F2\0F3\0F4\0F5\0F6\0F7\0F8\0F9\0F10\0F11\0F12";
const uint8_t keyCodes[] = {13, 27, 9, 8, 71, 79, 75, 77, 72, 80, 73, 81, 82, 83,
                            59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134};
constexpr int keyCount = sizeof keyCodes;

// The key named by the length characters at name.
int NameKey(const char* name, int length) {
    int code = 0;
    bool number = length > 0;
    for (int i = 0; i < length && number; ++i) {
        number = name[i] >= '0' && name[i] <= '9';
        code = code * 10 + (name[i] - '0');
        if (number && code > 255) return ScriptMalformed;
    }
    if (number) return code;
    if (length == 5 && !memcmp(name, "Break", 5)) return ScriptBreak;
    const char* known = keyNames;
    for (int i = 0; i < keyCount; known += strlen(known) + 1, ++i) {
        if (int(strlen(known)) != length || memcmp(known, name, length)) continue;
        return keyCodes[i] < 32 ? keyCodes[i] : ScriptExtended + keyCodes[i];
    }
    return ScriptMalformed;
}

// One UTF-8 character as its code page 437 code.
int CharacterKey(const char*& cursor) {
    const unsigned char* at = (const unsigned char*)cursor;
    unsigned int codePoint = at[0];
    int more = 0;
    if (codePoint >= 0xF0) more = 3, codePoint &= 0x07;
    else if (codePoint >= 0xE0) more = 2, codePoint &= 0x0F;
    else if (codePoint >= 0xC0) more = 1, codePoint &= 0x1F;
    else if (codePoint >= 0x80) return ScriptMalformed;
    for (int i = 1; i <= more; ++i) {
        if ((at[i] & 0xC0) != 0x80) return ScriptMalformed;
        codePoint = codePoint << 6 | (at[i] & 0x3F);
    }
    // An overlong form would let a second spelling through.
    static const unsigned int smallest[] = {0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[more]) return ScriptMalformed;
    int code = Cp437FromUnicode(codePoint);
    if (code < 0) return ScriptMalformed;
    cursor += 1 + more;
    return code;
}

}  // namespace

int NextScriptKey(const char*& cursor) {
    if (!cursor || !*cursor) return ScriptEnd;
    if (*cursor != '{') return CharacterKey(cursor);
    if (cursor[1] == '{') {
        cursor += 2;
        return '{';
    }
    const char* close = strchr(cursor + 1, '}');
    if (!close) return ScriptMalformed;
    int key = NameKey(cursor + 1, int(close - cursor - 1));
    if (key != ScriptMalformed) cursor = close + 1;
    return key;
}
