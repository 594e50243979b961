// The host's system calls, as the virtual machine uses them. They go through
// the one C library entry `syscall` rather than a wrapper each: every C
// library function the installer imports costs it some 65 bytes of its
// budget in linking tables alone. The results are the system calls': -1 with
// errno set on failure. Those called from several places are functions of
// their own; the others pass straight through.
#pragma once
#include <fcntl.h>
#include <time.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

int HostOpen(const char* path, int flags, int mode = 0);
long HostRead(int fd, void* buffer, long count);
long HostWrite(int fd, const void* buffer, long count);
int HostClose(int fd);
long HostSeek(int fd, long offset, int whence);
// flags: 0 follows a final symbolic link, AT_SYMLINK_NOFOLLOW does not;
// with an empty path and AT_EMPTY_PATH it describes fd itself.
int HostStat(int fd, const char* path, struct stat* info, int flags);
// The calls with a folder descriptor take path within that folder.
inline int HostOpenAt(int folder, const char* path, int flags, int mode) {
    return int(syscall(SYS_openat, folder, path, flags, mode));
}
// openat2: how is struct open_how (flags, mode, and RESOLVE_ flags that keep
// the walk of path within folder, 64 bits each).
inline int HostOpenBeneath(int folder, const char* path, const unsigned long how[3]) {
    return int(syscall(SYS_openat2, folder, path, how, 3 * sizeof how[0]));
}
inline int HostMakeDir(int folder, const char* path, int mode) { return int(syscall(SYS_mkdirat, folder, path, mode)); }
inline int HostRename(int fromFolder, const char* from, int toFolder, const char* to) {
    return int(syscall(SYS_renameat, fromFolder, from, toFolder, to));
}
// flags: 0 for a file, AT_REMOVEDIR for a directory.
inline int HostUnlink(int folder, const char* path, int flags) { return int(syscall(SYS_unlinkat, folder, path, flags)); }
inline int HostChangeDir(const char* path) { return int(syscall(SYS_chdir, path)); }
inline int HostChmod(int fd, int mode) { return int(syscall(SYS_fchmod, fd, mode)); }
// The length written, the terminating zero included.
inline long HostGetCwd(char* buffer, long size) { return syscall(SYS_getcwd, buffer, size); }
inline long HostReadLink(int folder, const char* path, char* buffer, long size) {
    return syscall(SYS_readlinkat, folder, path, buffer, size);
}
// Fills buffer with struct linux_dirent64 records; 0 at the end.
inline long HostReadDir(int fd, void* buffer, long size) { return syscall(SYS_getdents64, fd, buffer, size); }
int HostIoctl(int fd, unsigned long request, void* argument);
int HostPoll(void* fds, long count, int timeoutMs);
inline int HostPipe(int fds[2], int flags) { return int(syscall(SYS_pipe2, fds, flags)); }
// The child continues with 0, as after fork; it may only change directory,
// execute and exit, since the C library was not told of the new process.
inline int HostFork() { return int(syscall(SYS_fork)); }
inline int HostExecute(const char* path, char* const* argv, char* const* envp) {
    return int(syscall(SYS_execve, path, argv, envp));
}
inline int HostWait(int pid, int* status) { return int(syscall(SYS_wait4, pid, status, 0, nullptr)); }
[[noreturn]] inline void HostExit(int code) {
    for (;;) syscall(SYS_exit_group, code);
}
inline int HostClock(int clock, struct timespec* now) { return int(syscall(SYS_clock_gettime, clock, now)); }
inline int HostSleepUntil(int clock, const struct timespec* deadline) {
    return int(syscall(SYS_clock_nanosleep, clock, TIMER_ABSTIME, deadline, nullptr));
}
inline int HostKill(int pid, int signal) { return int(syscall(SYS_kill, pid, signal)); }
inline int HostProcessId() { return int(syscall(SYS_getpid)); }

// The value of an environment variable, or null.
const char* HostSetting(const char* name);
// The length of a zero-terminated string, and whether it holds c.
int HostLength(const char* text);
bool HostHas(const char* text, char c);
// Whether text is word, or with anywhere holds it; no text holds nothing.
bool HostHolds(const char* text, const char* word, bool anywhere);
