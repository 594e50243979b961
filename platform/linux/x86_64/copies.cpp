// The memory functions that the compiler calls for copies, on x86-64: the
// string instructions. Built into the stub only, as start.cpp is.
#include <stddef.h>

extern "C" {

// The string instructions copy a cache line at a time, upwards; only a copy
// onto a later place in the same bytes runs from the end down, a byte at a time.
__attribute__((used)) void* memmove(void* to, const void* from, size_t count) {
    void* out = to;
    if (size_t(static_cast<char*>(to) - static_cast<const char*>(from)) < count) {
        to = static_cast<char*>(to) + count - 1;
        from = static_cast<const char*>(from) + count - 1;
        asm volatile("std\n\trep movsb\n\tcld" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    } else {
        asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    }
    return out;
}

// memmove serves copies that do not overlap as well.
__attribute__((used, alias("memmove"))) void* memcpy(void* to, const void* from, size_t count);

__attribute__((used)) void* memset(void* to, int value, size_t count) {
    void* out = to;
    asm volatile("rep stosb" : "+D"(to), "+c"(count) : "a"(value) : "memory");
    return out;
}
}
