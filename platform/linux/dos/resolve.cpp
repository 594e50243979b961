#include "platform/linux/dos/resolve.h"

#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/linux/dos/beneath.h"
#include "platform/dos/dirs.h"
#include "platform/linux/dos/drives.h"
#include "platform/linux/dos/outcome.h"
#include "platform/linux/dos/match.h"
#include "platform/linux/dos/names.h"
#include "platform/dos/paths.h"
#include "platform/linux/host.h"

namespace {

// Puts name behind the folder of path that ends at end.
bool Join(char* path, char* end, const char* name, int nameLength) {
    if (end[-1] != '/') *end++ = '/';
    if (end + nameLength >= path + PATH_MAX - 1) return false;  // room for one more slash
    memcpy(end, name, nameLength);
    end[nameLength] = 0;
    return true;
}

// Takes in the entry at target.host when it passes the wanted attribute
// (AttributeDirectory: directories too); DosFileNotFound when there is none
// or it does not pass, DosAccessDenied for a symbolic link that leads out of
// the drive or nowhere.
DosError Inspect(HostPath& target, uint8_t want) {
    struct stat st;
    int entry = OpenEntry(target, O_PATH, 0);
    // Without a free descriptor nothing can be told.
    if (entry == -EMFILE || entry == -ENFILE) return DosTooManyOpenFiles;
    if (entry < 0) {
        // There, but not to be followed: a link out of the drive or to nothing.
        entry = OpenEntry(target, O_PATH | O_NOFOLLOW, 0);
        HostClose(entry);
        return entry < 0 ? DosFileNotFound : DosAccessDenied;
    }
    int error = HostStat(entry, &st);
    HostClose(entry);
    if (error) return DosFileNotFound;
    target.mode = uint16_t(st.st_mode);
    target.attribute =
        uint8_t((S_ISDIR(st.st_mode) ? AttributeDirectory : 0) | (st.st_mode & S_IWUSR ? 0 : AttributeReadOnly));
    return target.attribute & ~want & AttributeDirectory ? DosFileNotFound : DosOk;
}

// Finds a DOS name in the host folder of target.host that ends at
// folderEnd: its host spelling first, then by a scan of the host names'
// DOS spellings without regard to case (with wildcards, as a pattern);
// target.host then holds the entry's host path, or the folder and the name's
// host spelling when none matches (DosFileNotFound, or DosAccessDenied when
// only a refused link did).
DosError Lookup(HostPath& target, char* folderEnd, const char* name, int nameLength, uint8_t want, bool wildcards) {
    alignas(8) static char entries[4096];
    static char spelled[256], hostName[3 * 255];
    char* path = target.host;
    char* spellingEnd = HostSpelling(hostName, hostName + sizeof hostName, name, nameLength);
    int hostLength = int(spellingEnd - hostName);
    if (!spellingEnd || !Join(path, folderEnd, hostName, hostLength)) return DosPathNotFound;
    DosError result = Inspect(target, want);
    if (result != DosFileNotFound && result != DosAccessDenied) return result;
    *folderEnd = 0;
    int folder = OpenEntry(target, O_RDONLY | O_DIRECTORY, 0);
    for (long size; (size = HostReadDir(folder, entries, sizeof entries)) > 0;) {
        for (long at = 0; at < size;) {
            auto entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            const char* host = entry->d_name;
            // Neither the folder itself (".") nor its parent ("..") is an entry of it.
            if (host[0] == '.' && !host[1 + (host[1] == '.')]) continue;
            int spelledLength = DosSpelling(spelled, host);
            if (!(wildcards ? MatchName(name, nameLength, spelled, spelledLength)
                            : spelledLength == nameLength && !memcmp(spelled, name, nameLength)) ||
                !Join(path, folderEnd, host, int(HostLength(host))))
                continue;
            DosError error = Inspect(target, want);
            if (error == DosOk) {
                HostClose(folder);
                return DosOk;
            }
            if (error == DosAccessDenied) result = error;
        }
    }
    HostClose(folder);
    Join(path, folderEnd, hostName, hostLength);
    target.attribute = 0;
    target.mode = 0;
    return result;
}

// Whether DOS may make a name: it refuses these characters and control codes
// in names it makes; a name found on the host is used whatever it holds.
bool ValidName(const char* name, int length, bool wildcards) {
    for (const char* end = name + length; name < end; ++name) {
        unsigned char c = *name;
        // The wildcards lead the list, so that skipping them allows them.
        if (c < 32 || HostHas("?*\"[]:|<>+=;," + (wildcards ? 2 : 0), c)) return false;
    }
    return true;
}

// A descriptor of each drive's root, opened anew by each resolution on the
// drive, plus one: 0 for none yet.
int rootFolders[DriveCount];

}  // namespace

