// Why an installer read back may install other than what is shown, or write
// where its user does not expect.
#pragma once
#include <string>
#include <vector>

#include "packer/commands.h"
#include "packer/entries.h"
#include "packer/packed_installer.h"

// That the program is none of the carried stubs, one line naming the file.
std::string UnknownProgram(const std::string& path, const InstallerStubs& stubs);

// The block's oddities and the entry names that build would refuse for the
// installer's target (DOS rules for a DOS program), one line each. entries
// receives the entries in their stored form.
std::vector<std::string> BlockRefusals(const PackedPackage& package, std::vector<EntryArgument>& entries);
