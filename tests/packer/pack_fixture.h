// What the packaging tool's tests share: a scratch folder, a stand-in for the
// installer stub, and a way to run the tool's command line in the test.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format/package_block.h"
#include "packer/commands.h"
#include "support/files.h"
#include "support/print.h"
#include "support/temp_folder.h"

namespace packtest {

namespace fs = std::filesystem;

// A stub of the kind the build makes: program bytes around the package block
// as built. Its block stands at StubBlockOffset.
constexpr size_t StubBlockOffset = 1234;

inline std::vector<uint8_t> SyntheticStub() {
    std::vector<uint8_t> stub;
    for (size_t i = 0; i < StubBlockOffset; ++i) stub.push_back(uint8_t(i * 7 + 3));
    const auto* block = reinterpret_cast<const uint8_t*>(&PackageData);
    stub.insert(stub.end(), block, block + sizeof PackageData);
    for (int i = 0; i < 321; ++i) stub.push_back(uint8_t(0xC3 ^ i));
    return stub;
}

// The arm64 Linux stub of the same kind, its block elsewhere.
constexpr size_t Arm64StubBlockOffset = 2002;

inline std::vector<uint8_t> SyntheticArm64Stub() {
    std::vector<uint8_t> stub;
    for (size_t i = 0; i < Arm64StubBlockOffset; ++i) stub.push_back(uint8_t(i * 11 + 1));
    const auto* block = reinterpret_cast<const uint8_t*>(&PackageData);
    stub.insert(stub.end(), block, block + sizeof PackageData);
    for (int i = 0; i < 77; ++i) stub.push_back(uint8_t(0xD6 ^ i));
    return stub;
}

// A real-DOS stub of the same kind: an MZ header, program bytes, the block.
constexpr size_t DosStubBlockOffset = 600;

inline std::vector<uint8_t> SyntheticDosStub() {
    std::vector<uint8_t> stub{'M', 'Z', 0xE0, 0x01, 0x2E, 0x00};
    while (stub.size() < DosStubBlockOffset) stub.push_back(uint8_t(stub.size() * 13 + 5));
    const auto* block = reinterpret_cast<const uint8_t*>(&PackageData);
    stub.insert(stub.end(), block, block + sizeof PackageData);
    for (int i = 0; i < 99; ++i) stub.push_back(uint8_t(0x5A ^ i));
    return stub;
}

struct PackRun {
    int code;
    std::string out, err;
};

// The carried stubs of the tests: the synthetic ones, or stub for the x86-64
// Linux target, the first row, the default, ownTarget's: the Linux target of
// the machine that mox-pack was built for.
inline InstallerStubs TestStubs(const std::vector<uint8_t>& stub = SyntheticStub(),
                                const std::string& ownTarget = "linux-x86-64") {
    InstallerStub x86_64{"linux-x86-64", stub, ArchiveOffset, false};
    InstallerStub arm64{"linux-arm64", SyntheticArm64Stub(), ArchiveOffset, false};
    InstallerStub dos{"dos", SyntheticDosStub(), DosProgramSize, true};
    return ownTarget == arm64.target ? InstallerStubs{arm64, x86_64, dos} : InstallerStubs{x86_64, arm64, dos};
}

inline PackRun Pack(const std::vector<std::string>& args, const std::vector<uint8_t>& stub = SyntheticStub(),
                    const std::string& ownTarget = "linux-x86-64") {
    std::ostringstream out, err;
    int code = PackerMain(args, TestStubs(stub, ownTarget), out, err);
    return {code, out.str(), err.str()};
}

inline std::vector<uint8_t> Pattern(size_t size, unsigned seed) {
    std::string bytes = PatternBytes(size, seed);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24);
}

// Width and height from a PNG's IHDR chunk; 0, 0 for what is no PNG.
inline std::pair<uint32_t, uint32_t> PngSize(const std::vector<uint8_t>& png) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 24 || std::memcmp(png.data(), signature, 8) != 0 || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return {0, 0};
    auto big = [&](size_t at) {
        return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
    };
    return {big(16), big(20)};
}

// A fresh folder for each test, removed afterwards.
class ScratchTest : public ::testing::Test {
public:
    TempFolder scratch{"pack-test"};
    fs::path dir = scratch.path;
    std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
        WriteBytes(dir / name, bytes);
        return (dir / name).string();
    }
    std::vector<std::string> FolderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The build command line with the given entries, writing OUT.EXE.
    std::vector<std::string> BuildArgs(const std::vector<std::string>& entries) const {
        std::vector<std::string> args{"build",    "--output", (dir / "OUT.EXE").string(),
                                      "--name",   "ORBIT",    "--date",
                                      "22-12-26", "--time",   "10:56"};
        args.insert(args.end(), entries.begin(), entries.end());
        return args;
    }
    // Eight valid entries: three files, DOCS, four files ending in MOX-INFO.EXE.
    std::vector<std::string> ValidEntries() {
        return {"README.TXT=" + File("readme", Pattern(10, 1)), "ORBIT.DAT=" + File("orbit", Pattern(20, 2)),
                "SETUP.CFG=" + File("setup", Pattern(30, 3)),   "DOCS/",
                "NOTES.TXT=" + File("notes", Pattern(4, 4)),    "LICENSE.TXT=" + File("license", Pattern(5, 5)),
                "CHANGES.TXT=" + File("changes", {}),           "MOX-INFO.EXE=" + File("info", Pattern(6, 6))};
    }
};

}  // namespace packtest
