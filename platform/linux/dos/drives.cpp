#include "platform/dos/drives.h"

#include <errno.h>
#include <linux/limits.h>  // PATH_MAX, from the kernel: freestanding compilers do not all give it
#include <string.h>

#include "platform/linux/dos/names.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/linux/host.h"
#include "platform/messages.h"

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
bool InsideFolder(const char* real, const char* root, int rootLength) {
    return rootLength == 1 ||
           (!memcmp(real, root, rootLength) && (real[rootLength] == 0 || real[rootLength] == '/'));
}

// The drive whose folder most closely contains a canonical host path, -1 for none.
int DriveContaining(const char* real, int& rootLength) {
    char root[PATH_MAX];
    int best = -1, folder;
    rootLength = 0;
    for (int drive = 0; drive < DriveCount; ++drive) {
        if (!Drives[drive].folder || DriveRoot(Drives[drive], root, folder)) continue;
        HostClose(folder);
        int length = int(HostLength(root));
        if (length > rootLength && InsideFolder(real, root, length)) best = drive, rootLength = length;
    }
    return best;
}

}  // namespace

DosError DriveRoot(const Drive& drive, char* root, int& folder) {
    folder = HostOpenReal(drive.folder, O_DIRECTORY, root);
    // Without a free descriptor the file that is wanted would not open either.
    if (folder == -EMFILE || folder == -ENFILE) return DosTooManyOpenFiles;
    return folder < 0 ? DosDriveNotReady : DosOk;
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
    if (const char* wrong = DosPathOf(hostStartDir, start, false)) {
        Complain("the current directory ", wrong, 60);
        return false;
    }
    CurrentDrive = uint8_t(start.chars[0] - 'A');
    Assign(Drives[CurrentDrive].current, start);
    return true;
}

const char* DosPathOf(const char* hostPath, Text& dosPath, bool mount) {
    // The mounted folder is the start of real, cut at its last slash.
    static char real[PATH_MAX], spelled[PATH_MAX], folder[PATH_MAX];
    int rootLength;
    dosPath.length = 0;
    int opened = HostOpenReal(hostPath, 0, real);
    if (opened < 0) return "cannot be read";
    HostClose(opened);
    int drive = DriveContaining(real, rootLength);
    if (drive < 0 && mount) {
        // DOS always has the running program's file at hand: its folder
        // becomes the first free drive from C, read-only. "/" stays "/".
        int cut = HostLength(real);
        while (real[--cut] != '/') {}
        memcpy(folder, real, cut += !cut);
        folder[cut] = 0;
        // A canonical path's folder is canonical: it is the new drive's root.
        for (drive = 2; drive < DriveCount && Drives[drive].folder; ++drive) {}
        if (drive < DriveCount) Drives[drive].folder = folder, Drives[drive].readOnly = true, rootLength = cut;
        else drive = -1;
    }
    const char* rest = real + rootLength;
    if (*rest == '/') ++rest;
    if (drive < 0) return "lies on no drive of MOX_DRIVES";
    int length = DosSpelling(spelled, rest);
    if (length > 252) return "has a DOS path longer than 255 characters";
    char* out = dosPath.chars;
    *out++ = char('A' + drive);
    *out++ = ':';
    *out++ = '\\';
    memcpy(out, spelled, length);
    dosPath.length = uint8_t(3 + length);
    return nullptr;
}
