#include "platform/drives.h"

#include <dirent.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dirs.h"
#include "platform/files.h"
#include "platform/resolve.h"

Drive Drives[DriveCount];
uint8_t CurrentDrive;

namespace {

char setting[2 * PATH_MAX];  // the drive folders point into it

bool Refuse(const char* line) {
    if (write(2, line, strlen(line))) {}
    return false;
}

// Whether a canonical host path lies in the drive folder that makes up the
// first rootLength characters of root; the folder "/" holds every path.
bool Inside(const char* real, const char* root, int rootLength) {
    return rootLength == 1 ||
           (strncmp(real, root, rootLength) == 0 && (real[rootLength] == 0 || real[rootLength] == '/'));
}

// The canonical host folder of a drive that is ready.
bool DriveRoot(int drive, char* root) {
    struct stat st;
    return Drives[drive].folder && realpath(Drives[drive].folder, root) && stat(root, &st) == 0 && S_ISDIR(st.st_mode);
}

// The drive whose folder most closely contains a canonical host path, -1 for none.
int DriveContaining(const char* real, int& rootLength) {
    char root[PATH_MAX];
    int best = -1;
    rootLength = 0;
    for (int drive = 0; drive < DriveCount; ++drive) {
        if (!DriveRoot(drive, root)) continue;
        int length = int(strlen(root));
        if (Inside(real, root, length) && length > rootLength) best = drive, rootLength = length;
    }
    return best;
}

bool IsWildcard(char c) { return c == '?' || c == '*'; }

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
    int nameLength = int(strlen(name));
    int p = DotAt(pattern, patternLength), n = DotAt(name, nameLength);
    int pExt = p < patternLength ? p + 1 : p, nExt = n < nameLength ? n + 1 : n;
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

// The attribute of the entry at path; 2 when there is none, 5 for a
// symbolic link that leads out of the drive or nowhere.
uint16_t Inspect(const char* path, int rootLength, uint8_t& attribute) {
    struct stat st;
    if (lstat(path, &st)) return DosFileNotFound;
    if (S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (!realpath(path, real) || !Inside(real, path, rootLength) || stat(path, &st)) return DosAccessDenied;
    }
    attribute = uint8_t((S_ISDIR(st.st_mode) ? AttributeDirectory : 0) | (st.st_mode & S_IWUSR ? 0 : 1));
    return DosOk;
}

bool Passes(uint8_t found, uint8_t attribute) {
    return !(found & AttributeDirectory) || (attribute & AttributeDirectory);
}

// Finds a DOS name in the host folder of the first length characters of
// path, the exact spelling first, then by a scan without regard to case; path
// then holds the entry's host path, or the folder and the DOS name when none
// matches (18, or 5 when only a refused link did).
uint16_t Lookup(char* path, int length, const char* name, int nameLength, int rootLength, uint8_t attribute,
                uint8_t& found) {
    if (!Join(path, length, name, nameLength)) return DosPathNotFound;
    uint16_t error = Inspect(path, rootLength, found);
    if (error == DosOk && Passes(found, attribute)) return DosOk;
    uint16_t result = error == DosAccessDenied ? DosAccessDenied : DosNoMoreFiles;
    path[length] = 0;
    if (DIR* dir = opendir(path)) {
        while (dirent* entry = readdir(dir)) {
            const char* host = entry->d_name;
            if (!strcmp(host, ".") || !strcmp(host, "..") || !Match(name, nameLength, host)) continue;
            if (!Join(path, length, host, int(strlen(host)))) continue;
            error = Inspect(path, rootLength, found);
            if (error == DosOk && Passes(found, attribute)) {
                closedir(dir);
                return DosOk;
            }
            if (error == DosAccessDenied) result = DosAccessDenied;
        }
        closedir(dir);
    }
    Join(path, length, name, nameLength);
    return result;
}

bool ValidName(const char* name, int length, bool wildcards) {
    if (length == 0) return false;
    for (int i = 0; i < length; ++i) {
        unsigned char c = name[i];
        if (c < 32 || strchr("\"[]:|<>+=;,", c) || (IsWildcard(c) && !wildcards)) return false;
    }
    return true;
}

}  // namespace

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

