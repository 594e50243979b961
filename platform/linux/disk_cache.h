// The machine's disk cache, under its file layer as a DOS disk cache sits
// under the programs: one read-ahead and one write-behind over host
// descriptors. Writes are held only inside room reserved on the disk first
// and below the file size limit, so that a full disk or the limit fails the
// very write that fails without the cache; other writes go at once.
#pragma once

// Moves count bytes between memory and the file open as handle at offset;
// fewer only at the end of the file or when the disk is full. The bytes
// moved, or minus the host's error number.
long CachedMove(int handle, void* bytes, long count, long offset, bool writing);
// Before a file is opened: the held writes go to the disk, so that the open
// (and a program run) finds the files as written. 0 or minus the error number.
long CacheFlush();
// After a file was created as handle: the read-ahead of the same file, open
// under another handle, holds what it no longer has.
void CacheCreated(int handle);
// Before the file open as handle is closed: its held writes go to the disk
// and its room is given back. 0 or minus the error number.
long CacheClose(int handle);
// At every end of the program, a signal's too (it is safe in a handler):
// the held writes go to the disk and the room is given back.
void FlushDiskCache();
