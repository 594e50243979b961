#include "platform/dirs.h"

#include <errno.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/resolve.h"

void GetCurrentDir(Text& path) {
    char head[3] = {char('A' + CurrentDrive), ':', '\\'};
    Assign(path, head, 3);
    Append(path, Drives[CurrentDrive].current);
}

uint16_t ChangeDir(const Text& path) {
    HostPath target;
    uint16_t error = Resolve(path, target, AttributeDirectory, false);
    if (error) return error;
    if (!target.exists || !(target.attribute & AttributeDirectory)) return DosPathNotFound;
    CurrentDrive = target.drive;
    Assign(Drives[target.drive].current, target.full + 3, target.nameEnd - 3);
    return DosOk;
}

uint16_t MakeDir(const Text& path) {
    HostPath target;
    uint16_t error = Resolve(path, target, AttributeDirectory, false);
    if (error) return error;
    if (target.exists) return DosAccessDenied;
    if (target.readOnly) return DosWriteProtected;
    if (mkdir(target.host, 0777)) return HostError(errno);
    return DosOk;
}

uint16_t FindFirst(const Text& path, uint8_t attribute, uint8_t& foundAttribute) {
    HostPath target;
    uint16_t error = Resolve(path, target, attribute, true);
    if (error) return error;
    // The drive root and a path ending in a backslash name a directory, which
    // only the directory attribute lets match.
    if (!target.exists || ((target.attribute & AttributeDirectory) && !(attribute & AttributeDirectory)))
        return DosNoMoreFiles;
    foundAttribute = target.attribute;
    return DosOk;
}
