// The memory and string functions and the 64-bit division that the shared
// code and the compiler call: the machine's C library and compiler run-time
// are 32-bit code, which cannot run in a 16-bit segment. ES always holds the
// program's segment.
#include <stddef.h>

extern "C" {

void* memcpy(void* to, const void* from, size_t count) {
    void* result = to;
    asm volatile("cld\n\trep movsb" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    return result;
}

// Backwards when the target lies above the source, so that an overlap is safe.
void* memmove(void* to, const void* from, size_t count) {
    if (to <= from || count == 0) return memcpy(to, from, count);
    void* result = to;
    to = (char*)to + count - 1;
    from = (const char*)from + count - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    return result;
}

void* memset(void* to, int value, size_t count) {
    void* result = to;
    asm volatile("cld\n\trep stosb" : "+D"(to), "+c"(count) : "a"(value) : "memory");
    return result;
}

int memcmp(const void* a, const void* b, size_t count) {
    const unsigned char *p = (const unsigned char*)a, *q = (const unsigned char*)b;
    for (; count; --count, ++p, ++q)
        if (*p != *q) return *p - *q;
    return 0;
}

size_t strlen(const char* text) {
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

// Shift and subtract, one quotient bit at a time.
unsigned long long __udivmoddi4(unsigned long long dividend, unsigned long long divisor, unsigned long long* remainder) {
    unsigned long long quotient = 0, rest = 0;
    for (int bit = 63; bit >= 0; --bit) {
        rest = rest << 1 | (dividend >> bit & 1);
        if (rest >= divisor) {
            rest -= divisor;
            quotient |= 1ULL << bit;
        }
    }
    if (remainder) *remainder = rest;
    return quotient;
}
}
