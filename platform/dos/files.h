// DOS file services. A file is opened with a record size of 1 or 2 bytes, and
// positions, sizes and counts are in records. Every call returns the DOS
// error number, DosOk for success; a call on a closed file is DosFileNotOpen.
#pragma once
#include <stdint.h>

#include "platform/dos/errors.h"
#include "platform/text.h"

// An open file: its handle and record size. The Linux machine also keeps the
// position and the size here, so that they ask the host nothing; on real DOS
// they stay DOS's own, and the two fields are unused.
struct DosFile {
    int handle;  // -1 while closed
    uint8_t recordSize;
    int64_t position;  // in bytes
    int64_t size;      // in bytes, as this file's writes have made it
};

// Opens an existing file for reading and writing, at position 0.
DosError FileOpen(DosFile& file, const Text& name, uint8_t recordSize);
// Opens an existing file for reading only, at position 0.
DosError FileOpenForReading(DosFile& file, const Text& name, uint8_t recordSize);
// Creates a file, or empties an existing one, open for reading and writing.
DosError FileCreate(DosFile& file, const Text& name, uint8_t recordSize);
// Moves to a record from the start; a negative one is DosAccessDenied.
DosError FileSeek(DosFile& file, int32_t record);
// The size in whole records.
DosError FileSize(DosFile& file, int32_t& records);
// Reads exactly count records; fewer (or a negative count) is DosReadPastEnd.
DosError FileRead(DosFile& file, void* buffer, int32_t count);
// Reads up to count records and tells how many whole ones arrived. The
// position moves on by every byte read, a last part record included, so that
// the end-of-file test becomes true at the end of an odd-sized file.
DosError FileReadSome(DosFile& file, void* buffer, int32_t count, int32_t& recordsRead);
// Writes exactly count records; fewer, as on a full disk, is DosDiskWriteShort.
DosError FileWrite(DosFile& file, const void* buffer, int32_t count);
// True when the position has reached the file's size; the position stays.
DosError FileEof(DosFile& file, bool& atEnd);
DosError FileClose(DosFile& file);
DosError FileErase(const Text& name);
// Fails with DosAccessDenied when a file of the new name exists.
DosError FileRename(const Text& from, const Text& to);
