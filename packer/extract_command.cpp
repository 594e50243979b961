#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "package/decode.h"
#include "format/package_block.h"
#include "packer/commands.h"
#include "packer/cp437_text.h"
#include "packer/entries.h"
#include "packer/host_files.h"
#include "packer/pack_error.h"
#include "packer/packed_installer.h"
#include "packer/word_encoding.h"

namespace {

constexpr size_t BlockSize = 1 << 20;

std::string Reason() { return std::strerror(errno); }

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

// DOS makes the names it creates upper case, and the machine hands them to
// the host as the UTF-8 spelling of their code page 437 glyphs.
std::string HostName(const std::string& cp437) {
    std::string upper = cp437;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c == '\\') c = '/';
    }
    return Utf8FromCp437(upper);
}

// DOS runs any file of these kinds, so the machine makes them executable.
bool IsProgramName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    return end == ".EXE" || end == ".COM" || end == ".BAT";
}

// Entries that build would refuse may name places outside the folder.
std::vector<EntryArgument> CheckedEntries(const PackedPackage& package, const std::string& path) {
    std::vector<EntryArgument> entries;
    for (const ListedEntry& listed : package.entries) entries.push_back({listed.name, listed.directory, {}});
    std::vector<std::string> refusals = RefusalsOf(entries);
    if (!refusals.empty()) throw PackError(path + ": " + refusals.front() + "; nothing extracted");
    return entries;
}

// Every folder is made new, so nothing put there meanwhile (a link) is followed.
void MakeFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0777) != 0) throw PackError("cannot make the folder " + folder + ": " + Reason());
}

// Extracting into a folder that holds nothing replaces nothing.
void CheckEmptyFolder(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) {
        if (errno == ENOENT) return MakeFolder(folder);
        if (errno == ENOTDIR) throw PackError(folder + " is not a folder");
        throw PackError(folder + ": " + Reason());
    }
    bool empty = true;
    while (const dirent* item = readdir(listing))
        if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0) empty = false;
    closedir(listing);
    if (!empty)
        throw PackError(folder + " is not empty; extract into a new or empty folder, so that nothing is replaced");
}

void WriteAll(int fd, const uint8_t* bytes, size_t count, const std::string& path) {
    for (size_t done = 0; done < count;) {
        ssize_t wrote = write(fd, bytes + done, count - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) throw PackError("cannot write " + path + ": " + (wrote < 0 ? Reason() : "disk full"));
        done += size_t(wrote);
    }
}

// Copies size bytes of the archive at offset into a new file, decoding words
// for a word-encoded entry (a last odd byte belongs to no word).
void ExtractFile(int archive, int64_t offset, int64_t size, bool encoded, const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, IsProgramName(path) ? 0777 : 0666);
    if (fd < 0) throw PackError("cannot make " + path + ": " + Reason());
    Descriptor file{fd};
    std::vector<uint8_t> block(BlockSize), decoded(BlockSize / 2);
    for (int64_t done = 0;;) {
        size_t want = size_t(std::min<int64_t>(int64_t(BlockSize), size - done));
        if (encoded) want &= ~size_t(1);  // a last odd byte belongs to no word
        if (want == 0) break;
        ssize_t got = pread(archive, block.data(), want, offset + done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw PackError("cannot read the archive: " + (got < 0 ? Reason() : "it ends early"));
        size_t count = encoded ? size_t(got) & ~size_t(1) : size_t(got);
        if (encoded) {
            for (size_t i = 0; i < count; i += 2) decoded[i / 2] = DecodeWord(uint16_t(block[i] | block[i + 1] << 8));
            WriteAll(fd, decoded.data(), count / 2, path);
        } else {
            WriteAll(fd, block.data(), count, path);
        }
        done += int64_t(count);
    }
}

}  // namespace

int ExtractCommand(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2) throw PackError("extract takes an installer file and a folder");
    const std::string& path = args[0];
    std::string folder = args[1];
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();

    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw PackError("installer " + path + ": " + Reason());
    Descriptor archive{fd};
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw PackError("installer " + path + " is not a regular file");
    // The longer of the two programs: the package block lies in the first bytes of either.
    std::vector<uint8_t> head(size_t(std::min<int64_t>(status.st_size, std::max(ArchiveOffset, DosProgramSize))));
    if (pread(fd, head.data(), head.size(), 0) != ssize_t(head.size())) throw PackError("cannot read " + path);
    auto package = ReadPackedPackage(head);
    if (!package) throw PackError(path + " is not a packed installer");
    std::vector<EntryArgument> entries = CheckedEntries(*package, path);
    int64_t archiveSize = int64_t(status.st_size) - package->archiveOffset;
    if (archiveSize < package->archiveSize)
        throw PackError(path + ": the archive holds " + std::to_string(std::max<int64_t>(archiveSize, 0)) +
                        " bytes, the entries " + std::to_string(package->archiveSize) +
                        "; the installer would end part way; nothing extracted");
    CheckEmptyFolder(folder);

    // The installer makes a directory entry from the destination and writes
    // each file entry into the folder of the last directory entry.
    std::string current = folder;
    int64_t offset = package->archiveOffset;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ListedEntry& entry = package->entries[i];
        if (entry.directory) {
            current = folder + "/" + HostName(entries[i].name);
            MakeFolder(current);
            out << HostName(entries[i].name) << "/\n";
            continue;
        }
        bool encoded = IsWordEncodedName(entries[i].name);
        std::string name = HostName(encoded ? DecodedName(entries[i].name) : entries[i].name);
        ExtractFile(fd, offset, entry.size, encoded, current + "/" + name);
        out << (current == folder ? "" : current.substr(folder.size() + 1) + "/") << name << "\n";
        offset += entry.size;
    }
    return 0;
}
