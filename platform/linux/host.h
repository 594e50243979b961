// The host's system calls, as the virtual machine uses them, made directly:
// the installer carries no C library. A call gives what the kernel gives: its
// result, or minus the error number (-4095 to -1). Only this layer makes
// system calls. Those called from several places are functions of their own;
// the others are inline.
#pragma once
#include "platform/host.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <linux/falloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>

// The system call instruction and the calls that this processor makes otherwise
// (HostCall, HostFork, HostDuplicate), from the processor's own folder, which
// the build puts on the include path.
#include "host_calls.h"

int HostOpen(const char* path, int flags, int mode = 0);
long HostRead(int fd, void* buffer, long count);
int HostClose(int fd);
long HostSeek(int fd, long offset, int whence);
// What fd names, a descriptor opened with O_PATH too.
inline int HostStat(int fd, struct stat* info) { return int(HostCall(SYS_fstat, fd, info)); }
// Reads or writes at offset, leaving the descriptor's own position alone.
inline long HostTransferAt(int fd, void* buffer, long count, long offset, bool writing) {
    return HostCall(writing ? SYS_pwrite64 : SYS_pread64, fd, buffer, count, offset);
}
// Reserves the disk room of count bytes at offset; the file's size stays.
inline int HostReserve(int fd, long offset, long count) {
    return int(HostCall(SYS_fallocate, fd, FALLOC_FL_KEEP_SIZE, offset, count));
}
inline int HostTruncate(int fd, long size) { return int(HostCall(SYS_ftruncate, fd, size)); }
// The size no file may grow beyond (RLIMIT_FSIZE); without a limit, the
// largest number.
inline unsigned long HostFileSizeLimit() {
    unsigned long limit[2];
    HostCall(SYS_prlimit64, 0, RLIMIT_FSIZE, 0L, limit);
    return limit[0];
}
// The calls with a folder descriptor take path within that folder.
inline int HostOpenAt(int folder, const char* path, int flags, int mode) {
    return int(HostCall(SYS_openat, folder, path, flags, mode));
}
// openat2: how is struct open_how (flags, mode, and RESOLVE_ flags that keep
// the walk of path within folder, 64 bits each).
inline int HostOpenBeneath(int folder, const char* path, const unsigned long how[3]) {
    return int(HostCall(SYS_openat2, folder, path, how, 3 * sizeof how[0]));
}
inline int HostMakeDir(int folder, const char* path, int mode) { return int(HostCall(SYS_mkdirat, folder, path, mode)); }
inline int HostRename(int fromFolder, const char* from, int toFolder, const char* to) {
    return int(HostCall(SYS_renameat, fromFolder, from, toFolder, to));
}
// flags: 0 for a file, AT_REMOVEDIR for a directory.
inline int HostUnlink(int folder, const char* path, int flags) {
    return int(HostCall(SYS_unlinkat, folder, path, flags));
}
inline int HostChangeDir(const char* path) { return int(HostCall(SYS_chdir, path)); }
inline int HostChmod(int fd, int mode) { return int(HostCall(SYS_fchmod, fd, mode)); }
// how: LOCK_SH or LOCK_EX, LOCK_NB added not to wait.
inline int HostLock(int fd, int how) { return int(HostCall(SYS_flock, fd, how)); }
inline long HostReadLink(int folder, const char* path, char* buffer, long size) {
    return HostCall(SYS_readlinkat, folder, path, buffer, size);
}
// The name of descriptor fd under /proc/self/fd (room: 32 characters), by
// which the kernel gives the name of the file it opens or opens it anew.
void HostDescriptorName(char* name, int fd);
// Opens an existing path with O_PATH and flags, close-on-exec, and puts its
// canonical form (no link, no "." or "..") in real, PATH_MAX bytes, as the
// kernel names what the descriptor opens. The descriptor, or minus the error
// number: -ENAMETOOLONG when the name does not fit.
int HostOpenReal(const char* path, int flags, char* real);
// Fills buffer with struct linux_dirent64 records; 0 at the end.
inline long HostReadDir(int fd, void* buffer, long size) { return HostCall(SYS_getdents64, fd, buffer, size); }
int HostIoctl(int fd, unsigned long request, void* argument);
// Waits for count struct pollfd, at most timeoutMs (-1: for ever).
int HostPoll(void* fds, long count, int timeoutMs);
inline int HostPipe(int fds[2], int flags) { return int(HostCall(SYS_pipe2, fds, flags)); }
// A copy of fd on the lowest free number from lowest on, closed on execute.
inline int HostDuplicateAbove(int fd, int lowest) { return int(HostCall(SYS_fcntl, fd, F_DUPFD_CLOEXEC, long(lowest))); }
inline int HostExecute(const char* path, char* const* argv, char* const* envp) {
    return int(HostCall(SYS_execve, path, argv, envp));
}
inline int HostWait(int pid, int* status) { return int(HostCall(SYS_wait4, pid, status, 0, 0L)); }
inline int HostClock(int clock, struct timespec* now) { return int(HostCall(SYS_clock_gettime, clock, now)); }
inline int HostSleepUntil(int clock, const struct timespec* deadline) {
    return int(HostCall(SYS_clock_nanosleep, clock, TIMER_ABSTIME, deadline, 0L));
}
inline int HostKill(int pid, int signal) { return int(HostCall(SYS_kill, pid, signal)); }
inline int HostProcessId() { return int(HostCall(SYS_getpid)); }

// A signal's action as the kernel keeps it. held: the signals held back while
// the handler runs, bit n - 1 for signal n.
struct HostAction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long held;
};
constexpr unsigned long HostSignalBit(int signal) { return 1ul << (signal - 1); }
// Sets the action of signal unless action is null (its return from the
// handler is this layer's own), and tells the one before unless previous is.
int HostSetAction(int signal, HostAction* action, HostAction* previous);
// Sets the handler of signal unless the signal is ignored: what was ignored
// when the program was started (nohup, a background job) stays so.
void HostCatch(int signal, void (*handler)(int), unsigned long held, unsigned long flags);
// Handlers set with SA_ONSTACK run on stack (stack_t) from now on.
inline int HostSetSignalStack(const stack_t* stack) { return int(HostCall(SYS_sigaltstack, stack, 0L)); }
// how: SIG_BLOCK, SIG_UNBLOCK or SIG_SETMASK with the signals of mask; the
// mask before goes to before unless it is null.
inline int HostHold(int how, unsigned long mask, unsigned long* before) {
    return int(HostCall(SYS_rt_sigprocmask, how, &mask, before, sizeof mask));
}

// The program's environment: the C library's, or the one the stub's own
// start takes from its first stack.
extern char** environ;
// The value of an environment variable, or null.
const char* HostSetting(const char* name);
// The length of a zero-terminated string, and whether it holds c.
int HostLength(const char* text);
bool HostHas(const char* text, char c);
// Whether text is word, or with anywhere holds it; no text holds nothing.
bool HostHolds(const char* text, const char* word, bool anywhere);
