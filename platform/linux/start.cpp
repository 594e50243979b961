// The stub's own start, in place of a C library's: the entry point, the
// environment from the first stack, and the memory functions that the
// compiler calls for copies and comparisons. Built into the stub only; the
// tests link the same sources with the C library, which has its own.
#include <stddef.h>

#include "platform/linux/host.h"

int main();

char** environ;

// The kernel starts the program with the stack holding the argument count,
// the arguments and a null, then the environment. The processor's entry
// (platform/linux/<processor>/entry.cpp) calls this with that stack.
extern "C" [[noreturn]] __attribute__((used)) void StartProgram(long* stack) {
    environ = reinterpret_cast<char**>(stack + stack[0] + 2);
    HostExit(main());
}

extern "C" {

__attribute__((used)) void* memmove(void* to, const void* from, size_t count) {
    char* out = static_cast<char*>(to);
    const char* in = static_cast<const char*>(from);
    if (out < in)
        for (size_t i = 0; i < count; ++i) out[i] = in[i];
    else
        while (count--) out[count] = in[count];
    return to;
}

// memmove serves copies that do not overlap as well.
__attribute__((used, alias("memmove"))) void* memcpy(void* to, const void* from, size_t count);

__attribute__((used)) void* memset(void* to, int value, size_t count) {
    char* out = static_cast<char*>(to);
    while (count--) out[count] = char(value);
    return to;
}

__attribute__((used)) int memcmp(const void* a, const void* b, size_t count) {
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    for (; count--; ++x, ++y)
        if (*x != *y) return *x - *y;
    return 0;
}

__attribute__((used)) size_t strlen(const char* text) { return size_t(HostLength(text)); }
}
