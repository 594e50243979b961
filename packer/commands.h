// The subcommands of mox-pack. Each takes the arguments after its own name,
// writes its report to out and its messages to err, and returns the exit code.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// An installer program that build puts in front of a package: the --target
// that names it, its bytes, which hold the package block as built
// (PackageData) exactly once, and where the archive starts behind it. list,
// extract and preview know an installer by the stub it was built from.
struct InstallerStub {
    std::string target;
    std::vector<uint8_t> image;
    int32_t archiveOffset;
    bool dosNames;  // its machine makes names as DOS does: 8.3, devices
};
// One row for each target; the first is the default.
using InstallerStubs = std::vector<InstallerStub>;

// The whole command line without the program's name.
int PackerMain(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& out,
               std::ostream& err);

int BuildCommand(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& err);
// 0 when the file's length is its target's archive offset plus the sum of the sizes, 1 when
// not, 2 when the file is no packed installer.
// Warns on err of entry names that build would refuse.
int ListCommand(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& out,
                std::ostream& err);
// Unpacks an installer's entries into a new or empty host folder as the
// installer lays them out, without running it; names what it writes on out.
int ExtractCommand(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& out,
                   std::ostream& err);
// Writes the PNG to out when --output is "-".
int PreviewCommand(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& out,
                   std::ostream& err);
