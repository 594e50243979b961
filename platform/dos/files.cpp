#include "platform/dos/files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dirs.h"
#include "platform/host.h"
#include "platform/dos/resolve.h"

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
void MakeExecutable(const char* host, unsigned mode) { HostChmodPath(host, int(mode | (mode & 0444) >> 2)); }

// Resolves a file that is to be used with the open flags: a missing one only
// when it is to be created, never a directory, and for writing not on a
// write-protected drive nor a file whose owner lacks write permission (DOS
// refuses that whoever asks; the host would let root). Not inlined: opening
// and erasing share it.
__attribute__((noinline)) uint16_t FindFile(const Text& name, HostPath& target, int flags) {
    uint16_t error = Resolve(name, target, AttributeDirectory, false);
    if (error == DosFileNotFound && (flags & O_CREAT)) error = DosOk;
    if (error) return error;
    bool writing = flags != O_RDONLY;
    if (writing && target.readOnly) return DosWriteProtected;
    return target.attribute & (writing ? AttributeDirectory | 1 : AttributeDirectory) ? DosAccessDenied : DosOk;
}

// A DOS disk cache: one run of each file read ahead, and one run of writes
// held back. Writes are held only where the disk room for them is reserved
// already and the size limit allows them, so that every error still comes
// at the call that causes it.
constexpr long CacheBytes = 65536;
constexpr long ReserveBytes = 1 << 20;

struct CacheRun {
    int handle;
    uint64_t identity;
    int64_t start;
    long length;
};
CacheRun readAhead = {-1, 0, 0, 0}, writeBehind = {-1, 0, 0, 0};
uint8_t readBytes[CacheBytes], writeBytes[CacheBytes];

// Moves count bytes between memory and the host file at offset; fewer only at
// the end of the file or when the disk is full.
long Move(int handle, uint8_t* bytes, long count, int64_t offset, bool writing) {
    long done = 0;
    while (done < count) {
        long n = HostTransferAt(handle, bytes + done, count - done, offset + done, writing);
        if (n < 0) return n;
        if (n == 0) break;
        done += n;
    }
    return done;
}

long WriteOut() { return Move(writeBehind.handle, writeBytes, writeBehind.length, writeBehind.start, true); }

// The writes held back go out: 0, or a host error; a short write into
// reserved room is a full disk all the same.
long Flush() {
    long length = writeBehind.length, written = WriteOut();
    writeBehind.length = 0;
    return written < 0 ? written : written < length ? -ENOSPC : 0;
}

// The bytes read, fewer at the end of the file; or a host error.
long ReadBytes(DosFile& file, uint8_t* out, long count) {
    long done = 0;
    while (done < count) {
        int64_t at = file.position - readAhead.start;
        if (readAhead.handle == file.handle && at >= 0 && at < readAhead.length) {
            long part = readAhead.length - at < count - done ? long(readAhead.length - at) : count - done;
            memcpy(out + done, readBytes + at, size_t(part));
            done += part;
            file.position += part;
            continue;
        }
        // The host has every write before a read.
        long n = Flush();
        readAhead.handle = -1;
        if (!n) n = Move(file.handle, readBytes, CacheBytes, file.position, false);
        if (n < 0) return n;
        if (n == 0) break;
        readAhead = {file.handle, file.identity, file.position, n};
    }
    return done;
}

uint16_t Open(DosFile& file, const Text& name, uint8_t recordSize, int flags) {
    file = {-1, recordSize, 0, 0, 0, 0};
    HostPath target;
    uint16_t error = FindFile(name, target, flags);
    if (error) return error;
    bool executable = Executable(target);
    int handle = HostOpen(target.host, flags | O_CLOEXEC, executable ? 0777 : 0666);
    if (handle < 0) return HostOutcome(handle);
    if ((flags & O_CREAT) && executable && target.mode) MakeExecutable(target.host, target.mode);
    struct stat info;
    HostStat(handle, "", &info, AT_EMPTY_PATH);
    file.handle = handle;
    file.size = info.st_size;
    file.identity = info.st_ino;
    return DosOk;
}
// Writes bytes at the file's position: held back where room is reserved for
// them, else straight to the host. The bytes written, or a host error.
long WriteBytes(DosFile& file, const uint8_t* bytes, long count) {
    if (count <= 0) return 0;
    if (readAhead.identity == file.identity) readAhead.handle = -1;
    int64_t end = file.position + count;
    if (writeBehind.handle != file.handle || writeBehind.start + writeBehind.length != file.position ||
        writeBehind.length + count > CacheBytes) {
        if (long error = Flush()) return error;
        writeBehind.handle = file.handle;
        writeBehind.start = file.position;
    }
    // Held writes stay below the file size limit, where the host would cut
    // them short.
    if (end > file.reserved && file.reserved >= 0) {
        uint64_t limit = HostFileSizeLimit(), room = uint64_t(file.position) + ReserveBytes;
        file.reserved = uint64_t(end) <= limit && !HostReserve(file.handle, file.position, ReserveBytes)
                            ? int64_t(room < limit ? room : limit)
                            : -1;
    }
    long done = count;
    if (end <= file.reserved && count <= CacheBytes) {
        memcpy(writeBytes + writeBehind.length, bytes, size_t(count));
        // A signal handler that writes the run out sees it whole or not at all.
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        writeBehind.length += count;
    } else {
        done = Flush();
        if (!done) done = Move(file.handle, const_cast<uint8_t*>(bytes), count, file.position, true);
        if (done < 0) return done;
    }
    file.position += done;
    if (file.position > file.size) file.size = file.position;
    return done;
}

