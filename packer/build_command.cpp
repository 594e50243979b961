#include <cstdint>
#include <limits>

#include "format/package_block.h"
#include "packer/ansi_art.h"
#include "packer/arguments.h"
#include "packer/commands.h"
#include "packer/cp437_text.h"
#include "packer/dos_names.h"
#include "packer/entries.h"
#include "packer/host_files.h"
#include "packer/host_input.h"
#include "packer/layout.h"
#include "packer/pack_error.h"
#include "packer/picture.h"
#include "packer/release_fields.h"
#include "packer/stub_block.h"
#include "packer/word_encoding.h"

namespace {

constexpr int64_t LargestInstaller = std::numeric_limits<int32_t>::max();

std::string Required(const Arguments& arguments, const std::string& option) {
    auto found = arguments.options.find(option);
    if (found == arguments.options.end()) throw PackError("option --" + option + " is missing");
    return found->second;
}

Release CheckRelease(const Arguments& arguments) {
    Release release;
    release.name = CheckReleaseName(Required(arguments, "name"));
    release.date = Required(arguments, "date");
    CheckReleaseDate(release.date);
    release.time = Required(arguments, "time");
    CheckReleaseTime(release.time);
    return release;
}

// The stub of the target that --target names; the first is the default.
const InstallerStub& TargetStub(const Arguments& arguments, const InstallerStubs& stubs) {
    auto target = arguments.options.find("target");
    if (target == arguments.options.end()) return stubs.front();
    // linux is the name the x86-64 target had before there were two.
    std::string name = target->second == "linux" ? "linux-x86-64" : target->second;
    for (const InstallerStub& stub : stubs)
        if (stub.target == name) return stub;
    std::string names;
    for (size_t i = 0; i < stubs.size(); ++i)
        names += (i == 0 ? "neither " : i + 1 == stubs.size() ? " nor " : ", ") + stubs[i].target;
    throw PackError("the target \"" + target->second + "\" is " + names);
}

// DOS runs MOX-INFO.EXE as an MZ program or else as COM machine code, so a
// script or an ELF program would hang the machine at the installer's end.
void CheckDosInformationProgram(const std::vector<EntryArgument>& entries) {
    size_t i = InformationProgramEntry(entries);
    if (i == entries.size()) return;
    std::string what = "source of entry " + std::to_string(i + 1);
    std::string problem = NoDosProgram(HostInput(entries[i].source, what).Read(0, 4));
    if (!problem.empty())
        throw PackError("entry " + std::to_string(i + 1) + " \"" + ShownText(entries[i].name) + "\": " +
                        entries[i].source + " is " + problem + ", no DOS program; DOS would run it as machine code");
}

void CheckInstallerSize(int32_t archiveOffset, int64_t archiveSize) {
    int64_t total = archiveOffset + archiveSize;
    if (total > LargestInstaller)
        throw PackError("the installer would be " + std::to_string(total) +
                        " bytes; its sizes must fit 32-bit signed numbers (at most " +
                        std::to_string(LargestInstaller) + ")");
}

int64_t StoredSize(const EntryArgument& entry, int64_t sourceSize) {
    return IsWordEncodedName(entry.name) ? 2 * sourceSize : sourceSize;
}

}  // namespace

int BuildCommand(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& err) {
    Arguments arguments = ParseArguments(args, {"output", "name", "date", "time", "screen", "rows", "target"});
    std::string output = Required(arguments, "output");
    const InstallerStub& target = TargetStub(arguments, stubs);
    const std::vector<uint8_t>& stub = target.image;
    int32_t archiveOffset = target.archiveOffset;
    Release release = CheckRelease(arguments);

    if (arguments.operands.size() != size_t(ManifestEntries))
        throw PackError("a package has exactly " + std::to_string(ManifestEntries) + " entries; " +
                        std::to_string(arguments.operands.size()) + " given");
    std::vector<EntryArgument> entries;
    for (size_t i = 0; i < arguments.operands.size(); ++i)
        entries.push_back(ParseEntry(arguments.operands[i], int(i + 1)));
    CheckEntryOrder(entries);
    if (target.dosNames) {
        std::vector<std::string> refusals = DosNameRefusals(entries);
        if (!refusals.empty()) throw PackError(refusals.front());
        CheckDosInformationProgram(entries);
    }

    // Sizes first, so that an oversized package is refused before anything
    // is read.
    std::vector<PackageEntry> package;
    int64_t archiveSize = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        PackageEntry entry{entries[i].name, entries[i].directory, entries[i].source, 0};
        if (!entry.directory)
            entry.storedSize =
                StoredSize(entries[i], RegularFileSize(entries[i].source, "source of entry " + std::to_string(i + 1)));
        archiveSize += entry.storedSize;
        package.push_back(std::move(entry));
    }
    CheckInstallerSize(archiveOffset, archiveSize);

    auto blockOffset = FindPackageBlock(stub.data(), stub.size());
    if (!blockOffset) throw PackError("the installer stub holds no package block as built");
    if (stub.size() > size_t(archiveOffset))
        throw PackError("the installer stub is " + std::to_string(stub.size()) + " bytes, more than " +
                        std::to_string(archiveOffset));

    std::vector<NamedInput> inputs;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].directory) inputs.push_back({entries[i].source, "source of entry " + std::to_string(i + 1)});
    auto screen = arguments.options.find("screen");
    if (screen != arguments.options.end()) inputs.push_back({screen->second, "picture"});
    CheckOutput(output, inputs);

    std::vector<uint8_t> picture;
    int firstRow = NumberOption(arguments, "rows", 1, MaxArtRows);
    if (screen != arguments.options.end()) {
        std::string what = "picture " + screen->second;
        picture = InstallerPicture(
            PictureFromFile(screen->second, HostInput(screen->second, "picture").ReadAll(LargestPictureFile), firstRow,
                            what), err);
    } else {
        if (firstRow != 1) throw PackError("--rows picks rows of the --screen picture, and none is given");
        picture.assign(stub.begin() + long(*blockOffset), stub.begin() + long(*blockOffset + PictureSize));
    }

    if (InformationProgramEntry(entries) == entries.size())
        err << "mox-pack: warning: no DOCS directory entry followed by a MOX-INFO.EXE file entry; "
               "the installer runs DOCS\\MOX-INFO.EXE at its end\n";
    std::vector<uint8_t> block = LayOutBlock(picture, release, package);
    WriteFileReplacing(output, ModeFromUmask(0777), [&](const std::function<void(const uint8_t*, size_t)>& write) {
        WriteInstaller(write, stub, archiveOffset, *blockOffset, block, package);
    });
    return 0;
}
