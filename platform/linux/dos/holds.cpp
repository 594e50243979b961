#include "platform/linux/dos/holds.h"

#include <sys/file.h>
#include <sys/stat.h>

#include "platform/linux/dos/outcome.h"
#include "platform/linux/host.h"

namespace {

// Descriptors that keep the holds of the files created, 0 for a free place;
// DOS's own default of twenty files open at once.
int held[20];

bool SameFile(int one, int other) {
    struct stat a, b;
    return !HostStat(one, &a) && !HostStat(other, &b) && a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

}  // namespace

DosError Hold(int file, bool created) {
    int keeper = file;
    if (created) {
        // A hold of its own, opened for reading only: a file open for writing
        // could not be run as a program.
        char self[32];
        HostDescriptorName(self, file);
        keeper = HostOpen(self, O_RDONLY | O_CLOEXEC);
        if (keeper < 0) return HostOutcome(keeper);
    }
    if (HostLock(keeper, (created ? LOCK_EX : LOCK_SH) | LOCK_NB) < 0) {
        if (created) HostClose(keeper);
        // A hold of the machine's own refuses the lock too: the file is held already.
        for (int other : held)
            if (other && SameFile(other, file)) return DosOk;
        return DosAccessDenied;
    }
    if (!created) return DosOk;
    // Files erased by others free their places too.
    ReleaseErased();
    for (int& place : held)
        if (!place) {
            place = keeper;
            return DosOk;
        }
    HostClose(keeper);
    return DosTooManyOpenFiles;
}

void ReleaseErased() {
    for (int& place : held) {
        struct stat info;
        if (place && !HostStat(place, &info) && !info.st_nlink) HostClose(place), place = 0;
    }
}
