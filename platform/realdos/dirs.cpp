// The directory services over int 21h. DOS keeps the current drive and each
// drive's current directory; CurrentDrive follows it for path expansion.
#include "platform/dos/dirs.h"

#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/realdos/interrupts.h"
#include "platform/realdos/names.h"

uint8_t CurrentDrive;

namespace {

DosError PathCall(uint16_t service, const Text& path) {
    char zeroEnded[256];
    Registers r = {service, 0, 0, uint16_t(uintptr_t(ZeroEnded(path, zeroEnded))), 0, 0};
    return CallDos(r);
}

bool DriveOnly(const Text& path) { return path.length == 2 && path.chars[1] == ':'; }

}  // namespace

// DOS gives the path below the root, without the drive and the first backslash.
const Text& DriveCurrentDir(int drive) {
    static Text path;
    char below[64];
    Registers r = {Int21CurrentDir, 0, 0, uint16_t(drive + 1), uint16_t(uintptr_t(below)), 0};
    path.length = 0;
    if (CallDos(r)) return path;
    Assign(path, "A:\\");
    path.chars[0] = char('A' + drive);
    for (const char* at = below; *at; ++at) Append(path, *at);
    return path;
}

void GetCurrentDir(Text& path) { Assign(path, DriveCurrentDir(CurrentDrive)); }

// The directory is changed first, so that a failure leaves the drive as it was.
DosError ChangeDir(const Text& path) {
    if (!DriveOnly(path))
        if (DosError error = PathCall(Int21ChangeDir, path)) return error;
    if (path.length < 2 || path.chars[1] != ':') return DosOk;
    uint8_t drive = uint8_t(UpperCase(path.chars[0]) - 'A');
    Registers select = {Int21SelectDrive, 0, 0, drive, 0, 0};
    CallDos(select);
    Registers current = {Int21CurrentDrive, 0, 0, 0, 0, 0};
    CallDos(current);
    if (uint8_t(current.ax) != drive) return DosPathNotFound;
    CurrentDrive = drive;
    return DosOk;
}

DosError MakeDir(const Text& path) { return PathCall(Int21MakeDir, path); }

// The root of a drive has no entry of its own: DOS is asked for the entries
// in it instead, which tells a drive that is there (with entries or
// without) from one that is missing or not ready; only the directory
// attribute lets the root itself match.
DosError FindFirst(const Text& path, uint8_t attribute, uint8_t& foundAttribute) {
    // Find first fills the 43-byte transfer area; the found entry's attribute
    // stands at offset 15h.
    constexpr int FoundAttribute = 0x15;
    static uint8_t transferArea[43];
    static char rootEntries[] = "?:\\*.*";
    Registers area = {Int21SetTransferArea, 0, 0, uint16_t(uintptr_t(transferArea)), 0, 0};
    CallDos(area);
    char zeroEnded[256];
    const char* pattern = ZeroEnded(path, zeroEnded);
    bool root = DriveOnly(path) || (path.length == 3 && path.chars[1] == ':' && path.chars[2] == '\\');
    if (root) {
        rootEntries[0] = path.chars[0];
        pattern = rootEntries;
    }
    Registers r = {Int21FindFirst, 0, attribute, uint16_t(uintptr_t(pattern)), 0, 0};
    DosError error = CallDos(r);
    if (error == DosFileNotFound) error = DosNoMoreFiles;
    if (!root) {
        if (!error) foundAttribute = transferArea[FoundAttribute];
        return error;
    }
    if (error && error != DosNoMoreFiles) return error;
    if (!(attribute & AttributeDirectory)) return DosNoMoreFiles;
    foundAttribute = AttributeDirectory;
    return DosOk;
}
