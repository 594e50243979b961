// Reading a packed installer back: which of the carried stubs its program
// is, and what the package block says where that program reads it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "packer/commands.h"
#include "packer/layout.h"

struct ListedEntry {
    std::string name;  // code page 437, as the installer takes it
    bool directory;
    int32_t start, size;
};

struct PackedPackage {
    // The carried stub whose program this is outside the block, or nullptr
    // when it is none of them and the block was found by its shape.
    const InstallerStub* stub;
    size_t blockOffset;
    std::vector<uint8_t> picture;
    Release release;  // the name restored
    std::vector<ListedEntry> entries;
    int64_t archiveSize;    // the sum of the file entries' sizes
    int32_t archiveOffset;  // where the archive starts: the real-DOS program is shorter
    bool dosNames;          // the stub's; an unknown MZ program is taken for a DOS one
    // What the block holds that build never writes, one line each; the
    // installer reads such a block all the same.
    std::vector<std::string> oddities;
};

// How many bytes of an installer file ReadPackedPackage needs: the longest
// program part of the stubs.
size_t ProgramPartSize(const InstallerStubs& stubs);

// The package of the installer whose first bytes are head (ProgramPartSize
// of them, or the whole file when it is shorter). When the program part is
// one of the stubs byte for byte outside the block, the block is read at
// that stub's place as the installer reads it. Otherwise it is found by its
// shape: a release record as build writes it and eight entries laid out back
// to back; nothing when there is no such block or more than one.
std::optional<PackedPackage> ReadPackedPackage(const std::vector<uint8_t>& head, const InstallerStubs& stubs);

// The carried targets by name, for messages: "linux, dos".
std::string TargetNames(const InstallerStubs& stubs);
