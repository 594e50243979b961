// The stub's own start, in place of a C library's: the entry point, the
// environment from the first stack, and the memory functions that the
// compiler calls for copies and comparisons. Built into the stub only; the
// tests link the same sources with the C library, which has its own.
#include <stddef.h>

#include "platform/linux/host.h"

int main();

char** environ;

// The kernel starts the program with the stack holding the argument count,
// the arguments and a null, then the environment.
extern "C" [[noreturn]] __attribute__((used)) void StartProgram(long* stack) {
    environ = reinterpret_cast<char**>(stack + stack[0] + 2);
    HostExit(main());
}
asm(".text\n.globl _start\n_start:\n\tmov %rsp, %rdi\n\tcall StartProgram\n");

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

__attribute__((used)) int memcmp(const void* a, const void* b, size_t count) {
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    for (; count--; ++x, ++y)
        if (*x != *y) return *x - *y;
    return 0;
}

__attribute__((used)) size_t strlen(const char* text) { return size_t(HostLength(text)); }
}
