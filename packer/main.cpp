#include <cstddef>
#include <iostream>

#include "format/package_block.h"
#include "packer/commands.h"

// The installer stubs as the build made them (stub_image.cpp).
extern const unsigned char StubX86_64Image[], StubArm64Image[], DosStubImage[];
extern const std::size_t StubX86_64ImageSize, StubArm64ImageSize, DosStubImageSize;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    InstallerStub x86_64{"linux-x86-64", {StubX86_64Image, StubX86_64Image + StubX86_64ImageSize}, ArchiveOffset, false};
    InstallerStub arm64{"linux-arm64", {StubArm64Image, StubArm64Image + StubArm64ImageSize}, ArchiveOffset, false};
    InstallerStub dos{"dos", {DosStubImage, DosStubImage + DosStubImageSize}, DosProgramSize, true};
    // The first is the default: the Linux target of the machine mox-pack is built for.
    InstallerStubs stubs = arm64.target == MOX_OWN_TARGET ? InstallerStubs{arm64, x86_64, dos}
                                                          : InstallerStubs{x86_64, arm64, dos};
    return PackerMain(args, stubs, std::cout, std::cerr);
}
