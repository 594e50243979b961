#include "platform/dos/dirs.h"

#include <sys/stat.h>

#include "platform/linux/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/linux/host.h"
#include "platform/linux/dos/resolve.h"

const Text& DriveCurrentDir(int drive) { return Drives[drive].current; }

void GetCurrentDir(Text& path) { Assign(path, Drives[CurrentDrive].current); }

DosError ChangeDir(const Text& path) {
    HostPath target;
    DosError error = Resolve(path, target, AttributeDirectory, false);
    if (error != DosOk && error != DosFileNotFound) return error;
    if (!(target.attribute & AttributeDirectory)) return DosPathNotFound;
    CurrentDrive = uint8_t(target.full[0] - 'A');
    Assign(Drives[CurrentDrive].current, target.full, target.nameEnd);
    return DosOk;
}

DosError MakeDir(const Text& path) {
    HostPath target;
    DosError error = Resolve(path, target, AttributeDirectory, false);
    if (error != DosFileNotFound) return error ? error : DosAccessDenied;
    if (target.readOnly) return DosWriteProtected;
    return CallInFolderOf(target, HostMakeDir, 0777);
}

DosError FindFirst(const Text& path, uint8_t attribute, uint8_t& foundAttribute) {
    HostPath target;
    DosError error = Resolve(path, target, attribute, true);
    // The drive root names a directory, which only the directory attribute
    // lets match; DOS finds no entry of a name that ends in a backslash.
    if (error == DosFileNotFound || (!error && (target.trailing || (target.attribute & ~attribute & AttributeDirectory))))
        return DosNoMoreFiles;
    if (!error) foundAttribute = target.attribute;
    return error;
}
