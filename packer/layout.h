// Lays a release out as the installer expects it: the package block filled
// in inside the stub, the stub padded to ArchiveOffset bytes, then the file
// entries' bytes back to back.
#pragma once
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
    std::vector<uint8_t> content;  // as stored in the archive
};

// The package block's bytes: picture, release record, manifest.
std::vector<uint8_t> LayOutBlock(const std::vector<uint8_t>& picture, const Release& release,
                                 const std::vector<PackageEntry>& entries);

// The installer file: the stub with the block written over its built one at
// blockOffset, zeros up to ArchiveOffset, then the archive.
std::vector<uint8_t> AssembleInstaller(const std::vector<uint8_t>& stub, size_t blockOffset,
                                       const std::vector<uint8_t>& block, const std::vector<PackageEntry>& entries);
