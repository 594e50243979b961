#include "platform/linux/host.h"

#include <errno.h>
#include <linux/limits.h>  // PATH_MAX, from the kernel: freestanding compilers do not all give it

#include "platform/linux/disk_cache.h"
#include "platform/messages.h"

int HostOpen(const char* path, int flags, int mode) { return int(HostCall(SYS_openat, AT_FDCWD, path, flags, mode)); }
long HostRead(int fd, void* buffer, long count) { return HostCall(SYS_read, fd, buffer, count); }
long HostWrite(int fd, const void* buffer, long count) { return HostCall(SYS_write, fd, buffer, count); }
void HostExit(int code) {
    FlushDiskCache();
    for (;;) HostCall(SYS_exit_group, code);
}
int HostClose(int fd) { return int(HostCall(SYS_close, fd)); }
long HostSeek(int fd, long offset, int whence) { return HostCall(SYS_lseek, fd, offset, whence); }
int HostIoctl(int fd, unsigned long request, void* argument) { return int(HostCall(SYS_ioctl, fd, request, argument)); }

void HostDescriptorName(char* name, int fd) { *PutNumber(PutText(name, "/proc/self/fd/"), unsigned(fd), 1, 10) = 0; }

int HostOpenReal(const char* path, int flags, char* real) {
    int fd = HostOpen(path, O_PATH | O_CLOEXEC | flags);
    if (fd < 0) return fd;
    char link[32];
    HostDescriptorName(link, fd);
    long length = HostReadLink(AT_FDCWD, link, real, PATH_MAX);
    // A name that fills the buffer may have been cut.
    if (length >= 0 && length < PATH_MAX) {
        real[length] = 0;
        return fd;
    }
    HostClose(fd);
    return length < 0 ? int(length) : -ENAMETOOLONG;
}

// Where a signal handler returns to: the kernel's return from it, each
// processor's own (platform/linux/<processor>/host.cpp).
extern "C" void HostSignalReturn();

// The kernel's flag for an action that names its own return (not in the C
// library's headers, which set it themselves).
constexpr unsigned long OwnRestorer = 0x04000000;

int HostSetAction(int signal, HostAction* action, HostAction* previous) {
    if (action) {
        action->flags |= OwnRestorer;
        action->restorer = HostSignalReturn;
    }
    return int(HostCall(SYS_rt_sigaction, signal, action, previous, sizeof action->held));
}

void HostCatch(int signal, void (*handler)(int), unsigned long held, unsigned long flags) {
    HostAction action = {handler, flags, nullptr, held}, previous;
    HostSetAction(signal, nullptr, &previous);
    if (previous.handler != SIG_IGN) HostSetAction(signal, &action, nullptr);
}

const char* HostSetting(const char* name) {
    for (char** entry = environ; *entry; ++entry) {
        const char* at = *entry;
        const char* wanted = name;
        while (*wanted && *at == *wanted) ++at, ++wanted;
        if (!*wanted && *at == '=') return at + 1;
    }
    return nullptr;
}

int HostLength(const char* text) {
    int length = 0;
    while (text[length]) ++length;
    return length;
}

bool HostHolds(const char* text, const char* word, bool anywhere) {
    for (; text && *text; ++text) {
        const char* at = text;
        const char* wanted = word;
        while (*wanted && *at == *wanted) ++at, ++wanted;
        if (!*wanted && (anywhere || !*at)) return true;
        if (!anywhere) break;
    }
    return false;
}

bool HostHas(const char* text, char c) {
    for (; *text; ++text)
        if (*text == c) return true;
    return false;
}
