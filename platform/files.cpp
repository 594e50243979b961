/*
 * Carries out DOS file operations through host system calls and reports the outcome as a DOS error
 * code. Names go through Resolve, then the DOS rules are checked on what it found before the host
 * is asked; a host failure is turned into a DOS code by HostError. A DosFile carries the
 * descriptor and the record size from a successful open to the later calls, which count in records
 * and scale them to bytes. The file position lives in the descriptor, so seeks, reads and writes
 * move it for one another. Erasing and renaming work from names alone.
 */
#include "platform/files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dirs.h"
#include "platform/resolve.h"

namespace {

// DOS runs any file of these kinds, so the host must be able to as well.
bool Executable(const HostPath& target) {
    // A bare ".EXE" has length 4 and does not count; "A.EXE" with 5 does. Only capitals match.
    int length = target.nameEnd - target.nameStart;
    const char* kind = target.full + target.nameEnd - 4;
    return length > 4 && (!memcmp(kind, ".EXE", 4) || !memcmp(kind, ".COM", 4) || !memcmp(kind, ".BAT", 4));
}

// Execute permission wherever there is read permission.
mode_t WithExecute(mode_t mode) { return mode | (mode & 0444) >> 2; }

uint16_t Open(DosFile& file, const Text& name, uint8_t recordSize, int flags) {
    // Cleared first, so that a failed open leaves no earlier descriptor behind.
    file.handle = -1;
    // Never 0, since FileSize and FileReadSome divide by it.
    file.recordSize = recordSize == 2 ? 2 : 1;
    HostPath target;
    uint16_t error = Resolve(name, target, AttributeDirectory, false);
    if (error) return error;
    bool writing = flags != O_RDONLY;
    if (!target.exists && !(flags & O_CREAT)) return DosFileNotFound;
    if (writing && target.readOnly) return DosWriteProtected;
    // DOS refuses to write a read-only file whoever asks; the host lets root.
    if (target.exists && ((target.attribute & AttributeDirectory) || (writing && (target.attribute & 1))))
        return DosAccessDenied;
    bool executable = Executable(target);
    int handle;
    do handle = open(target.host, flags | O_CLOEXEC, executable ? 0777 : 0666);
    while (handle < 0 && errno == EINTR);
    if (handle < 0) return HostError(errno);
    struct stat st;
    // The mode given to open applies only to a new file; one that was there and got truncated
    // keeps its own, so the bits are added here: 0644 becomes 0755. A failure is ignored, as the
    // file is open anyway.
    if ((flags & O_CREAT) && executable && fstat(handle, &st) == 0) fchmod(handle, WithExecute(st.st_mode));
    file.handle = handle;
    return DosOk;
}

// Reads up to size bytes; fewer only at the end of the file. -1 on an error.
long ReadBytes(int handle, void* buffer, long size) {
    long done = 0;
    while (done < size) {
        ssize_t n = read(handle, static_cast<char*>(buffer) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // Bytes already read are not reported, though the position has moved past them.
        if (n < 0) return -1;
        if (n == 0) break;
        done += n;
    }
    return done;
}

}  // namespace

uint16_t FileOpen(DosFile& file, const Text& name, uint8_t recordSize) {
    return Open(file, name, recordSize, O_RDWR);
}

uint16_t FileOpenForReading(DosFile& file, const Text& name, uint8_t recordSize) {
    return Open(file, name, recordSize, O_RDONLY);
}

uint16_t FileCreate(DosFile& file, const Text& name, uint8_t recordSize) {
    return Open(file, name, recordSize, O_RDWR | O_CREAT | O_TRUNC);
}

uint16_t FileSeek(DosFile& file, int32_t record) {
    // Widened before multiplying, so that a large record number does not overflow 32 bits. A place
    // beyond the end is accepted.
    if (lseek(file.handle, off_t(record) * file.recordSize, SEEK_SET) < 0) return HostError(errno);
    return DosOk;
}

uint16_t FileSize(DosFile& file, int32_t& records) {
    struct stat st;
    if (fstat(file.handle, &st)) return HostError(errno);
    // An incomplete last record is not counted: 5 bytes in records of 2 give 2.
    records = int32_t(st.st_size / file.recordSize);
    return DosOk;
}

uint16_t FileRead(DosFile& file, void* buffer, int32_t count) {
    if (count < 0) return DosReadPastEnd;
    long size = long(count) * file.recordSize;
    long done = ReadBytes(file.handle, buffer, size);
    if (done < 0) return HostError(errno);
    // After a short read the bytes that were there are in the buffer and the position is at the
    // end.
    return done < size ? DosReadPastEnd : DosOk;
}

uint16_t FileReadSome(DosFile& file, void* buffer, int32_t count, int32_t& recordsRead) {
    recordsRead = 0;
    if (count < 0) return DosReadPastEnd;
    long done = ReadBytes(file.handle, buffer, long(count) * file.recordSize);
    if (done < 0) return HostError(errno);
    // The end of the file is no error here: it shows as fewer records, or 0.
    recordsRead = int32_t(done / file.recordSize);
    return DosOk;
}

uint16_t FileWrite(DosFile& file, const void* buffer, int32_t count) {
    if (count < 0) return DosDiskWriteShort;
    long size = long(count) * file.recordSize;
    for (long done = 0; done < size;) {
        ssize_t n = write(file.handle, static_cast<const char*>(buffer) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A full disk gives a short count first and ENOSPC after it.
        if (n < 0) return HostError(errno);
        // Without this a write that takes nothing would repeat forever.
        if (n == 0) return DosDiskWriteShort;
        done += n;
    }
    return DosOk;
}

uint16_t FileEof(DosFile& file, bool& atEnd) {
    struct stat st;
    off_t position = lseek(file.handle, 0, SEEK_CUR);
    if (position < 0 || fstat(file.handle, &st)) return HostError(errno);
    // A seek may have gone beyond the end, hence not just equality.
    atEnd = position >= st.st_size;
    return DosOk;
}

uint16_t FileClose(DosFile& file) {
    int result = close(file.handle);
    // Dropped even when close fails, so that the number, which the host may hand out again, is not
    // closed twice.
    file.handle = -1;
    // After EINTR the descriptor is gone all the same on Linux.
    if (result < 0 && errno != EINTR) return HostError(errno);
    return DosOk;
}

uint16_t FileErase(const Text& name) {
    HostPath target;
    uint16_t error = Resolve(name, target, AttributeDirectory, false);
    if (error) return error;
    if (!target.exists) return DosFileNotFound;
    if (target.readOnly) return DosWriteProtected;
    // The host's unlink looks at the folder's permissions, not the file's, so a read-only file has
    // to be refused here.
    if (target.attribute & (AttributeDirectory | 1)) return DosAccessDenied;
    if (unlink(target.host)) return HostError(errno);
    return DosOk;
}

uint16_t FileRename(const Text& from, const Text& to) {
    HostPath source, destination;
    uint16_t error = Resolve(from, source, AttributeDirectory, false);
    if (error) return error;
    if (!source.exists) return DosFileNotFound;
    error = Resolve(to, destination, AttributeDirectory, false);
    if (error) return error;
    // The host's rename would silently replace an existing file. Renaming a file to its own name
    // is refused too.
    if (destination.exists || destination.drive != source.drive) return DosAccessDenied;
    if (source.readOnly) return DosWriteProtected;
    if (rename(source.host, destination.host)) return HostError(errno);
    struct stat st;
    // A file renamed from .TMP to .EXE becomes executable only now; the rename stands even if this
    // fails.
    if (Executable(destination) && stat(destination.host, &st) == 0) chmod(destination.host, WithExecute(st.st_mode));
    return DosOk;
}
