#include "platform/drives.h"

#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "platform/host.h"

#include "platform/dirs.h"
#include "platform/files.h"
#include "platform/frontend.h"
#include "platform/resolve.h"

Drive Drives[DriveCount];
uint8_t CurrentDrive;

namespace {

char setting[2 * PATH_MAX];  // the drive folders point into it

bool Refuse(const char* line) {
    Complain(line, "", 0);
    return false;
}

// Whether a canonical host path lies in the drive folder that makes up the
// first rootLength characters of root; the folder "/" holds every path.
// Not inlined: one copy serves both callers.
__attribute__((noinline)) bool Inside(const char* real, const char* root, int rootLength) {
    return rootLength == 1 ||
           (!memcmp(real, root, rootLength) && (real[rootLength] == 0 || real[rootLength] == '/'));
}

// The canonical host folder of a drive that is ready. A canonical path holds
// no link, so lstat tells about it all that stat would.
bool DriveRoot(const Drive& drive, char* root) {
    struct stat st;
    return drive.folder && realpath(drive.folder, root) && !HostStat(AT_FDCWD, root, &st, AT_SYMLINK_NOFOLLOW) && S_ISDIR(st.st_mode);
}

// The drive whose folder most closely contains a canonical host path, -1 for none.
int DriveContaining(const char* real, int& rootLength) {
    char root[PATH_MAX];
    int best = -1;
    rootLength = 0;
    for (int drive = 0; drive < DriveCount; ++drive) {
        if (!DriveRoot(Drives[drive], root)) continue;
        int length = int(HostLength(root));
        if (length > rootLength && Inside(real, root, length)) best = drive, rootLength = length;
    }
    return best;
}

// A name part (before or after the last dot): ? stands for one character or
// none at the end, * for the rest of the part.
bool MatchPart(const char* pattern, int patternLength, const char* name, int nameLength) {
    for (int i = 0; i < patternLength; ++i) {
        if (pattern[i] == '*') return true;
        if (pattern[i] != '?' && (i >= nameLength || pattern[i] != UpperCase(name[i]))) return false;
    }
    return patternLength >= nameLength;
}

int DotAt(const char* name, int length) {
    for (int i = length - 1; i >= 0; --i)
        if (name[i] == '.') return i;
    return length;
}

bool Match(const char* pattern, int patternLength, const char* name) {
    int nameLength = int(HostLength(name));
    int p = DotAt(pattern, patternLength), n = DotAt(name, nameLength);
    int pExt = p + (p < patternLength), nExt = n + (n < nameLength);
    return MatchPart(pattern, p, name, n) &&
           MatchPart(pattern + pExt, patternLength - pExt, name + nExt, nameLength - nExt);
}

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
    if (S_ISLNK(st.st_mode) && (!realpath(path, real) || !Inside(real, path, target.rootLength) ||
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
            if ((host[0] == '.' && !host[1 + (host[1] == '.')]) || !Match(name, nameLength, host) ||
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

uint16_t HostError(int error) {
    static const uint8_t table[][2] = {
        {ENOENT, DosFileNotFound},      {ENOTDIR, DosPathNotFound},   {ENAMETOOLONG, DosPathNotFound},
        {ELOOP, DosPathNotFound},       {EMFILE, DosTooManyOpenFiles}, {ENFILE, DosTooManyOpenFiles},
        {ENOSPC, DosDiskWriteShort},    {EFBIG, DosDiskWriteShort},   {EROFS, DosWriteProtected},
        {EIO, DosHardwareFailure},      {EBADF, DosFileNotOpen},
    };
    for (auto& row : table)
        if (row[0] == error) return row[1];
    return DosAccessDenied;
}

}  // namespace

uint16_t HostOutcome(long result) { return result < 0 ? HostError(errno) : uint16_t(DosOk); }

uint16_t Resolve(const Text& path, HostPath& target, uint8_t attribute, bool wildcards) {
    char* full = target.full;
    int length = ExpandFull(path, full);
    const Drive& drive = Drives[full[0] - 'A'];
    if (length > 255 || !drive.folder) return DosPathNotFound;
    if (!DriveRoot(drive, target.host)) return DosDriveNotReady;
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

bool StartDrives(const char* drives, const char* hostStartDir) {
    const char* malformed = "MOX_DRIVES must read like C=/,D=/media/cd:ro";
    memset(Drives, 0, sizeof Drives);
    if (!drives) drives = "C=/";
    for (int i = 0; (setting[i] = drives[i]);)
        if (++i == sizeof setting) return Refuse(malformed);
    for (char* at = setting;; ++at) {
        unsigned letter = unsigned(UpperCase(at[0]) - 'A');
        if (letter >= DriveCount || at[1] != '=' || Drives[letter].folder) return Refuse(malformed);
        Drive& drive = Drives[letter];
        char* folder = at += 2;
        while (*at && *at != ',') ++at;
        char end = *at;
        *at = 0;
        if (at == folder) return Refuse(malformed);
        // ":ro" follows a folder of at least one character.
        if (at - folder > 3 && !memcmp(at - 3, ":ro", 3)) at[-3] = 0, drive.readOnly = true;
        drive.folder = folder;
        if (!end) break;
    }
    Text start;
    if (!DosPathOf(hostStartDir, start)) return Refuse("the current directory lies on no drive of MOX_DRIVES");
    CurrentDrive = uint8_t(start.chars[0] - 'A');
    Assign(Drives[CurrentDrive].current, start);
    return true;
}

bool DosPathOf(const char* hostPath, Text& dosPath) {
    char real[PATH_MAX];
    int rootLength;
    dosPath.length = 0;
    if (!realpath(hostPath, real)) return false;
    int drive = DriveContaining(real, rootLength);
    const char* rest = real + rootLength;
    if (*rest == '/') ++rest;
    if (drive < 0 || HostLength(rest) > 252) return false;
    char* out = dosPath.chars;
    *out++ = char('A' + drive);
    *out++ = ':';
    *out++ = '\\';
    for (; *rest; ++rest) *out++ = *rest == '/' ? '\\' : UpperCase(*rest);
    dosPath.length = uint8_t(out - dosPath.chars);
    return true;
}

bool HostPathOf(const Text& dosPath, bool directory, HostPath& target) {
    return Resolve(dosPath, target, AttributeDirectory, false) == DosOk &&
           bool(target.attribute & AttributeDirectory) == directory;
}
