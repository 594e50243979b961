#include "packer/packed_installer.h"

#include <algorithm>
#include <cstddef>

#include "format/package_block.h"
#include "packer/stub_block.h"

namespace {

int32_t GetInt32(const uint8_t* at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(at[i]) << (8 * i);
    return int32_t(bits);
}

// A length-prefixed text as the installer takes it: a length past the
// capacity counts as the capacity.
std::string GetText(const uint8_t* at, size_t capacity) {
    return std::string(reinterpret_cast<const char*>(at + 1), std::min<size_t>(at[0], capacity));
}

constexpr size_t NameCapacity = sizeof(ManifestEntry::name) - 1;

bool ReleaseRecordAt(const uint8_t* record) {
    const uint8_t* time = record + offsetof(ReleaseInfo, time);
    const uint8_t* date = record + offsetof(ReleaseInfo, date);
    return record[offsetof(ReleaseInfo, name)] == ReleaseNameLength && record[offsetof(ReleaseInfo, nameAlign)] == 0 &&
           time[0] == 5 && time[3] == ':' && date[0] == 8 && date[3] == '-' && date[6] == '-' &&
           record[offsetof(ReleaseInfo, dateAlign)] == 0;
}

// An entry exactly as build lays it out after the entries that hold running bytes.
bool BuiltEntryAt(const uint8_t* at, int64_t running) {
    const uint8_t* name = at + offsetof(ManifestEntry, name);
    if (name[0] == 0 || name[0] > NameCapacity) return false;
    for (size_t i = 1; i <= NameCapacity; ++i)
        if ((i <= name[0]) == (name[i] == 0)) return false;
    uint8_t kind = at[offsetof(ManifestEntry, kind)];
    int32_t start = GetInt32(at + offsetof(ManifestEntry, start)), size = GetInt32(at + offsetof(ManifestEntry, size));
    if (kind == EntryDirectory) return start == 0 && size == 0;
    return kind == EntryFile && start == running && size >= 0;
}

bool BuiltBlockAt(const uint8_t* block) {
    if (!ReleaseRecordAt(block + offsetof(PackageBlock, release))) return false;
    int64_t running = 0;
    for (int i = 0; i < ManifestEntries; ++i) {
        const uint8_t* entry = block + offsetof(PackageBlock, manifest) + i * sizeof(ManifestEntry);
        if (!BuiltEntryAt(entry, running)) return false;
        if (entry[offsetof(ManifestEntry, kind)] != EntryDirectory) running += GetInt32(entry + offsetof(ManifestEntry, size));
    }
    return true;
}

std::string EntryLabel(int number, const std::string& what) {
    return "entry " + std::to_string(number) + " " + what;
}

// The block at offset as the installer reads it: a directory for kind 0 and
// a file for any other, each file's bytes right after those of the files
// before it, whatever start says.
PackedPackage PackageAt(const std::vector<uint8_t>& head, size_t offset) {
    const uint8_t* block = head.data() + offset;
    const uint8_t* record = block + offsetof(PackageBlock, release);
    PackedPackage package{};
    package.blockOffset = offset;
    if (!ReleaseRecordAt(record)) package.oddities.push_back("the release record is not laid out as build writes it");
    int64_t running = 0;
    for (int i = 0; i < ManifestEntries; ++i) {
        const uint8_t* at = block + offsetof(PackageBlock, manifest) + i * sizeof(ManifestEntry);
        uint8_t kind = at[offsetof(ManifestEntry, kind)];
        ListedEntry entry{GetText(at + offsetof(ManifestEntry, name), NameCapacity), kind == EntryDirectory,
                          GetInt32(at + offsetof(ManifestEntry, start)), GetInt32(at + offsetof(ManifestEntry, size))};
        std::string number = std::to_string(i + 1);
        if (!BuiltEntryAt(at, running)) {
            if (kind != EntryDirectory && kind != EntryFile)
                package.oddities.push_back(EntryLabel(i + 1, "is of kind " + std::to_string(kind) +
                                                                 ", which the installer takes as a file"));
            else if (!entry.directory && entry.size < 0)
                package.oddities.push_back(EntryLabel(i + 1, "has the size " + std::to_string(entry.size)));
            else if (!entry.directory && entry.start != running)
                package.oddities.push_back(EntryLabel(i + 1, "says its bytes start at " + std::to_string(entry.start) +
                                                                 "; the installer takes them from " +
                                                                 std::to_string(running)));
            else
                package.oddities.push_back(EntryLabel(i + 1, "is not laid out as build writes it"));
        }
        if (!entry.directory) running += entry.size;
        package.entries.push_back(entry);
    }
    package.archiveSize = running;
    package.picture.assign(block + offsetof(PackageBlock, ScreenImage),
                           block + offsetof(PackageBlock, ScreenImage) + sizeof(PackageBlock::ScreenImage));
    std::string name = GetText(record + offsetof(ReleaseInfo, name), ReleaseNameLength);
    for (char& c : name) c = char(uint8_t(c) - NameOffset);
    while (!name.empty() && name.back() == '\0') name.pop_back();
    package.release = {name, GetText(record + offsetof(ReleaseInfo, time), 5),
                       GetText(record + offsetof(ReleaseInfo, date), 8)};
    return package;
}

// Whether head's program part is the stub's bytes outside the block, and
// zeros from the stub's end up to its archive.
bool IsProgramOf(const std::vector<uint8_t>& head, const InstallerStub& stub, size_t blockOffset) {
    const std::vector<uint8_t>& image = stub.image;
    size_t blockEnd = blockOffset + sizeof(PackageBlock);
    if (head.size() < size_t(stub.archiveOffset) || image.size() > size_t(stub.archiveOffset)) return false;
    return std::equal(image.begin(), image.begin() + long(blockOffset), head.begin()) &&
           std::equal(image.begin() + long(blockEnd), image.end(), head.begin() + long(blockEnd)) &&
           std::all_of(head.begin() + long(image.size()), head.begin() + stub.archiveOffset,
                       [](uint8_t b) { return b == 0; });
}

bool IsMzProgram(const std::vector<uint8_t>& head) { return head.size() >= 2 && head[0] == 'M' && head[1] == 'Z'; }

}  // namespace

