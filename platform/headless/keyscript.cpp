#include "platform/headless/keyscript.h"

#include <stdint.h>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

// Each named key: its code, then its name and a zero; an empty entry ends
// them. A code below 32 is a plain key code, 1 stands for Ctrl-Break, and
// from 32 on it is the scan code of an extended key.
const char keyNames[] =
    "\rEnter\0\33Esc\0\tTab\0\bBksp\0GHome\0OEnd\0KLeft\0MRight\0HUp\0PDown\0IPgUp\0QPgDn\0RIns\0SDel\0"
    ";F1\0<F2\0=F3\0>F4\0?F5\0@F6\0AF7\0BF8\0CF9\0DF10\0\x85" "F11\0\x86" "F12\0\1Break\0";

// The two readers below move at past the key they read; after a malformed
// key it may point anywhere, and NextScriptKey keeps the cursor instead.

// The key named between "{" and "}".
int NamedKey(const char*& at) {
    const char* name = at;
    int code = -1;
    if (*name >= '0' && *name <= '9') {
        for (code = 0; *name >= '0' && *name <= '9'; ++name) {
            code = code * 10 + (*name - '0');
            if (code > 255) return ScriptMalformed;
        }
    } else {
        // No name holds a "}", so a match ends right before one.
        for (const char* known = keyNames; *known && code == -1;) {
            int candidate = uint8_t(*known++);
            name = at;
            while (*known && *known == *name) ++known, ++name;
            if (!*known && *name == '}') code = candidate == 1 ? ScriptBreak
                                                : candidate < 32 ? candidate
                                                                 : ScriptExtended + candidate;
            while (*known++) {
            }
        }
    }
    at = name + 1;
    return code == -1 || *name != '}' ? ScriptMalformed : code;
}

// One character of the UTF-8 script as its code page 437 code: ASCII stands
// for itself, and any other character must be the UTF-8 form of a glyph of
// the code page, which nothing malformed or overlong can be.
int CharacterKey(const char*& at) {
    const uint8_t* next = reinterpret_cast<const uint8_t*>(at);
    int32_t point = Utf8Next(next, nullptr);
    int code = point < 0 ? -1 : Cp437FromUnicode(uint32_t(point));
    if (code < 0) return ScriptMalformed;
    at = reinterpret_cast<const char*>(next);
    return code;
}

}  // namespace

int NextScriptKey(const char*& cursor) {
    const char* at = cursor;
    if (!at || !*at) return ScriptEnd;
    int key;
    if (*at != '{') key = CharacterKey(at);
    else if (*++at == '{') key = *at++;
    else key = NamedKey(at);
    if (key != ScriptMalformed) cursor = at;
    return key;
}
