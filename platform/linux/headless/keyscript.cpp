#include "platform/linux/headless/keyscript.h"

#include <stdint.h>

#include "platform/linux/cp437.h"
#include "platform/pc/keyboard.h"
#include "platform/linux/utf8.h"

namespace {

// Each named key and what it delivers.
struct KeyName {
    int16_t code;
    char name[6];
};
// Read here alone: alignas(2), the alignment of its codes, spares it the
// padding to 16 bytes that large arrays get otherwise.
alignas(2) const KeyName KeyNames[] = {
    {KeyEnter, "Enter"},
    {KeyEsc, "Esc"},
    {KeyTab, "Tab"},
    {KeyBackspace, "Bksp"},
    {ScriptExtended + ScanHome, "Home"},
    {ScriptExtended + ScanEnd, "End"},
    {ScriptExtended + ScanLeft, "Left"},
    {ScriptExtended + ScanRight, "Right"},
    {ScriptExtended + ScanUp, "Up"},
    {ScriptExtended + ScanDown, "Down"},
    {ScriptExtended + ScanPgUp, "PgUp"},
    {ScriptExtended + ScanPgDn, "PgDn"},
    {ScriptExtended + ScanIns, "Ins"},
    {ScriptExtended + ScanDel, "Del"},
    {ScriptExtended + ScanF1, "F1"},
    {ScriptExtended + ScanF2, "F2"},
    {ScriptExtended + ScanF3, "F3"},
    {ScriptExtended + ScanF4, "F4"},
    {ScriptExtended + ScanF5, "F5"},
    {ScriptExtended + ScanF6, "F6"},
    {ScriptExtended + ScanF7, "F7"},
    {ScriptExtended + ScanF8, "F8"},
    {ScriptExtended + ScanF9, "F9"},
    {ScriptExtended + ScanF10, "F10"},
    {ScriptExtended + ScanF11, "F11"},
    {ScriptExtended + ScanF12, "F12"},
    {ScriptBreak, "Break"},
};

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
        // No name holds a "}", and the last of a name's six places is always
        // its end, so a match ends right before a "}".
        for (const KeyName& known : KeyNames) {
            int i = 0;
            while (known.name[i] && known.name[i] == name[i]) ++i;
            if (!known.name[i] && name[i] == '}') {
                code = known.code;
                name += i;
                break;
            }
        }
    }
    at = name + 1;
    return code == -1 || *name != '}' ? ScriptMalformed : code;
}

// One character of the UTF-8 script as its code page 437 code: ASCII stands
// for itself, and any other character must spell a glyph of the code page.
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
