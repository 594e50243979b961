#include "platform/dos/files.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/dos/dirs.h"
#include "platform/linux/disk_cache.h"
#include "platform/linux/host.h"
#include "platform/linux/dos/resolve.h"
#include "platform/linux/dos/outcome.h"

namespace {

// DOS runs any file of these kinds, so the host must be able to as well.
bool Executable(const HostPath& target) {
    // The kind follows a name of at least one character.
    const char* kind = target.full + target.nameEnd - 4;
    if (kind[0] != '.' || kind[-1] == '\\') return false;
    for (const char* known = "EXECOMBAT"; *known; known += 3)
        if (!memcmp(kind + 1, known, 3)) return true;
    return false;
}

// Execute permission wherever there is read permission.
void MakeExecutable(int file, unsigned mode) { HostChmod(file, int(mode | (mode & 0444) >> 2)); }

// Resolves a file that is to be used with the open flags: a missing one only
// when it is to be created, never a directory, and for writing not on a
// write-protected drive nor a file whose owner lacks write permission (DOS
// refuses that whoever asks; the host would let root). Not inlined: opening
// and erasing share it.
__attribute__((noinline)) DosError FindFile(const Text& name, HostPath& target, int flags) {
    DosError error = Resolve(name, target, AttributeDirectory, false);
    if (error == DosFileNotFound && (flags & O_CREAT)) error = DosOk;
    if (error) return error;
    bool writing = flags != O_RDONLY;
    if (writing && target.readOnly) return DosWriteProtected;
    uint8_t refused = writing ? AttributeDirectory | AttributeReadOnly : AttributeDirectory;
    return target.attribute & refused ? DosAccessDenied : DosOk;
}

DosError Open(DosFile& file, const Text& name, uint8_t recordSize, int flags) {
    file.handle = -1;
    file.recordSize = recordSize;
    HostPath target;
    DosError error = FindFile(name, target, flags);
    if (error) return error;
    if (long flushed = CacheFlush()) return HostOutcome(flushed);
    bool executable = Executable(target);
    int handle = OpenEntry(target, flags, executable ? 0777 : 0666);
    if (handle < 0) return HostOutcome(handle);
    if (flags & O_CREAT) CacheCreated(handle);
    if ((flags & O_CREAT) && executable && target.mode) MakeExecutable(handle, target.mode);
    file.handle = handle;
    file.position = 0;
    // The descriptor's own position is not used: reads and writes name theirs.
    file.size = HostSeek(handle, 0, SEEK_END);
    return DosOk;
}

// Moves count bytes between memory and the file at its position, which moves
// on by them; fewer only at the end of the file or when the disk is full. The
// bytes moved, or a host error.
long Transfer(DosFile& file, uint8_t* bytes, long count, bool writing) {
    long moved = CachedMove(file.handle, bytes, count, file.position, writing);
    if (moved < 0) return moved;
    file.position += moved;
    if (file.position > file.size) file.size = file.position;
    return moved;
}

// Moves exactly count records; fewer is shortError. Not inlined: one copy
// serves reading and writing.
__attribute__((noinline)) DosError TransferAll(DosFile& file, void* buffer, int32_t count, bool writing,
                                               DosError shortError) {
    long size = long(count) * file.recordSize;
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    long done = Transfer(file, bytes, size, writing);
    if (done < 0) return HostOutcome(done);
    return done == size ? DosOk : shortError;
}

// What the file record holds needs the file open.
DosError Opened(const DosFile& file) { return file.handle < 0 ? DosFileNotOpen : DosOk; }

}  // namespace

DosError FileOpen(DosFile& file, const Text& name, uint8_t recordSize) {
    return Open(file, name, recordSize, O_RDWR);
}

DosError FileOpenForReading(DosFile& file, const Text& name, uint8_t recordSize) {
    return Open(file, name, recordSize, O_RDONLY);
}

DosError FileCreate(DosFile& file, const Text& name, uint8_t recordSize) {
    return Open(file, name, recordSize, O_RDWR | O_CREAT | O_TRUNC);
}

// Refused as the host refuses such a seek: on a closed file, and before the
// start (an invalid argument, which DOS reports as access denied).
DosError FileSeek(DosFile& file, int32_t record) {
    if (DosError error = Opened(file)) return error;
    if (record < 0) return DosAccessDenied;
    file.position = long(record) * file.recordSize;
    return DosOk;
}

DosError FileSize(DosFile& file, int32_t& records) {
    records = int32_t(file.size / file.recordSize);
    return Opened(file);
}

DosError FileReadSome(DosFile& file, void* buffer, int32_t count, int32_t& recordsRead) {
    long bytes = Transfer(file, static_cast<uint8_t*>(buffer), long(count) * file.recordSize, false);
    if (bytes < 0) return HostOutcome(bytes);
    recordsRead = int32_t(bytes / file.recordSize);
    return count < 0 ? DosReadPastEnd : DosOk;
}

DosError FileRead(DosFile& file, void* buffer, int32_t count) {
    return TransferAll(file, buffer, count, false, DosReadPastEnd);
}

DosError FileWrite(DosFile& file, const void* buffer, int32_t count) {
    // A full disk gives a short count first and ENOSPC after it.
    return TransferAll(file, const_cast<void*>(buffer), count, true, DosDiskWriteShort);
}

DosError FileEof(DosFile& file, bool& atEnd) {
    atEnd = file.position >= file.size;
    return Opened(file);
}

DosError FileClose(DosFile& file) {
    long flushed = CacheClose(file.handle);
    int result = HostClose(file.handle);
    file.handle = -1;
    // After EINTR the descriptor is gone all the same on Linux.
    return HostOutcome(flushed ? flushed : result == -EINTR ? 0 : result);
}

DosError FileErase(const Text& name) {
    HostPath target;
    DosError error = FindFile(name, target, O_WRONLY);
    if (error) return error;
    return CallInFolderOf(target, HostUnlink, 0);
}

DosError FileRename(const Text& from, const Text& to) {
    HostPath source, destination;
    DosError error = Resolve(from, source, AttributeDirectory, false);
    if (error) return error;
    error = Resolve(to, destination, AttributeDirectory, false);
    if (error != DosFileNotFound) return error ? error : DosAccessDenied;
    if (destination.full[0] != source.full[0]) return DosAccessDenied;
    if (source.readOnly) return DosWriteProtected;
    const char *oldName, *newName;
    int fromFolder = OpenFolderOf(source, oldName), toFolder = OpenFolderOf(destination, newName);
    error = HostOutcome(HostRename(fromFolder, oldName, toFolder, newName));
    HostClose(fromFolder);
    HostClose(toFolder);
    if (!error && Executable(destination)) {
        // The entry itself, a link not followed.
        int file = OpenEntry(destination, O_RDONLY | O_NOFOLLOW, 0);
        MakeExecutable(file, source.mode);
        HostClose(file);
    }
    return error;
}
