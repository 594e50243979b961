// The terminal key decoder fed random bytes: it always makes progress on
// complete input, never takes more than it was given, and delivers only keys
// that the keyboard buffer can hold.
#include <stdlib.h>

#include "platform/terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte splits the input into two reads, as a terminal may.
    if (size < 1) return 0;
    size_t split = data[0] % size;
    ++data;
    --size;
    size_t at = 0, available = split;
    while (at < size) {
        bool complete = available == size;
        int length = int(available - at);
        if (length == 0) {
            available = size;
            continue;
        }
        int key = KeyNone;
        int taken = DecodeKey(data + at, length, complete, key);
        if (taken < 0 || taken > length) abort();
        if (taken == 0) {
            if (complete) abort();  // complete input must always be consumed
            available = size;       // the rest of the bytes arrive
            continue;
        }
        bool valid = key == KeyNone || key == KeyBreak || (key >= 0 && key <= 255) ||
                     (key > KeyExtended && key <= KeyExtended + 255);
        if (!valid) abort();
        at += size_t(taken);
    }
    return 0;
}
