// The aarch64 part of the host calls: the system call instruction, and the
// calls that this target has no system call of their own for (fork, dup2),
// made with the ones it has.
#pragma once
#include <signal.h>
#include <sys/syscall.h>

// One form for each count of arguments, so that a call sets only the
// registers it uses: the number in x8, the arguments from x0 on, the result
// in x0; the kernel keeps every other register. Each argument goes as its
// type is (a small one as an int): the kernel reads only the low half of a
// register whose parameter is an int, so a 32-bit value needs no widening.
inline long HostCall(long number) {
    register long call asm("x8") = number;
    register long result asm("x0");
    asm volatile("svc #0" : "=r"(result) : "r"(call) : "memory");
    return result;
}
template <typename A>
long HostCall(long number, A a) {
    register long call asm("x8") = number;
    register decltype(+a) first asm("x0") = a;
    register long result asm("x0");
    asm volatile("svc #0" : "=r"(result) : "r"(call), "r"(first) : "memory");
    return result;
}
template <typename A, typename B>
long HostCall(long number, A a, B b) {
    register long call asm("x8") = number;
    register decltype(+a) first asm("x0") = a;
    register decltype(+b) second asm("x1") = b;
    register long result asm("x0");
    asm volatile("svc #0" : "=r"(result) : "r"(call), "r"(first), "r"(second) : "memory");
    return result;
}
template <typename A, typename B, typename C>
long HostCall(long number, A a, B b, C c) {
    register long call asm("x8") = number;
    register decltype(+a) first asm("x0") = a;
    register decltype(+b) second asm("x1") = b;
    register decltype(+c) third asm("x2") = c;
    register long result asm("x0");
    asm volatile("svc #0" : "=r"(result) : "r"(call), "r"(first), "r"(second), "r"(third) : "memory");
    return result;
}
template <typename A, typename B, typename C, typename D>
long HostCall(long number, A a, B b, C c, D d) {
    register long call asm("x8") = number;
    register decltype(+a) first asm("x0") = a;
    register decltype(+b) second asm("x1") = b;
    register decltype(+c) third asm("x2") = c;
    register decltype(+d) fourth asm("x3") = d;
    register long result asm("x0");
    asm volatile("svc #0" : "=r"(result) : "r"(call), "r"(first), "r"(second), "r"(third), "r"(fourth) : "memory");
    return result;
}

// The child continues with 0, as after fork; it may only change directory,
// execute and exit, since a C library linked beside would not know of it.
// A clone that shares nothing and signals its end as a forked child does.
inline int HostFork() { return int(HostCall(SYS_clone, long(SIGCHLD), 0L, 0L, 0L)); }
// to becomes a copy of from (from -1 fails and leaves to as it is). dup3
// refuses from equal to to, which no caller asks for.
inline int HostDuplicate(int from, int to) { return int(HostCall(SYS_dup3, from, to, 0)); }
