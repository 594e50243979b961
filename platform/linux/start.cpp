// The stub's own start, in place of a C library's: the environment from the
// first stack, and the memory functions that the compiler calls for
// comparisons (each processor has its own entry and copies). Built into the
// stub only; the tests link the same sources with the C library, which has
// its own.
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

__attribute__((used)) int memcmp(const void* a, const void* b, size_t count) {
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    for (; count--; ++x, ++y)
        if (*x != *y) return *x - *y;
    return 0;
}

__attribute__((used)) size_t strlen(const char* text) { return size_t(HostLength(text)); }
}
