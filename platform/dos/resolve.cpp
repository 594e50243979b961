#include "platform/dos/resolve.h"

#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/dos/dirs.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/dos/match.h"
#include "platform/dos/paths.h"
#include "platform/host.h"

namespace {

// Puts name behind the folder of the first length characters of path.
bool Join(char* path, int length, const char* name, int nameLength) {
    if (path[length - 1] != '/') path[length++] = '/';
    if (length + nameLength >= PATH_MAX - 1) return false;  // room for one more slash
    memcpy(path + length, name, nameLength);
    path[length + nameLength] = 0;
    return true;
}

// Takes in the entry at target.host when it passes the wanted attribute (16:
// directories too); 2 when there is none or it does not pass, 5 for a
// symbolic link that leads out of the drive or nowhere.
uint16_t Inspect(HostPath& target, uint8_t want) {
    struct stat st;
    char real[PATH_MAX];
    const char* path = target.host;
    if (HostStat(AT_FDCWD, path, &st, AT_SYMLINK_NOFOLLOW)) return DosFileNotFound;
    // Only a link can lead elsewhere: the components before it passed here.
    if (S_ISLNK(st.st_mode) && (HostRealPath(path, real) || !InsideFolder(real, path, target.rootLength) ||
                                HostStat(AT_FDCWD, real, &st, AT_SYMLINK_NOFOLLOW)))
        return DosAccessDenied;
    target.mode = uint16_t(st.st_mode);
    target.attribute = uint8_t((S_ISDIR(st.st_mode) ? AttributeDirectory : 0) | !(st.st_mode & S_IWUSR));
    return target.attribute & ~want & AttributeDirectory ? DosFileNotFound : DosOk;
}

// Finds a DOS name in the host folder of the first length characters of
// target.host, the exact spelling first, then by a scan without regard to
// case; target.host then holds the entry's host path, or the folder and the
// DOS name when none matches (2, or 5 when only a refused link did).
uint16_t Lookup(HostPath& target, int length, const char* name, int nameLength, uint8_t want) {
    alignas(8) static char entries[4096];
    char* path = target.host;
    if (!Join(path, length, name, nameLength)) return DosPathNotFound;
    uint16_t result = Inspect(target, want);
    if (result == DosOk) return DosOk;
    path[length] = 0;
    int folder = HostOpen(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (long size; (size = HostReadDir(folder, entries, sizeof entries)) > 0;) {
        for (long at = 0; at < size;) {
            auto entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            const char* host = entry->d_name;
            // Neither the folder itself (".") nor its parent ("..") is an entry of it.
            if ((host[0] == '.' && !host[1 + (host[1] == '.')]) || !MatchName(name, nameLength, host) ||
                !Join(path, length, host, int(HostLength(host))))
                continue;
            uint16_t error = Inspect(target, want);
            if (error == DosOk) {
                HostClose(folder);
                return DosOk;
            }
            if (error == DosAccessDenied) result = error;
        }
    }
    HostClose(folder);
    Join(path, length, name, nameLength);
    target.attribute = 0;
    target.mode = 0;
    return result;
}

bool ValidName(const char* name, int length, bool wildcards) {
    if (length == 0) return false;
    for (int i = 0; i < length; ++i) {
        unsigned char c = name[i];
        // The wildcards lead the list, so that skipping them allows them.
        if (c < 32 || HostHas("?*\"[]:|<>+=;," + (wildcards ? 2 : 0), c)) return false;
    }
    return true;
}

}  // namespace

uint16_t Resolve(const Text& path, HostPath& target, uint8_t attribute, bool wildcards) {
    char* full = target.full;
    int length = ExpandFull(path, full);
    const Drive& drive = Drives[full[0] - 'A'];
    if (length > 255 || !drive.folder) return DosPathNotFound;
    if (uint16_t error = DriveRoot(drive, target.host)) return error;
    target.readOnly = drive.readOnly;
    target.attribute = AttributeDirectory;
    target.nameEnd = 3;
    if (length == 3) return DosOk;
    // A single backslash at the end names the directory before it.
    bool trailing = full[length - 1] == '\\';
    length -= trailing;
    int hostLength = target.rootLength = int(HostLength(target.host));
    for (int start = 3;; start = target.nameEnd + 1) {
        int end = start;
        while (end < length && full[end] != '\\') ++end;
        bool last = end == length;
        if (!ValidName(full + start, end - start, last && wildcards)) return DosPathNotFound;
        uint16_t error =
            Lookup(target, hostLength, full + start, end - start, last ? attribute : AttributeDirectory);
        target.nameEnd = end;
        if (error != DosOk && error != DosFileNotFound) return error;
        // A missing entry has no attribute, so it is no directory either.
        if ((!last || (trailing && !error)) && !(target.attribute & AttributeDirectory)) return DosPathNotFound;
        hostLength = int(HostLength(target.host));
        if (last) {
            // Kept for the host too, so that only a directory can be made of it.
            if (trailing && error) target.host[hostLength] = '/', target.host[hostLength + 1] = 0;
            return error;
        }
    }
}

bool HostPathOf(const Text& dosPath, bool directory, HostPath& target) {
    return Resolve(dosPath, target, AttributeDirectory, false) == DosOk &&
           bool(target.attribute & AttributeDirectory) == directory;
}
