#include <cstddef>
#include <iostream>

#include "format/package_block.h"
#include "packer/commands.h"

// The installer stubs as the build made them (stub_image.cpp).
extern const unsigned char StubImage[], DosStubImage[];
extern const std::size_t StubImageSize, DosStubImageSize;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    InstallerStubs stubs{{"linux", {StubImage, StubImage + StubImageSize}, ArchiveOffset, false},
                         {"dos", {DosStubImage, DosStubImage + DosStubImageSize}, DosProgramSize, true}};
    return PackerMain(args, stubs, std::cout, std::cerr);
}
