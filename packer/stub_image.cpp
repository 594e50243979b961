#include <cstddef>
#include <cstdint>

// The installer stubs as the build made them.
extern const unsigned char StubX86_64Image[] = {
#include "stub_x86_64_bytes.inc"
};
extern const std::size_t StubX86_64ImageSize = sizeof StubX86_64Image;
extern const unsigned char StubArm64Image[] = {
#include "stub_aarch64_bytes.inc"
};
extern const std::size_t StubArm64ImageSize = sizeof StubArm64Image;
extern const unsigned char DosStubImage[] = {
#include "dos_stub_bytes.inc"
};
extern const std::size_t DosStubImageSize = sizeof DosStubImage;
