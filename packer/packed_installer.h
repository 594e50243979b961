// Reading a packed installer back: where its package block stands and what
// the block says.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "packer/layout.h"

struct ListedEntry {
    std::string name;  // code page 437
    bool directory;
    int32_t start, size;
};

struct PackedPackage {
    size_t blockOffset;
    std::vector<uint8_t> picture;
    Release release;  // the name restored
    std::vector<ListedEntry> entries;
    int64_t archiveSize;    // the sum of the sizes
    int32_t archiveOffset;  // where the archive starts: the real-DOS program is shorter
};

// Where the archive of an installer file starts: behind the 23,520 bytes of
// the real-DOS program when the file is an MZ program, else ArchiveOffset.
int32_t ArchiveOffsetOf(const std::vector<uint8_t>& file);

// The package in the first archive offset bytes of file, found by its shape:
// a release record as the packaging tool writes it, and eight entries laid
// out back to back with non-empty names. Nothing when there is no such block
// or more than one.
std::optional<PackedPackage> ReadPackedPackage(const std::vector<uint8_t>& file);
