// Lays a release out as the installer expects it: the package block filled
// in inside the stub, the stub padded to ArchiveOffset bytes, then the file
// entries' bytes back to back.
#pragma once
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

struct Release {
    std::string name;  // code page 437, at most 10 characters
    std::string time;  // HH:MM
    std::string date;  // DD-MM-YY
};

struct PackageEntry {
    std::string name;  // code page 437, as stored
    bool directory;
    std::string source;  // host file of a file entry
    int64_t storedSize;  // its size in the archive: twice the source's when word-encoded
};

// The package block's bytes: picture, release record, manifest.
std::vector<uint8_t> LayOutBlock(const std::vector<uint8_t>& picture, const Release& release,
                                 const std::vector<PackageEntry>& entries);

// Writes the installer file through write: the stub with the block written
// over its built one at blockOffset, zeros up to archiveOffset, then the file
// entries' contents, read from their sources a large block at a time (and
// word-encoded where the name asks for it), so that a package of any size
// passes through a fixed amount of memory.
void WriteInstaller(const std::function<void(const uint8_t*, size_t)>& write, const std::vector<uint8_t>& stub,
                    int32_t archiveOffset, size_t blockOffset, const std::vector<uint8_t>& block,
                    const std::vector<PackageEntry>& entries);
