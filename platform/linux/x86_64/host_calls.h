// The x86-64 part of the host calls: the system call instruction, and the
// calls that this target has a system call of their own for.
#pragma once
#include <sys/syscall.h>

// One form for each count of arguments, so that a call sets only the
// registers it uses. Each argument goes as its type is (a small one as an
// int): the kernel reads only the low half of a register whose parameter is
// an int, so a 32-bit value needs no widening, and the callers below give
// every wider parameter a wide type.
inline long HostCall(long number) {
    asm volatile("syscall" : "+a"(number) : : "rcx", "r11", "memory");
    return number;
}
template <typename A>
long HostCall(long number, A a) {
    asm volatile("syscall" : "+a"(number) : "D"(+a) : "rcx", "r11", "memory");
    return number;
}
template <typename A, typename B>
long HostCall(long number, A a, B b) {
    asm volatile("syscall" : "+a"(number) : "D"(+a), "S"(+b) : "rcx", "r11", "memory");
    return number;
}
template <typename A, typename B, typename C>
long HostCall(long number, A a, B b, C c) {
    asm volatile("syscall" : "+a"(number) : "D"(+a), "S"(+b), "d"(+c) : "rcx", "r11", "memory");
    return number;
}
template <typename A, typename B, typename C, typename D>
long HostCall(long number, A a, B b, C c, D d) {
    register decltype(+d) fourth asm("r10") = d;
    asm volatile("syscall" : "+a"(number) : "D"(+a), "S"(+b), "d"(+c), "r"(fourth) : "rcx", "r11", "memory");
    return number;
}

// The child continues with 0, as after fork; it may only change directory,
// execute and exit, since a C library linked beside would not know of it.
inline int HostFork() { return int(HostCall(SYS_fork)); }
// to becomes a copy of from (from -1 fails and leaves to as it is).
inline int HostDuplicate(int from, int to) { return int(HostCall(SYS_dup2, from, to)); }
