// The key-script parser fed arbitrary bytes: it never reads past the end of
// the script, each key moves the cursor forward, and every key it gives is a
// code, a scan code of a named key or Ctrl-Break.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/linux/headless/keyscript.h"
#include "platform/pc/keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that AddressSanitizer sees any read past the end.
    std::string bytes((const char*)data, size);
    char* script = (char*)malloc(bytes.size() + 1);
    memcpy(script, bytes.c_str(), bytes.size() + 1);
    const char* end = script + strlen(script);
    const char* cursor = script;
    for (;;) {
        const char* before = cursor;
        int key = NextScriptKey(cursor);
        if (key == ScriptEnd || key == ScriptMalformed) {
            if (cursor != before || (key == ScriptEnd && before != end)) abort();
            break;
        }
        if (cursor <= before || cursor > end) abort();
        bool valid = (key >= 0 && key <= 255) || key == ScriptBreak ||
                     (key > ScriptExtended && key <= ScriptExtended + ScanF12);
        if (!valid) abort();
    }
    free(script);
    return 0;
}
