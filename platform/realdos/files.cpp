// The file services over int 21h; positions and counts in records of the
// file's size, bytes for DOS.
#include "platform/dos/files.h"

#include "platform/realdos/interrupts.h"
#include "platform/realdos/names.h"

namespace {

DosError Name(const Text& name, uint16_t service, DosFile& file, uint8_t recordSize) {
    char zeroEnded[256];
    file.handle = -1;
    file.recordSize = recordSize;
    Registers r = {service, 0, 0, uint16_t(uintptr_t(ZeroEnded(name, zeroEnded))), 0, 0};
    DosError error = CallDos(r);
    if (!error) file.handle = r.ax;
    return error;
}

// Moves to offset bytes from the start (0), the position (1) or the end (2); the new position in at.
DosError Move(DosFile& file, uint8_t from, int32_t offset, int32_t& at) {
    if (file.handle < 0) return DosFileNotOpen;
    Registers r = {uint16_t(Int21Seek | from), uint16_t(file.handle), uint16_t(uint32_t(offset) >> 16),
                   uint16_t(offset), 0, 0};
    DosError error = CallDos(r);
    at = int32_t(uint32_t(r.dx) << 16 | r.ax);
    return error;
}

// The position and the size in bytes; the position stays.
DosError Extent(DosFile& file, int32_t& position, int32_t& size) {
    DosError error = Move(file, 1, 0, position);
    if (!error) error = Move(file, 2, 0, size);
    if (!error) error = Move(file, 0, position, position);
    return error;
}

// Reads (3Fh) or writes (40h) bytes, in pieces that DOS takes; the bytes moved in done.
DosError Transfer(DosFile& file, uint16_t service, void* buffer, int32_t bytes, int32_t& done) {
    done = 0;
    if (file.handle < 0) return DosFileNotOpen;
    char* at = (char*)buffer;
    // A write of nothing would cut the file at the position, so none is made.
    while (done < bytes) {
        // The most that one call is asked to move.
        constexpr int32_t LargestPiece = 0x8000;
        int32_t piece = bytes - done < LargestPiece ? bytes - done : LargestPiece;
        Registers r = {service, uint16_t(file.handle), uint16_t(piece), uint16_t(uintptr_t(at + done)), 0, 0};
        if (DosError error = CallDos(r)) return error;
        done += r.ax;
        if (r.ax < piece) break;
    }
    return DosOk;
}

}  // namespace

DosError FileOpen(DosFile& file, const Text& name, uint8_t recordSize) {
    return Name(name, Int21OpenForReadingAndWriting, file, recordSize);
}

DosError FileOpenForReading(DosFile& file, const Text& name, uint8_t recordSize) {
    return Name(name, Int21OpenForReading, file, recordSize);
}

DosError FileCreate(DosFile& file, const Text& name, uint8_t recordSize) {
    return Name(name, Int21Create, file, recordSize);
}

DosError FileSeek(DosFile& file, int32_t record) {
    if (record < 0) return file.handle < 0 ? DosFileNotOpen : DosAccessDenied;
    int32_t at;
    return Move(file, 0, record * file.recordSize, at);
}

DosError FileSize(DosFile& file, int32_t& records) {
    int32_t position, size;
    DosError error = Extent(file, position, size);
    if (!error) records = size / file.recordSize;
    return error;
}

DosError FileRead(DosFile& file, void* buffer, int32_t count) {
    if (count < 0) return file.handle < 0 ? DosFileNotOpen : DosReadPastEnd;
    int32_t done;
    DosError error = Transfer(file, Int21Read, buffer, count * file.recordSize, done);
    return error ? error : done < count * file.recordSize ? DosReadPastEnd : DosOk;
}

DosError FileReadSome(DosFile& file, void* buffer, int32_t count, int32_t& recordsRead) {
    int32_t done;
    DosError error = Transfer(file, Int21Read, buffer, count * file.recordSize, done);
    recordsRead = done / file.recordSize;
    return error;
}

DosError FileWrite(DosFile& file, const void* buffer, int32_t count) {
    int32_t done;
    DosError error = Transfer(file, Int21Write, const_cast<void*>(buffer), count * file.recordSize, done);
    return error ? error : done < count * file.recordSize ? DosDiskWriteShort : DosOk;
}

DosError FileEof(DosFile& file, bool& atEnd) {
    int32_t position = 0, size = 0;
    DosError error = Extent(file, position, size);
    atEnd = position >= size;
    return error;
}

DosError FileClose(DosFile& file) {
    if (file.handle < 0) return DosFileNotOpen;
    Registers r = {Int21Close, uint16_t(file.handle), 0, 0, 0, 0};
    file.handle = -1;
    return CallDos(r);
}

DosError FileErase(const Text& name) {
    char zeroEnded[256];
    Registers r = {Int21Erase, 0, 0, uint16_t(uintptr_t(ZeroEnded(name, zeroEnded))), 0, 0};
    return CallDos(r);
}

// DOS renames with the new name at ES:DI, and ES is the program's segment.
DosError FileRename(const Text& from, const Text& to) {
    char oldName[256], newName[256];
    Registers r = {Int21Rename, 0, 0, uint16_t(uintptr_t(ZeroEnded(from, oldName))), 0,
                   uint16_t(uintptr_t(ZeroEnded(to, newName)))};
    return CallDos(r);
}
