#include <cstddef>
#include <iostream>

#include "packer/commands.h"

// The installer stub as the build made it (stub_image.cpp).
extern const unsigned char StubImage[];
extern const std::size_t StubImageSize;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<uint8_t> stub(StubImage, StubImage + StubImageSize);
    return PackerMain(args, stub, std::cout, std::cerr);
}