size_t ProgramPartSize(const InstallerStubs& stubs) {
    size_t size = size_t(std::max(ArchiveOffset, DosProgramSize));
    for (const InstallerStub& stub : stubs) size = std::max(size, size_t(stub.archiveOffset));
    return size;
}

std::optional<PackedPackage> ReadPackedPackage(const std::vector<uint8_t>& head, const InstallerStubs& stubs) {
    for (const InstallerStub& stub : stubs) {
        auto blockOffset = FindPackageBlock(stub.image.data(), stub.image.size());
        if (!blockOffset || !IsProgramOf(head, stub, *blockOffset)) continue;
        // The stub as the build leaves it installs nothing: it is no packed installer.
        const auto* built = reinterpret_cast<const uint8_t*>(&PackageData);
        if (std::equal(built, built + sizeof PackageData, head.begin() + long(*blockOffset))) return std::nullopt;
        PackedPackage package = PackageAt(head, *blockOffset);
        package.stub = &stub;
        package.archiveOffset = stub.archiveOffset;
        package.dosNames = stub.dosNames;
        return package;
    }
    // An unknown program's archive is taken to start behind the real-DOS
    // program when it is an MZ program, else behind the Linux one.
    int32_t archiveOffset = IsMzProgram(head) ? DosProgramSize : ArchiveOffset;
    size_t limit = std::min(head.size(), size_t(archiveOffset));
    std::optional<PackedPackage> found;
    for (size_t offset = 0; offset + sizeof(PackageBlock) <= limit; ++offset) {
        if (!BuiltBlockAt(head.data() + offset)) continue;
        if (found) return std::nullopt;
        found = PackageAt(head, offset);
        found->stub = nullptr;
        found->archiveOffset = archiveOffset;
        found->dosNames = IsMzProgram(head);
    }
    return found;
}

std::string TargetNames(const InstallerStubs& stubs) {
    std::string names;
    for (const InstallerStub& stub : stubs) names += (names.empty() ? "" : ", ") + stub.target;
    return names;
}
