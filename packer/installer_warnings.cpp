#include "packer/installer_warnings.h"

std::string UnknownProgram(const std::string& path, const InstallerStubs& stubs) {
    return path + ": its program is none of the installer stubs this mox-pack carries (" + TargetNames(stubs) +
           "); the block shown was found by its shape, and that program may read another";
}

std::vector<std::string> BlockRefusals(const PackedPackage& package, std::vector<EntryArgument>& entries) {
    std::vector<std::string> refusals;
    for (const std::string& oddity : package.oddities) refusals.push_back(oddity + "; build would not write it");
    entries.clear();
    for (const ListedEntry& listed : package.entries) entries.push_back({listed.name, listed.directory, {}});
    for (const std::string& refusal : RefusalsOf(entries, package.dosNames)) refusals.push_back(refusal + "; build would refuse it");
    return refusals;
}
