#include <cstdio>

#include "format/package_block.h"
#include "packer/commands.h"
#include "packer/cp437_text.h"
#include "packer/entries.h"
#include "packer/host_input.h"
#include "packer/installer_warnings.h"
#include "packer/pack_error.h"
#include "packer/packed_installer.h"
#include "packer/word_encoding.h"

namespace {

constexpr int ExitLengthMismatch = 1;

std::string EntryLine(int number, const ListedEntry& entry) {
    char line[64];
    std::snprintf(line, sizeof line, "%3d  %-9s %10d %10d  ", number, entry.directory ? "directory" : "file",
                  int(entry.start), int(entry.size));
    std::string text = line + ShownText(entry.name);
    if (!entry.directory && IsWordEncodedName(entry.name))
        text += "  (word-encoded, installed as " + ShownText(DecodedName(entry.name)) + ")";
    return text + "\n";
}

}  // namespace

int ListCommand(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& out,
                std::ostream& err) {
    if (args.size() != 1) throw PackError("list takes one installer file");
    const std::string& path = args[0];
    HostInput file(path, "installer");
    auto package = ReadPackedPackage(file.Read(0, ProgramPartSize(stubs)), stubs);
    if (!package) throw PackError(path + " is not a packed installer");

    out << "release  " << ShownText(package->release.name) << "\n"
        << "date     " << ShownText(package->release.date) << "\n"
        << "time     " << ShownText(package->release.time) << "\n"
        << "program  " << (package->stub ? package->stub->target : "unknown") << "\n"
        << "  #  kind           start       size  name\n";
    for (size_t i = 0; i < package->entries.size(); ++i) out << EntryLine(int(i + 1), package->entries[i]);
    if (!package->stub) err << "mox-pack: warning: " << UnknownProgram(path, stubs) << "\n";
    std::vector<EntryArgument> entries;
    for (const std::string& refusal : BlockRefusals(*package, entries)) err << "mox-pack: warning: " << refusal << "\n";
    int64_t expected = package->archiveOffset + package->archiveSize;
    bool matches = file.size() == expected;
    out << "length   " << file.size() << " bytes; " << package->archiveOffset << " + " << package->archiveSize << " = "
        << expected << (matches ? ": matches\n" : ": does not match\n");
    return matches ? 0 : ExitLengthMismatch;
}
