// The terminal's key decoder fed arbitrary bytes in arbitrary reads: it reads
// nothing past what it is given, always makes progress once the bytes are
// complete, and delivers only key codes, extended keys, Ctrl-C or nothing.
#include <stdlib.h>
#include <string.h>

#include "platform/linux/terminal/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte splits the rest into reads of 1 to 16 bytes.
    size_t chunk = 1 + data[0] % 16;
    ++data;
    --size;
    uint8_t buffer[1024];
    int length = 0;
    for (size_t at = 0;;) {
        size_t part = size - at < chunk ? size - at : chunk;
        if (part > sizeof buffer - size_t(length)) part = sizeof buffer - size_t(length);
        memcpy(buffer + length, data + at, part);
        length += int(part);
        at += part;
        bool complete = at == size || length == int(sizeof buffer);
        int used = 0;
        while (used < length) {
            // An exact-size copy, so that a read past the end is caught.
            int left = length - used;
            uint8_t* exact = static_cast<uint8_t*>(malloc(size_t(left)));
            memcpy(exact, buffer + used, size_t(left));
            int key, count = DecodeKey(exact, left, complete, key);
            free(exact);
            if (count < 0 || count > left || (complete && count == 0)) abort();
            if (!(key == KeyNone || key == KeyBreak || (key >= 0 && key < 256) ||
                  (key > KeyExtended && key < KeyExtended + 256)))
                abort();
            if (!count) break;
            used += count;
        }
        memmove(buffer, buffer + used, size_t(length - used));
        length -= used;
        if (at == size) break;
    }
    return 0;
}
