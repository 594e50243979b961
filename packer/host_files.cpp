#include "packer/host_files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "packer/pack_error.h"

namespace {

std::string Reason(int error) { return std::strerror(error); }

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file being written, for the signal handler; empty when none.
char pendingTemp[4096];

// Uses only calls that POSIX allows in a signal handler. The signal is blocked while its handler
// runs, so the raised one arrives on return, meets the default action and ends the program; the
// parent then sees a death by that signal, not an ordinary exit.
void RemovePendingTemp(int signal) {
    if (pendingTemp[0]) unlink(pendingTemp);
    std::signal(signal, SIG_DFL);
    raise(signal);
}

sigset_t EndingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : EndingSignals) sigaddset(&set, signal);
    return set;
}

// While it lives, an ending signal removes the pending temporary file; the
// signals are held back while the name is set and cleared, so the handler
// never sees half a name.
class TempGuard {
public:
    explicit TempGuard(const std::string& path) {
        // Blocks the ending signals until the constructor returns, so name and handlers change as
        // one step. A path of up to 4095 characters fits with its closing zero; for a longer one
        // pendingTemp stays empty and the handler only ends the program.
        Held held;
        // A name that does not fit is never cut short: the handler could remove another file.
        if (path.size() < sizeof pendingTemp) std::memcpy(pendingTemp, path.c_str(), path.size() + 1);
        struct sigaction action {};
        action.sa_handler = RemovePendingTemp;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(EndingSignals); ++i) sigaction(EndingSignals[i], &action, &previous[i]);
    }
    ~TempGuard() {
        Held held;
        // The name goes before the old handlers return. A signal held back meanwhile is delivered
        // when held is destroyed, and then meets the handlers that stood before the guard.
        pendingTemp[0] = 0;
        for (size_t i = 0; i < std::size(EndingSignals); ++i) sigaction(EndingSignals[i], &previous[i], nullptr);
    }
    // A copy would clear the name and put the old handlers back while the first guard still needs
    // them.
    TempGuard(const TempGuard&) = delete;
    TempGuard& operator=(const TempGuard&) = delete;

private:
    // Puts back the mask it found instead of unblocking, so it can nest: inside MakeGuardedTemp
    // the signals are already blocked and stay so when the TempGuard constructor ends.
    struct Held {
        sigset_t old;
        Held() {
            sigset_t set = EndingSignalSet();
            sigprocmask(SIG_BLOCK, &set, &old);
        }
        ~Held() { sigprocmask(SIG_SETMASK, &old, nullptr); }
    };
    // Parallel to EndingSignals: element i holds the action that signal i had before.
    struct sigaction previous[std::size(EndingSignals)];
};

// mkstemp with the guard set before any signal can see the file.
int MakeGuardedTemp(std::string& pattern, std::optional<TempGuard>& guard) {
    sigset_t held = EndingSignalSet(), old;
    sigprocmask(SIG_BLOCK, &held, &old);
    // mkstemp replaces the X characters in pattern itself, so the guard and the caller both get
    // the real name.
    int fd = mkstemp(pattern.data());
    int error = errno;
    if (fd >= 0) guard.emplace(pattern);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return fd;
}

}  // namespace

void WithTemporaryFile(const std::vector<uint8_t>& bytes, const std::function<void(const std::string&)>& use) {
    // An empty TMPDIR counts as unset.
    const char* folder = std::getenv("TMPDIR");
    std::string temp = std::string(folder && *folder ? folder : "/tmp") + "/mox-pack.XXXXXX";
    std::optional<TempGuard> guard;
    int fd = MakeGuardedTemp(temp, guard);
    if (fd < 0) {
        std::string reason = Reason(errno);
        throw PackError("cannot make a temporary file in " + temp.substr(0, temp.rfind('/')) + ": " + reason);
    }
    // Declared after guard and so destroyed before it: the file is gone before the handler forgets
    // its name, whether use returns or throws.
    struct Removal {
        std::string path;
        ~Removal() { unlink(path.c_str()); }
    } removal{temp};
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += size_t(wrote);
    }
    int error = done < bytes.size() ? (errno ? errno : ENOSPC) : 0;
    // A write error may show only at close, but an earlier error is the one reported. The file is
    // closed before use opens it by name.
    if (close(fd) != 0 && !error) error = errno;
    if (error) throw PackError("cannot write the temporary file " + temp + ": " + Reason(error));
    use(temp);
}

