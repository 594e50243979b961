// The stub's decoder on any bytes: it never reads or writes past the ends it
// is given, refuses what libucl's checking decoder refuses and gives what it
// gives; and whatever the library packs, it gives back.
#include <stdlib.h>
#include <string.h>
#include <ucl/ucl.h>

#include <vector>

#include "platform/linux/inflate/nrv2b.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (ucl_init() != UCL_E_OK) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte sets the room, the rest is the stream; both in buffers
    // of their exact size, so that the sanitizer sees any byte past them.
    size_t room = size ? data[0] * 16 : 0;
    std::vector<uint8_t> input(data + (size ? 1 : 0), data + size), ours(room), theirs(room);
    long decoded = DecodeNrv2b(input.data(), input.size(), ours.data(), room);
    // The library reads its first byte unchecked.
    if (!input.empty()) {
        ucl_uint theirSize = ucl_uint(room);
        bool refused = ucl_nrv2b_decompress_safe_8(input.data(), ucl_uint(input.size()), theirs.data(), &theirSize,
                                                   nullptr) != UCL_E_OK;
        if (refused != (decoded < 0)) abort();
        if (!refused && (size_t(decoded) != theirSize || memcmp(ours.data(), theirs.data(), theirSize) != 0)) abort();
    }

    ucl_compress_config_t config;
    memset(&config, 0xFF, sizeof config);
    config.bb_size = 8;
    std::vector<uint8_t> packed(size + size / 8 + 256), back(size);
    ucl_uint packedSize = ucl_uint(packed.size());
    if (ucl_nrv2b_99_compress(data, ucl_uint(size), packed.data(), &packedSize, nullptr, 10, &config, nullptr) != UCL_E_OK)
        abort();
    if (DecodeNrv2b(packed.data(), packedSize, back.data(), size) != long(size)) abort();
    if (size && memcmp(back.data(), data, size) != 0) abort();
    return 0;
}
