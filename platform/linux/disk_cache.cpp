#include "platform/linux/disk_cache.h"

#include <stdint.h>
#include <string.h>

#include "platform/linux/host.h"

namespace {

constexpr long CacheBytes = 64 << 10;
// Reserved a megabyte at a time, so that a file's room costs one call a megabyte.
constexpr long RoomBytes = 1 << 20;

// Which file a descriptor opens, so that two handles of one file share what
// is held of it: its inode number. Files of two devices that share one only
// cost a flush or a refill more.
using Identity = unsigned long;
// Bytes start to start + length of the file open as handle. Nothing else is
// set at first, so that the buffers cost no bytes of the program.
struct Held {
    int handle;
    long start, length;
    Identity file;
};
Held ahead, behind;
uint8_t aheadBytes[CacheBytes], behindBytes[CacheBytes];
// The room reserved for the file open as handle runs from start to end; held
// writes lie within it, so the writes held are all of that file.
struct Room {
    int handle;
    long start, end;
} room = {-1, 0, 0};

Identity IdentityOf(int handle) {
    struct stat info;
    info.st_ino = 0;
    HostStat(handle, &info);
    return info.st_ino;
}

// Moves count bytes at offset straight through the host.
long Move(int handle, uint8_t* bytes, long count, long offset, bool writing) {
    long done = 0;
    while (done < count) {
        long n = HostTransferAt(handle, bytes + done, count - done, offset + done, writing);
        if (n < 0) return n;
        if (n == 0) break;
        done += n;
    }
    return done;
}

// In a signal handler too: what it finds held is whole, and written twice
// when the handler came during the write, the same bytes to the same place.
long Flush() {
    long moved = Move(behind.handle, behindBytes, behind.length, behind.start, true);
    behind.length = 0;
    return moved < 0 ? moved : 0;
}

// The held writes out, then the room beyond the end of the file given back.
long Settle() {
    long error = Flush();
    struct stat info;
    if (HostStat(room.handle, &info) == 0) HostTruncate(room.handle, info.st_size);
    room.handle = -1;
    return error;
}

// Room from at on, below the file size limit. Where the host refuses it
// (a full disk, a file system without reservations, the limit reached), the
// writes go at once, and the next try is a megabyte further on.
void Reserve(int handle, long at) {
    if (handle != room.handle) Settle();
    room.handle = handle;
    unsigned long end = at + RoomBytes, limit = HostFileSizeLimit();
    if (end > limit) end = limit;
    if (long(end) > at && HostReserve(handle, at, long(end) - at) == 0) {
        room.start = at;
        room.end = long(end);
    } else {
        room.start = room.end = at + RoomBytes;
    }
}

long Read(int handle, uint8_t* bytes, long count, long offset) {
    long done = 0;
    while (done < count) {
        long at = offset + done, from = at - ahead.start;
        if (handle != ahead.handle || from < 0 || from >= ahead.length) {
            // A refill of the file being written reads what was written.
            Identity file = handle == ahead.handle ? ahead.file : IdentityOf(handle);
            if (file == behind.file)
                if (long error = Flush()) return error;
            ahead.length = 0;
            long n = Move(handle, aheadBytes, CacheBytes, at, false);
            if (n <= 0) return n < 0 ? n : done;
            ahead = {handle, at, n, file};
            continue;
        }
        long n = ahead.length - from;
        if (n > count - done) n = count - done;
        memcpy(bytes + done, aheadBytes + from, size_t(n));
        done += n;
    }
    return done;
}

long Write(int handle, uint8_t* bytes, long count, long at) {
    long end = at + count;
    if (count <= 0) return 0;
    if (handle != behind.handle || at != behind.start + behind.length || behind.length + count > CacheBytes) {
        if (long error = Flush()) return error;
        if (handle != behind.handle) behind.file = IdentityOf(handle);
        behind.handle = handle;
        behind.start = at;
    }
    // What is read ahead of this file is old now.
    if (behind.file == ahead.file) ahead.length = 0;
    if (handle != room.handle || end > room.end) Reserve(handle, at);
    if (at < room.start || end > room.end || behind.length + count > CacheBytes)
        return Move(handle, bytes, count, at, true);
    memcpy(behindBytes + behind.length, bytes, size_t(count));
    // A signal handler that flushes finds the bytes before their count.
    __atomic_signal_fence(__ATOMIC_SEQ_CST);
    behind.length += count;
    return count;
}

}  // namespace

long CachedMove(int handle, void* bytes, long count, long offset, bool writing) {
    uint8_t* at = static_cast<uint8_t*>(bytes);
    return writing ? Write(handle, at, count, offset) : Read(handle, at, count, offset);
}

// The descriptor held may be closed and its number given to another file.
long CacheFlush() {
    long error = Flush();
    behind.handle = -1;
    return error;
}

void CacheCreated(int handle) {
    if (IdentityOf(handle) == ahead.file) ahead.length = 0;
}

long CacheClose(int handle) {
    // The descriptor's number may be given to another file.
    if (handle == ahead.handle) ahead.handle = -1;
    return handle == room.handle ? Settle() : 0;
}

void FlushDiskCache() { Settle(); }
