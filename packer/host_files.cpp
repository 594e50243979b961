#include "packer/host_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "packer/pack_error.h"

namespace {

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

int64_t RegularFileSize(const std::string& path, const std::string& what) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) throw PackError(what + " " + path + ": " + Reason(errno));
    if (S_ISDIR(status.st_mode)) throw PackError(what + " " + path + " is a directory");
    if (!S_ISREG(status.st_mode)) throw PackError(what + " " + path + " is not a regular file");
    return int64_t(status.st_size);
}

std::vector<uint8_t> ReadHostFile(const std::string& path, const std::string& what) {
    RegularFileSize(path, what);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw PackError(what + " " + path + ": " + Reason(errno));
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int error = errno;
            close(fd);
            throw PackError(what + " " + path + ": " + Reason(error));
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    close(fd);
    return bytes;
}

void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + (slash == std::string::npos ? "/." : ".") + base + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) throw PackError("cannot write " + path + ": " + Reason(errno));
    auto fail = [&](int error) {
        close(fd);
        unlink(temp.c_str());
        throw PackError("cannot write " + path + ": " + Reason(error));
    };
    for (size_t done = 0; done < bytes.size();) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) fail(wrote < 0 ? errno : ENOSPC);
        done += size_t(wrote);
    }
    if (fchmod(fd, mode) != 0 || fsync(fd) != 0) fail(errno);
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