uint16_t Resolve(const Text& path, HostPath& target, uint8_t attribute, bool wildcards) {
    int length = ExpandFull(path, target.full);
    if (length > 255) return DosPathNotFound;
    target.drive = uint8_t(target.full[0] - 'A');
    if (!Drives[target.drive].folder) return DosPathNotFound;
    if (!DriveRoot(target.drive, target.host)) return DosDriveNotReady;
    target.readOnly = Drives[target.drive].readOnly;
    target.exists = true;
    target.attribute = AttributeDirectory;
    target.nameStart = target.nameEnd = 3;
    int rootLength = int(strlen(target.host)), hostLength = rootLength;
    // A single backslash at the end names the directory before it.
    bool trailing = length > 3 && target.full[length - 1] == '\\';
    for (int start = 3; start < length;) {
        int end = start;
        while (end < length && target.full[end] != '\\') ++end;
        bool last = end >= length - 1;
        const char* name = target.full + start;
        if (!ValidName(name, end - start, last && wildcards)) return DosPathNotFound;
        uint16_t error = Lookup(target.host, hostLength, name, end - start, rootLength,
                                last ? attribute : AttributeDirectory, target.attribute);
        if (error == DosAccessDenied) return error;
        target.nameStart = start, target.nameEnd = end;
        if (last) {
            target.exists = error == DosOk;
            break;
        }
        if (error || !(target.attribute & AttributeDirectory)) return DosPathNotFound;
        hostLength = int(strlen(target.host));
        start = end + 1;
    }
    if (trailing && target.exists && !(target.attribute & AttributeDirectory)) return DosPathNotFound;
    // Kept for the host too, so that only a directory can be made of it.
    if (trailing && !target.exists) strcat(target.host, "/");
    return DosOk;
}

bool StartDrives(const char* drives, const char* hostStartDir) {
    memset(Drives, 0, sizeof Drives);
    CurrentDrive = 0;
    if (!drives) drives = "C=/";
    size_t size = strlen(drives);
    if (size >= sizeof setting) return Refuse("MOX_DRIVES is too long\n");
    memcpy(setting, drives, size + 1);
    for (char* entry = setting;;) {
        char* next = strchr(entry, ',');
        if (next) *next++ = 0;
        int letter = UpperCase(entry[0]) - 'A';
        size_t length = strlen(entry);
        if (letter < 0 || letter >= DriveCount || entry[1] != '=' || length < 3 || Drives[letter].folder)
            return Refuse("MOX_DRIVES must read like C=/,D=/media/cd:ro\n");
        if (length > 5 && !strcmp(entry + length - 3, ":ro")) {
            entry[length - 3] = 0;
            Drives[letter].readOnly = true;
        }
        Drives[letter].folder = entry + 2;
        if (!next) break;
        entry = next;
    }
    Text start;
    if (!DosPathOf(hostStartDir, start)) return Refuse("the current directory lies on no drive of MOX_DRIVES\n");
    CurrentDrive = uint8_t(start.chars[0] - 'A');
    Assign(Drives[CurrentDrive].current, start.chars + 3, start.length - 3);
    return true;
}

bool DosPathOf(const char* hostPath, Text& dosPath) {
    dosPath.length = 0;
    char real[PATH_MAX];
    int rootLength;
    if (!realpath(hostPath, real)) return false;
    int drive = DriveContaining(real, rootLength);
    if (drive < 0) return false;
    const char* rest = real + rootLength;
    if (*rest == '/') ++rest;
    int length = int(strlen(rest));
    if (length > 252) return false;
    char head[3] = {char('A' + drive), ':', '\\'};
    Assign(dosPath, head, 3);
    for (int i = 0; i < length; ++i) Append(dosPath, rest[i] == '/' ? '\\' : UpperCase(rest[i]));
    return true;
}

namespace {

bool HostOf(const Text& dosPath, bool directory, char* hostPath, int capacity) {
    HostPath target;
    if (Resolve(dosPath, target, AttributeDirectory, false) || !target.exists ||
        bool(target.attribute & AttributeDirectory) != directory || int(strlen(target.host)) >= capacity)
        return false;
    strcpy(hostPath, target.host);
    return true;
}

}  // namespace

bool HostPathOf(const Text& dosPath, char* hostPath, int capacity) {
    return HostOf(dosPath, false, hostPath, capacity);
}

bool HostCurrentDir(char* hostPath, int capacity) {
    Text current;
    GetCurrentDir(current);
    return HostOf(current, true, hostPath, capacity);
}