DosError Resolve(const Text& path, HostPath& target, uint8_t attribute, bool wildcards) {
    char* full = target.full;
    int length = ExpandFull(path, full);
    // Typed so: a path left empty, or a bare drive, ends in one only once expanded.
    target.trailing = length > 3 && (LastChar(path) == '\\' || LastChar(path) == '/');
    const Drive& drive = Drives[full[0] - 'A'];
    if (length > 255 || !drive.folder) return DosPathNotFound;
    int& root = rootFolders[full[0] - 'A'];
    HostClose(root - 1);
    root = 0;
    int opened;
    if (DosError error = DriveRoot(drive, target.host, opened)) return error;
    root = opened + 1;
    target.readOnly = drive.readOnly;
    target.attribute = AttributeDirectory;
    target.nameEnd = 3;
    target.rootLength = int(HostLength(target.host));
    char* hostEnd = target.host + target.rootLength;
    if (length == 3) return DosOk;
    // A single backslash at the end names the directory before it, which
    // must be there: DOS makes nothing of such a name.
    bool trailing = full[length - 1] == '\\';
    length -= trailing;
    for (int start = 3;; start = target.nameEnd + 1) {
        int end = start;
        while (end < length && full[end] != '\\') ++end;
        bool last = end == length;
        bool pattern = last && wildcards;
        if (end == start) return DosPathNotFound;
        DosError error =
            Lookup(target, hostEnd, full + start, end - start, last ? attribute : AttributeDirectory, pattern);
        target.nameEnd = end;
        if (error == DosFileNotFound && !ValidName(full + start, end - start, pattern)) return DosPathNotFound;
        if (error != DosOk && error != DosFileNotFound) return error;
        // A missing entry has no attribute, so it is no directory either.
        if ((!last || trailing) && !(target.attribute & AttributeDirectory)) return DosPathNotFound;
        if (last) return error;
        hostEnd = target.host + HostLength(target.host);
    }
}

int OpenEntry(const HostPath& target, int flags, int mode) {
    // The root's own path, or what follows it; the root's path when cut short.
    int used = HostLength(target.host);
    const char* path = target.host + (used < target.rootLength ? used : target.rootLength);
    while (*path == '/') ++path;
    return OpenBeneath(rootFolders[target.full[0] - 'A'] - 1, *path ? path : ".", flags, mode, target.rootLength == 1);
}

int OpenFolderOf(HostPath& target, const char*& name) {
    // The last slash before the name's last character: a name kept with a
    // slash behind it (a directory to make) keeps it.
    char* slash = target.host + HostLength(target.host) - 1;
    while (*--slash != '/') {}
    *slash = 0;
    int folder = OpenEntry(target, O_PATH | O_DIRECTORY, 0);
    *slash = '/';
    name = slash + 1;
    return folder;
}

DosError CallInFolderOf(HostPath& target, int (*call)(int, const char*, int), int argument) {
    const char* name;
    int folder = OpenFolderOf(target, name);
    DosError error = HostOutcome(call(folder, name, argument));
    HostClose(folder);
    return error;
}

bool HostPathOf(const Text& dosPath, bool directory, HostPath& target) {
    return Resolve(dosPath, target, AttributeDirectory, false) == DosOk &&
           bool(target.attribute & AttributeDirectory) == directory;
}
