#include <cstddef>
#include <cstdint>

// The installer stubs as the build made them.
extern const unsigned char StubImage[] = {
#include "stub_bytes.inc"
};
extern const std::size_t StubImageSize = sizeof StubImage;
extern const unsigned char DosStubImage[] = {
#include "dos_stub_bytes.inc"
};
extern const std::size_t DosStubImageSize = sizeof DosStubImage;
