// The host calls that aarch64 makes in its own way: the wait for input, which
// has only ppoll here, and the return from a signal handler.
#include "platform/linux/host.h"

int HostPoll(void* fds, long count, int timeoutMs) {
    struct timespec timeout = {timeoutMs / 1000, timeoutMs % 1000 * 1000000L};
    return int(HostCall(SYS_ppoll, fds, count, timeoutMs < 0 ? nullptr : &timeout, 0L));
}

asm(".text\n.globl HostSignalReturn\nHostSignalReturn:\n\tmov x8, #139\n\tsvc #0\n");
