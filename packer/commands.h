// The subcommands of mox-pack. Each takes the arguments after its own name,
// writes its report to out and its messages to err, and returns the exit code.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// The installer programs that build puts in front of a package, one for each
// target: byte images that hold the package block as built (PackageData)
// exactly once.
struct InstallerStubs {
    std::vector<uint8_t> linuxX86_64;  // the Linux program for x86-64, --target linux-x86-64 or linux
    std::vector<uint8_t> linuxArm64;   // the Linux program for arm64, --target linux-arm64
    std::vector<uint8_t> dos;          // the real-DOS MZ program, --target dos
    std::string ownTarget;             // the default: the Linux target of the machine mox-pack is built for
};

// The whole command line without the program's name.
int PackerMain(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& out,
               std::ostream& err);

int BuildCommand(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& err);
// 0 when the file's length is its target's archive offset plus the sum of the sizes, 1 when
// not, 2 when the file is no packed installer.
// Warns on err of entry names that build would refuse.
int ListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// Unpacks an installer's entries into a new or empty host folder as the
// installer lays them out, without running it; names what it writes on out.
int ExtractCommand(const std::vector<std::string>& args, std::ostream& out);
int PreviewCommand(const std::vector<std::string>& args, std::ostream& err);
