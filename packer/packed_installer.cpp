#include "packer/packed_installer.h"

#include <algorithm>
#include <cstddef>

#include "format/package_block.h"

namespace {

int32_t GetInt32(const uint8_t* at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(at[i]) << (8 * i);
    return int32_t(bits);
}

std::string GetText(const uint8_t* at) { return std::string(reinterpret_cast<const char*>(at + 1), at[0]); }

bool ReleaseRecordAt(const uint8_t* record) {
    const uint8_t* time = record + offsetof(ReleaseInfo, time);
    const uint8_t* date = record + offsetof(ReleaseInfo, date);
    return record[offsetof(ReleaseInfo, name)] == ReleaseNameLength && record[offsetof(ReleaseInfo, nameAlign)] == 0 &&
           time[0] == 5 && time[3] == ':' && date[0] == 8 && date[3] == '-' && date[6] == '-' &&
           record[offsetof(ReleaseInfo, dateAlign)] == 0;
}

std::optional<ListedEntry> EntryAt(const uint8_t* at, int64_t running) {
    const uint8_t* name = at + offsetof(ManifestEntry, name);
    size_t capacity = sizeof(ManifestEntry::name) - 1;
    if (name[0] == 0 || name[0] > capacity) return std::nullopt;
    for (size_t i = 1; i <= capacity; ++i)
        if ((i <= name[0]) == (name[i] == 0)) return std::nullopt;
    ListedEntry entry{GetText(name), at[offsetof(ManifestEntry, kind)] == EntryDirectory,
                      GetInt32(at + offsetof(ManifestEntry, start)), GetInt32(at + offsetof(ManifestEntry, size))};
    uint8_t kind = at[offsetof(ManifestEntry, kind)];
    if (kind != EntryDirectory && kind != EntryFile) return std::nullopt;
    if (entry.directory ? entry.start != 0 || entry.size != 0 : entry.start != running || entry.size < 0)
        return std::nullopt;
    return entry;
}

std::optional<PackedPackage> PackageAt(const std::vector<uint8_t>& file, size_t offset) {
    const uint8_t* block = file.data() + offset;
    const uint8_t* record = block + offsetof(PackageBlock, release);
    if (!ReleaseRecordAt(record)) return std::nullopt;
    PackedPackage package;
    package.blockOffset = offset;
    int64_t running = 0;
    for (int i = 0; i < ManifestEntries; ++i) {
        auto entry = EntryAt(block + offsetof(PackageBlock, manifest) + i * sizeof(ManifestEntry), running);
        if (!entry) return std::nullopt;
        running += entry->size;
        package.entries.push_back(*entry);
    }
    package.archiveSize = running;
    package.picture.assign(block + offsetof(PackageBlock, ScreenImage),
                           block + offsetof(PackageBlock, ScreenImage) + sizeof(PackageBlock::ScreenImage));
    std::string name = GetText(record + offsetof(ReleaseInfo, name));
    for (char& c : name) c = char(uint8_t(c) - NameOffset);
    while (!name.empty() && name.back() == '\0') name.pop_back();
    package.release = {name, GetText(record + offsetof(ReleaseInfo, time)),
                       GetText(record + offsetof(ReleaseInfo, date))};
    return package;
}

}  // namespace

int32_t ArchiveOffsetOf(const std::vector<uint8_t>& file) {
    return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z' ? DosProgramSize : ArchiveOffset;
}

std::optional<PackedPackage> ReadPackedPackage(const std::vector<uint8_t>& file) {
    int32_t archiveOffset = ArchiveOffsetOf(file);
    size_t limit = std::min(file.size(), size_t(archiveOffset));
    std::optional<PackedPackage> found;
    for (size_t offset = 0; offset + sizeof(PackageBlock) <= limit; ++offset) {
        auto package = PackageAt(file, offset);
        if (!package) continue;
        if (found) return std::nullopt;
        found = package;
        found->archiveOffset = archiveOffset;
    }
    return found;
}
