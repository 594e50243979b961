#include "platform/host.h"

int HostOpen(const char* path, int flags, int mode) { return int(syscall(SYS_openat, AT_FDCWD, path, flags, mode)); }
long HostRead(int fd, void* buffer, long count) { return syscall(SYS_read, fd, buffer, count); }
long HostWrite(int fd, const void* buffer, long count) { return syscall(SYS_write, fd, buffer, count); }
int HostClose(int fd) { return int(syscall(SYS_close, fd)); }
long HostSeek(int fd, long offset, int whence) { return syscall(SYS_lseek, fd, offset, whence); }
int HostStat(int fd, const char* path, struct stat* info, int flags) { return int(syscall(SYS_newfstatat, fd, path, info, flags)); }
int HostIoctl(int fd, unsigned long request, void* argument) { return int(syscall(SYS_ioctl, fd, request, argument)); }
int HostPoll(void* fds, long count, int timeoutMs) { return int(syscall(SYS_poll, fds, count, timeoutMs)); }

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
