#include <cstdint>
#include <limits>

#include "format/package_block.h"
#include "packer/ansi_art.h"
#include "packer/arguments.h"
#include "packer/commands.h"
#include "packer/cp437_text.h"
#include "packer/entries.h"
#include "packer/host_files.h"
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

// The stub of the target that --target names, and where its archive starts.
const std::vector<uint8_t>& TargetStub(const Arguments& arguments, const InstallerStubs& stubs, int32_t& archiveOffset) {
    auto target = arguments.options.find("target");
    std::string name = target == arguments.options.end() ? stubs.ownTarget : target->second;
    archiveOffset = ArchiveOffset;
    if (name == "linux-x86-64" || name == "linux") return stubs.linuxX86_64;
    if (name == "linux-arm64") return stubs.linuxArm64;
    if (name == "dos") {
        archiveOffset = DosProgramSize;
        return stubs.dos;
    }
    throw PackError("the target \"" + name + "\" is none of linux-x86-64 (or linux), linux-arm64 and dos");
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
    int32_t archiveOffset;
    const std::vector<uint8_t>& stub = TargetStub(arguments, stubs, archiveOffset);
    Release release = CheckRelease(arguments);

    if (arguments.operands.size() != size_t(ManifestEntries))
        throw PackError("a package has exactly " + std::to_string(ManifestEntries) + " entries; " +
                        std::to_string(arguments.operands.size()) + " given");
    std::vector<EntryArgument> entries;
    for (size_t i = 0; i < arguments.operands.size(); ++i)
        entries.push_back(ParseEntry(arguments.operands[i], int(i + 1)));
    CheckEntryOrder(entries);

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
            PictureFromFile(screen->second, ReadHostFile(screen->second, "picture"), firstRow, what), err);
    } else {
        if (firstRow != 1) throw PackError("--rows picks rows of the --screen picture, and none is given");
        picture.assign(stub.begin() + long(*blockOffset), stub.begin() + long(*blockOffset + PictureSize));
    }

    if (!InstallsInformationProgram(entries))
        err << "mox-pack: warning: no DOCS directory entry followed by a MOX-INFO.EXE file entry; "
               "the installer runs DOCS\\MOX-INFO.EXE at its end\n";
    std::vector<uint8_t> block = LayOutBlock(picture, release, package);
    WriteFileReplacing(output, ModeFromUmask(0777), [&](const std::function<void(const uint8_t*, size_t)>& write) {
        WriteInstaller(write, stub, archiveOffset, *blockOffset, block, package);
    });
    return 0;
}
