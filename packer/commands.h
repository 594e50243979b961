// The subcommands of mox-pack. Each takes the arguments after its own name,
// writes its report to out and its messages to err, and returns the exit code.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// The whole command line without the program's name. stub is the installer
// program that build puts in front of every package: a byte image that holds
// the package block as built (PackageData) exactly once.
int PackerMain(const std::vector<std::string>& args, const std::vector<uint8_t>& stub, std::ostream& out,
               std::ostream& err);

int BuildCommand(const std::vector<std::string>& args, const std::vector<uint8_t>& stub, std::ostream& err);
// 0 when the file's length is ArchiveOffset plus the sum of the sizes, 1 when
// not, 2 when the file is no packed installer.
// Warns on err of entry names that build would refuse.
int ListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// Unpacks an installer's entries into a new or empty host folder as the
// installer lays them out, without running it; names what it writes on out.
int ExtractCommand(const std::vector<std::string>& args, std::ostream& out);
int PreviewCommand(const std::vector<std::string>& args, std::ostream& err);