void CheckOutput(const std::string& output, const std::vector<NamedInput>& inputs) {
    struct stat status;
    // stat follows symbolic links, so a link to an input is recognised below by the input's device
    // and inode.
    if (stat(output.c_str(), &status) != 0) {
        if (errno == ENOENT) return;
        throw PackError("the output " + output + ": " + Reason(errno));
    }
    if (!S_ISREG(status.st_mode))
        throw PackError("the output " + output + " exists and is not a regular file; it is left as it is");
    // The mode bits are tested as well because access grants root writing even where no write bit
    // is set. Replacing by rename needs no right to write the old file, so it would not stop at a
    // read-only one.
    if ((status.st_mode & 0222) == 0 || access(output.c_str(), W_OK) != 0)
        throw PackError("the output " + output + " is read-only; it is left as it is");
    for (const NamedInput& input : inputs) {
        struct stat other;
        if (stat(input.path.c_str(), &other) == 0 && other.st_dev == status.st_dev && other.st_ino == status.st_ino)
            throw PackError("the output " + output + " is the " + input.what + " " + input.path +
                            "; it would be destroyed");
    }
}

mode_t ModeFromUmask(mode_t full) {
    // The mask can only be read by setting it, so it is 0 for a moment for the whole process; no
    // other thread should create files then. With a mask of 022, 0666 becomes 0644.
    mode_t mask = umask(0);
    umask(mask);
    return full & ~mask;
}

int64_t RegularFileSize(const std::string& path, const std::string& what) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) throw PackError(what + " " + path + ": " + Reason(errno));
    if (S_ISDIR(status.st_mode)) throw PackError(what + " " + path + " is a directory");
    if (!S_ISREG(status.st_mode)) throw PackError(what + " " + path + " is not a regular file");
    return int64_t(status.st_size);
}

int64_t ReadHostFileInBlocks(const std::string& path, const std::string& what,
                             const std::function<void(const uint8_t*, size_t, int64_t)>& take) {
    // Called for its checks only; opening a named pipe, for one, would wait for a writer.
    RegularFileSize(path, what);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw PackError(what + " " + path + ": " + Reason(errno));
    std::vector<uint8_t> buffer(1 << 20);
    int64_t position = 0;
    try {
        for (;;) {
            ssize_t got = read(fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw PackError(what + " " + path + ": " + Reason(errno));
            if (got == 0) break;
            // A read may return less than a full buffer, so take must accept blocks of any length,
            // odd ones too, and go by position. If take throws, the descriptor is closed and the
            // exception passed on.
            take(buffer.data(), size_t(got), position);
            position += got;
        }
    } catch (...) {
        close(fd);
        throw;
    }
    close(fd);
    return position;
}

void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
    WriteFileReplacing(path, mode, [&](const std::function<void(const uint8_t*, size_t)>& write) {
        write(bytes.data(), bytes.size());
    });
}

void WriteFileReplacing(const std::string& path, mode_t mode,
                        const std::function<void(const std::function<void(const uint8_t*, size_t)>&)>& fill) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // The temporary file lies beside the target because rename cannot cross file systems.
    // "out/A.EXE" gives "out/.A.EXE.XXXXXX", and "A.EXE" gives "./.A.EXE.XXXXXX".
    std::string temp = folder + (slash == std::string::npos ? "/." : ".") + base + ".XXXXXX";
    std::optional<TempGuard> guard;
    int fd = MakeGuardedTemp(temp, guard);
    if (fd < 0) {
        std::string reason = Reason(errno);
        throw PackError("cannot write " + path + ": " + reason);
    }
    auto fail = [&](int error) {
        close(fd);
        unlink(temp.c_str());
        throw PackError("cannot write " + path + ": " + Reason(error));
    };
    auto write = [&](const uint8_t* bytes, size_t size) {
        for (size_t done = 0; done < size;) {
            ssize_t wrote = ::write(fd, bytes + done, size - done);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) fail(wrote < 0 ? errno : ENOSPC);
            done += size_t(wrote);
        }
    };
    // A source that cannot be read ends the build with nothing left behind.
    try {
        fill(write);
    } catch (...) {
        close(fd);
        unlink(temp.c_str());
        throw;
    }
    // mkstemp makes the file readable and writable by its owner alone. The mode is set before the
    // rename, so the file never stands under its final name with the wrong one; fchmod ignores the
    // umask, so mode must already allow for it.
    if (fchmod(fd, mode) != 0) fail(errno);
    // Does not go through fail, which would close the descriptor a second time. Until the rename
    // succeeds, an older file at path is untouched.
    if (close(fd) != 0) {
        int error = errno;
        unlink(temp.c_str());
        throw PackError("cannot write " + path + ": " + Reason(error));
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        unlink(temp.c_str());
        throw PackError("cannot write " + path + ": " + Reason(error));
    }
}
