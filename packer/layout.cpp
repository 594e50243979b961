#include "packer/layout.h"

#include <cstddef>
#include <cstring>

#include "package/package_block.h"

namespace {

void PutInt32(uint8_t* at, int32_t value) {
    uint32_t bits = uint32_t(value);
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(bits >> (8 * i));
}

// A length byte, then the characters; the rest of the field stays zero.
void PutText(uint8_t* at, const std::string& text) {
    at[0] = uint8_t(text.size());
    std::memcpy(at + 1, text.data(), text.size());
}

}  // namespace

std::vector<uint8_t> LayOutBlock(const std::vector<uint8_t>& picture, const Release& release,
                                 const std::vector<PackageEntry>& entries) {
    std::vector<uint8_t> block(sizeof(PackageBlock), 0);
    std::memcpy(block.data() + offsetof(PackageBlock, ScreenImage), picture.data(), sizeof(PackageBlock::ScreenImage));

    uint8_t* record = block.data() + offsetof(PackageBlock, release);
    std::string name = release.name;
    name.resize(ReleaseNameLength, '\0');
    for (char& c : name) c = char(uint8_t(c) + NameOffset);
    PutText(record + offsetof(ReleaseInfo, name), name);
    PutText(record + offsetof(ReleaseInfo, time), release.time);
    PutText(record + offsetof(ReleaseInfo, date), release.date);

    int32_t running = 0;
    for (size_t i = 0; i < entries.size() && i < ManifestEntries; ++i) {
        const PackageEntry& entry = entries[i];
        uint8_t* at = block.data() + offsetof(PackageBlock, manifest) + i * sizeof(ManifestEntry);
        PutText(at + offsetof(ManifestEntry, name), entry.name);
        int32_t size = entry.directory ? 0 : int32_t(entry.content.size());
        PutInt32(at + offsetof(ManifestEntry, start), entry.directory ? 0 : running);
        PutInt32(at + offsetof(ManifestEntry, size), size);
        at[offsetof(ManifestEntry, kind)] = entry.directory ? EntryDirectory : EntryFile;
        running += size;
    }
    return block;
}

std::vector<uint8_t> AssembleInstaller(const std::vector<uint8_t>& stub, size_t blockOffset,
                                       const std::vector<uint8_t>& block, const std::vector<PackageEntry>& entries) {
    std::vector<uint8_t> installer(stub);
    installer.resize(ArchiveOffset, 0);
    std::memcpy(installer.data() + blockOffset, block.data(), block.size());
    for (const PackageEntry& entry : entries)
        if (!entry.directory) installer.insert(installer.end(), entry.content.begin(), entry.content.end());
    return installer;
}
