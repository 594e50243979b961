#include "packer/host_input.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "packer/pack_error.h"

HostInput::HostInput(const std::string& path, const std::string& what) : path(path), what(what) {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw PackError(what + " " + path + ": " + std::strerror(errno));
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        bool directory = S_ISDIR(status.st_mode);
        close(fd);
        throw PackError(what + " " + path + (directory ? " is a directory" : " is not a regular file"));
    }
    bytes = int64_t(status.st_size);
}

HostInput::~HostInput() { close(fd); }

std::vector<uint8_t> HostInput::Read(int64_t offset, size_t count) const {
    std::vector<uint8_t> data(count);
    size_t done = 0;
    while (done < count) {
        ssize_t got = pread(fd, data.data() + done, count - done, offset + int64_t(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw PackError(what + " " + path + ": " + std::strerror(errno));
        if (got == 0) break;
        done += size_t(got);
    }
    data.resize(done);
    return data;
}

std::vector<uint8_t> HostInput::ReadAll(int64_t limit) const {
    if (bytes > limit)
        throw PackError(what + " " + path + " is " + std::to_string(bytes) + " bytes; at most " +
                        std::to_string(limit) + " are read");
    return Read(0, size_t(bytes));
}