// Moves exactly count records; fewer is shortError. Not inlined: one copy
// serves reading and writing.
__attribute__((noinline)) uint16_t TransferAll(DosFile& file, void* buffer, int32_t count, bool writing,
                                               uint16_t shortError) {
    long size = long(count) * file.recordSize;
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    long done = writing ? WriteBytes(file, bytes, size) : ReadBytes(file, bytes, size);
    if (done < 0) return HostOutcome(done);
    return done / file.recordSize == count ? uint16_t(DosOk) : shortError;
}

// What the file record holds needs the file open.
uint16_t Opened(const DosFile& file) { return file.handle < 0 ? uint16_t(DosFileNotOpen) : uint16_t(DosOk); }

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

// The host checks the descriptor and the offset, as it did when it kept the
// position itself.
uint16_t FileSeek(DosFile& file, int32_t record) {
    long position = HostSeek(file.handle, long(record) * file.recordSize, SEEK_SET);
    if (position >= 0) file.position = position;
    return HostOutcome(position);
}

uint16_t FileSize(DosFile& file, int32_t& records) {
    records = int32_t(file.size / file.recordSize);
    return Opened(file);
}

uint16_t FileReadSome(DosFile& file, void* buffer, int32_t count, int32_t& recordsRead) {
    long bytes = ReadBytes(file, static_cast<uint8_t*>(buffer), long(count) * file.recordSize);
    if (bytes < 0) return HostOutcome(bytes);
    recordsRead = int32_t(bytes / file.recordSize);
    return count < 0 ? uint16_t(DosReadPastEnd) : uint16_t(DosOk);
}

uint16_t FileRead(DosFile& file, void* buffer, int32_t count) {
    return TransferAll(file, buffer, count, false, DosReadPastEnd);
}

uint16_t FileWrite(DosFile& file, const void* buffer, int32_t count) {
    // A full disk gives a short count first and ENOSPC after it.
    return TransferAll(file, const_cast<void*>(buffer), count, true, DosDiskWriteShort);
}

uint16_t FileEof(DosFile& file, bool& atEnd) {
    atEnd = file.position >= file.size;
    return Opened(file);
}

uint16_t FileClose(DosFile& file) {
    long flushed = 0;
    if (writeBehind.handle == file.handle) {
        flushed = Flush();
        writeBehind.handle = -1;
    }
    if (readAhead.handle == file.handle) readAhead.handle = -1;
    // The room reserved past the end goes back to the disk.
    if (file.reserved > file.size) HostTruncate(file.handle, file.size);
    int result = HostClose(file.handle);
    file.handle = -1;
    if (flushed) return HostOutcome(flushed);
    // After EINTR the descriptor is gone all the same on Linux.
    return HostOutcome(result == -EINTR ? 0 : result);
}

void FileWriteOut() { WriteOut(); }

uint16_t FileErase(const Text& name) {
    HostPath target;
    uint16_t error = FindFile(name, target, O_WRONLY);
    return error ? error : HostOutcome(HostUnlink(target.host, 0));
}

uint16_t FileRename(const Text& from, const Text& to) {
    HostPath source, destination;
    uint16_t error = Resolve(from, source, AttributeDirectory, false);
    if (error) return error;
    error = Resolve(to, destination, AttributeDirectory, false);
    if (error != DosFileNotFound) return error ? error : uint16_t(DosAccessDenied);
    if (destination.full[0] != source.full[0]) return DosAccessDenied;
    if (source.readOnly) return DosWriteProtected;
    error = HostOutcome(HostRename(source.host, destination.host));
    if (!error && Executable(destination)) MakeExecutable(destination.host, source.mode);
    return error;
}
