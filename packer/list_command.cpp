#include <cstdio>

#include "format/package_block.h"
#include "packer/commands.h"
#include "packer/cp437_text.h"
#include "packer/entries.h"
#include "packer/host_files.h"
#include "packer/pack_error.h"
#include "packer/packed_installer.h"
#include "packer/word_encoding.h"

namespace {

constexpr int ExitLengthMismatch = 1;

std::string EntryLine(int number, const ListedEntry& entry) {
    char line[64];
    std::snprintf(line, sizeof line, "%3d  %-9s %10d %10d  ", number, entry.directory ? "directory" : "file",
                  int(entry.start), int(entry.size));
    std::string text = line + Utf8FromCp437(entry.name);
    if (!entry.directory && IsWordEncodedName(entry.name))
        text += "  (word-encoded, installed as " + Utf8FromCp437(DecodedName(entry.name)) + ")";
    return text + "\n";
}

// An installer that another tool made may hold names that build refuses;
// such an installer may write where its user does not expect.
void WarnOfRefusedNames(const PackedPackage& package, std::ostream& err) {
    std::vector<EntryArgument> entries;
    for (const ListedEntry& listed : package.entries) entries.push_back({listed.name, listed.directory, {}});
    for (const std::string& refusal : RefusalsOf(entries))
        err << "mox-pack: warning: " << refusal << "; build would refuse it\n";
}

}  // namespace

int ListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) throw PackError("list takes one installer file");
    const std::string& path = args[0];
    std::vector<uint8_t> file = ReadHostFile(path, "installer");
    auto package = ReadPackedPackage(file);
    if (!package) throw PackError(path + " is not a packed installer");

    out << "release  " << Utf8FromCp437(package->release.name) << "\n"
        << "date     " << package->release.date << "\n"
        << "time     " << package->release.time << "\n"
        << "  #  kind           start       size  name\n";
    for (size_t i = 0; i < package->entries.size(); ++i) out << EntryLine(int(i + 1), package->entries[i]);
    WarnOfRefusedNames(*package, err);
    int64_t expected = package->archiveOffset + package->archiveSize;
    bool matches = int64_t(file.size()) == expected;
    out << "length   " << file.size() << " bytes; " << package->archiveOffset << " + " << package->archiveSize << " = "
        << expected << (matches ? ": matches\n" : ": does not match\n");
    return matches ? 0 : ExitLengthMismatch;
}
