// The host calls that x86-64 makes in its own way: the wait for input, and
// the return from a signal handler.
#include "platform/linux/host.h"

int HostPoll(void* fds, long count, int timeoutMs) { return int(HostCall(SYS_poll, fds, count, timeoutMs)); }

asm(".text\n.globl HostSignalReturn\nHostSignalReturn:\n\tmov $15, %eax\n\tsyscall\n");
