#include <cstddef>
#include <iostream>

#include "packer/commands.h"

// The installer stubs as the build made them (stub_image.cpp).
extern const unsigned char StubX86_64Image[], StubArm64Image[], DosStubImage[];
extern const std::size_t StubX86_64ImageSize, StubArm64ImageSize, DosStubImageSize;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    InstallerStubs stubs{{StubX86_64Image, StubX86_64Image + StubX86_64ImageSize},
                         {StubArm64Image, StubArm64Image + StubArm64ImageSize},
                         {DosStubImage, DosStubImage + DosStubImageSize},
                         MOX_OWN_TARGET};
    return PackerMain(args, stubs, std::cout, std::cerr);
}
