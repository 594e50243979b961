// mox-pack list and extract of hostile installers: a valid installer of a
// carried stub with a patch laid over its block or its program, cut short
// or not. Nothing may crash, and extract may write nothing outside its
// target folder, whatever it refuses.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "format/package_block.h"
#include "packer/commands.h"
#include "packer/layout.h"
#include "packer/stub_block.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Stub(bool dos) {
    std::vector<uint8_t> stub;
    if (dos) stub = {'M', 'Z'};
    while (stub.size() < 700) stub.push_back(uint8_t(stub.size() * 7 + 3));
    const auto* block = reinterpret_cast<const uint8_t*>(&PackageData);
    stub.insert(stub.end(), block, block + sizeof PackageData);
    for (int i = 0; i < 300; ++i) stub.push_back(uint8_t(0xC3 ^ i));
    return stub;
}

const InstallerStubs& Stubs() {
    static const InstallerStubs stubs{{"linux-x86-64", Stub(false), ArchiveOffset, false},
                                      {"dos", Stub(true), DosProgramSize, true}};
    return stubs;
}

// A valid installer of the stub: three files, DOCS, four files in it.
std::vector<uint8_t> Installer(const InstallerStub& stub) {
    const char* names[] = {"README.TXT", "ORBIT.DA_", "SETUP.CFG", "DOCS", "NOTES.TXT", "LICENSE.TXT", "A.TXT",
                           "MOX-INFO.EXE"};
    std::vector<PackageEntry> entries;
    for (int i = 0; i < 8; ++i) entries.push_back({names[i], i == 3, "", i == 3 ? 0 : 16 + i});
    std::vector<uint8_t> picture(4000, 0x07);
    std::vector<uint8_t> block = LayOutBlock(picture, {"ORBIT", "10:56", "22-12-26"}, entries);
    std::vector<uint8_t> file = stub.image;
    size_t at = *FindPackageBlock(file.data(), file.size());
    std::copy(block.begin(), block.end(), file.begin() + long(at));
    file.resize(size_t(stub.archiveOffset), 0);
    for (const PackageEntry& entry : entries)
        for (int64_t i = 0; i < entry.storedSize; ++i) file.push_back(uint8_t('a' + i));
    return file;
}

}  // namespace

// Input: flags (bit 0 the DOS stub, bit 1 --any-program, bit 2 the patch
// lands in the program rather than the block, bit 3 a cut), two bytes of
// patch offset, two of cut length, then the patch.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const InstallerStub& stub = Stubs()[data[0] & 1];
    std::vector<uint8_t> file = Installer(stub);
    size_t blockAt = *FindPackageBlock(stub.image.data(), stub.image.size());
    size_t offset = size_t(data[1] | data[2] << 8);
    size_t at = data[0] & 4 ? offset % file.size() : blockAt + offset % sizeof(PackageBlock);
    for (size_t i = 5; i < size && at < file.size(); ++i, ++at) file[at] = data[i];
    if (data[0] & 8) file.resize(std::min(file.size(), size_t(data[3] | data[4] << 8) * 8));

    std::string pattern = (fs::temp_directory_path() / "pack-installer-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    fs::path folder = pattern;
    fs::create_directory(folder / "inside");
    fs::path installer = folder / "inside" / "INSTALL.EXE";
    std::ofstream(installer, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    std::ostringstream out, err;
    PackerMain({"list", installer.string()}, Stubs(), out, err);
    std::vector<std::string> args{"extract", installer.string(), (folder / "inside" / "out").string()};
    if (data[0] & 2) args.insert(args.begin() + 1, "--any-program");
    PackerMain(args, Stubs(), out, err);
    // Only the folder of the installer and its target may hold anything.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "inside") abort();
    for (const auto& entry : fs::directory_iterator(folder / "inside"))
        if (entry.path().filename() != "INSTALL.EXE" && entry.path().filename() != "out") abort();
    for (const auto& entry : fs::recursive_directory_iterator(folder / "inside"))
        if (entry.is_symlink()) abort();
    fs::remove_all(folder);
    return 0;
}
