#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "package/decode.h"
#include "format/package_block.h"
#include "packer/commands.h"
#include "packer/cp437_text.h"
#include "packer/entries.h"
#include "packer/arguments.h"
#include "packer/beneath.h"
#include "packer/host_input.h"
#include "packer/installer_warnings.h"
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
// the host as the UTF-8 spelling of their code page 437 glyphs; each
// component is a host name of its own.
std::vector<std::string> HostPath(const std::string& cp437) {
    std::vector<std::string> components(1);
    for (char c : cp437) {
        if (c == '\\') {
            components.emplace_back();
            continue;
        }
        components.back() += Utf8FromCp437(std::string(1, c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c));
    }
    return components;
}

// DOS runs any file of these kinds, so the machine makes them executable.
bool IsProgramName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    return end == ".EXE" || end == ".COM" || end == ".BAT";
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
void ExtractFile(int archive, int64_t offset, int64_t size, bool encoded, int fd, const std::string& path) {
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

int ExtractCommand(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& out,
                   std::ostream& err) {
    Arguments arguments = ParseArguments(args, {}, {"any-program"});
    if (arguments.operands.size() != 2) throw PackError("extract takes an installer file and a folder");
    const std::string& path = arguments.operands[0];
    std::string folder = arguments.operands[1];
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();

    HostInput input(path, "installer");
    auto package = ReadPackedPackage(input.Read(0, ProgramPartSize(stubs)), stubs);
    if (!package) throw PackError(path + " is not a packed installer");
    if (!package->stub) {
        if (!arguments.options.count("any-program"))
            throw PackError(UnknownProgram(path, stubs) + "; --any-program extracts that block; nothing extracted");
        err << "mox-pack: warning: " << UnknownProgram(path, stubs) << "\n";
    }
    // Entries that build would refuse may name places outside the folder.
    std::vector<EntryArgument> entries;
    std::vector<std::string> refusals = BlockRefusals(*package, entries);
    if (!refusals.empty()) throw PackError(path + ": " + refusals.front() + "; nothing extracted");
    int64_t archiveSize = input.size() - package->archiveOffset;
    if (archiveSize < package->archiveSize)
        throw PackError(path + ": the archive holds " + std::to_string(std::max<int64_t>(archiveSize, 0)) +
                        " bytes, the entries " + std::to_string(package->archiveSize) +
                        "; the installer would end part way; nothing extracted");
    EmptyFolder target(folder);

    // The installer makes a directory entry from the destination and writes
    // each file entry into the folder of the last directory entry.
    std::vector<std::string> current;
    int64_t offset = package->archiveOffset;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ListedEntry& entry = package->entries[i];
        if (entry.directory) {
            current = HostPath(entries[i].name);
            target.MakeFolder(current);
            out << Joined(current) << "/\n";
            continue;
        }
        bool encoded = IsWordEncodedName(entries[i].name);
        std::vector<std::string> name = HostPath(encoded ? DecodedName(entries[i].name) : entries[i].name);
        std::vector<std::string> where = current;
        where.insert(where.end(), name.begin(), name.end());
        std::string shown = Joined(where);
        ExtractFile(input.descriptor(), offset, entry.size, encoded,
                    target.CreateFile(where, IsProgramName(where.back()) ? 0777 : 0666), folder + "/" + shown);
        out << shown << "\n";
        offset += entry.size;
    }
    return 0;
}
