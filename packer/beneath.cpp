#include "packer/beneath.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "packer/pack_error.h"

namespace {

std::string Reason() { return std::strerror(errno); }

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool HoldsNothing(int folder) {
    int listing = dup(folder);
    DIR* entries = listing < 0 ? nullptr : fdopendir(listing);
    if (!entries) throw PackError("cannot read a folder: " + Reason());
    bool empty = true;
    while (const dirent* item = readdir(entries))
        if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0) empty = false;
    closedir(entries);
    return empty;
}

}  // namespace

std::string Joined(const std::vector<std::string>& components) {
    std::string joined;
    for (const std::string& component : components) joined += (joined.empty() ? "" : "/") + component;
    return joined;
}

EmptyFolder::EmptyFolder(const std::string& path) : path(path) {
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        throw PackError("cannot make the folder " + path + ": " + Reason());
    // The folder the user names may be reached through a link of theirs; nothing below it is.
    fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw PackError(path + (errno == ENOTDIR ? std::string(" is not a folder") : ": " + Reason()));
    if (!HoldsNothing(fd)) {
        close(fd);
        throw PackError(path + " is not empty; extract into a new or empty folder, so that nothing is replaced");
    }
}

EmptyFolder::~EmptyFolder() { close(fd); }

int EmptyFolder::OpenParent(const std::vector<std::string>& components) const {
    int parent = dup(fd);
    for (size_t i = 0; parent >= 0 && i + 1 < components.size(); ++i) {
        int next = openat(parent, components[i].c_str(), FolderFlags);
        int error = errno;
        close(parent);
        parent = next;
        errno = error;
    }
    if (parent < 0)
        throw PackError("cannot open the folder of " + path + "/" + Joined(components) + ": " + Reason());
    return parent;
}

void EmptyFolder::MakeFolder(const std::vector<std::string>& components) const {
    int parent = OpenParent(components);
    int made = mkdirat(parent, components.back().c_str(), 0777);
    int error = errno;
    close(parent);
    errno = error;
    if (made != 0) throw PackError("cannot make the folder " + path + "/" + Joined(components) + ": " + Reason());
}

int EmptyFolder::CreateFile(const std::vector<std::string>& components, mode_t mode) const {
    int parent = OpenParent(components);
    int file = openat(parent, components.back().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    int error = errno;
    close(parent);
    errno = error;
    if (file < 0) throw PackError("cannot make " + path + "/" + Joined(components) + ": " + Reason());
    return file;
}
