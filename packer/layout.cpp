#include "packer/layout.h"

#include <cstddef>
#include <cstring>

#include "format/package_block.h"
#include "packer/host_files.h"
#include "packer/pack_error.h"
#include "packer/word_encoding.h"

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
        int32_t size = entry.directory ? 0 : int32_t(entry.storedSize);
        PutInt32(at + offsetof(ManifestEntry, start), entry.directory ? 0 : running);
        PutInt32(at + offsetof(ManifestEntry, size), size);
        at[offsetof(ManifestEntry, kind)] = entry.directory ? EntryDirectory : EntryFile;
        running += size;
    }
    return block;
}

void WriteInstaller(const std::function<void(const uint8_t*, size_t)>& write, const std::vector<uint8_t>& stub,
                    int32_t archiveOffset, size_t blockOffset, const std::vector<uint8_t>& block,
                    const std::vector<PackageEntry>& entries) {
    std::vector<uint8_t> program(stub);
    program.resize(size_t(archiveOffset), 0);
    std::memcpy(program.data() + blockOffset, block.data(), block.size());
    write(program.data(), program.size());
    std::vector<uint8_t> words;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PackageEntry& entry = entries[i];
        if (entry.directory) continue;
        bool encoded = IsWordEncodedName(entry.name);
        int64_t read = ReadHostFileInBlocks(entry.source, "source of entry " + std::to_string(i + 1),
                                            [&](const uint8_t* bytes, size_t count, int64_t position) {
                                                if (!encoded) return write(bytes, count);
                                                words = EncodeWords(bytes, count, position);
                                                write(words.data(), words.size());
                                            });
        if ((encoded ? 2 * read : read) != entry.storedSize)
            throw PackError("source of entry " + std::to_string(i + 1) + " " + entry.source +
                            " changed its size while it was packed");
    }
}
