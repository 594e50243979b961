/*
 * Copies the two linked-in stub images into an InstallerStubs, passes them with the arguments
 * after the program name to PackerMain, and returns its result.
 */
#include <cstddef>
#include <iostream>

#include "packer/commands.h"

// The installer stubs as the build made them (stub_image.cpp).
extern const unsigned char StubImage[], DosStubImage[];
extern const std::size_t StubImageSize, DosStubImageSize;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    InstallerStubs stubs{{StubImage, StubImage + StubImageSize}, {DosStubImage, DosStubImage + DosStubImageSize}};
    return PackerMain(args, stubs, std::cout, std::cerr);
}
