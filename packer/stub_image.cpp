#include <cstddef>
#include <cstdint>

// The installer stub as the build made it.
extern const unsigned char StubImage[] = {
#include "stub_bytes.inc"
};
extern const std::size_t StubImageSize = sizeof StubImage;
