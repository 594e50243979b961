#include "platform/linux/inflate/nrv2b.h"

namespace {

// The input and its bits: one byte of flags at a time, read from the top,
// with a marker bit below the flags left; past the end every byte is 0xFF,
// which stops every loop, and the position shows that the input ran out.
struct Input {
    const uint8_t* bytes;
    size_t size;
    size_t at;
    unsigned flags;
};

unsigned Byte(Input& in) {
    if (in.at < in.size) return in.bytes[in.at++];
    in.at = in.size + 1;
    return 0xFF;
}

unsigned Bit(Input& in) {
    in.flags = in.flags & 0x7F ? in.flags * 2 : Byte(in) * 2 + 1;
    return in.flags >> 8 & 1;
}

// A number of at least 2 as the format writes it: a bit of the number, then
// a bit that says whether it ends. None is larger than the end mark's
// offset; a larger one spoils the input, as if it had run out.
uint32_t Gamma(Input& in) {
    uint32_t value = 1;
    do {
        value = value * 2 + Bit(in);
        if (value > 0x1000002) in.at = in.size + 1;
    } while (!Bit(in));
    return value;
}

}  // namespace

long DecodeNrv2b(const uint8_t* bytes, size_t size, uint8_t* out, size_t room) {
    Input in = {bytes, size, 0, 0};
    size_t done = 0;
    uint32_t lastOffset = 1;
    for (;;) {
        while (Bit(in)) {
            if (done == room) return -1;
            out[done++] = uint8_t(Byte(in));
        }
        uint32_t offset = Gamma(in);
        if (offset == 2) {
            offset = lastOffset;
        } else {
            offset = (offset - 3) * 256 + Byte(in);
            if (offset == 0xFFFFFFFF) break;
            lastOffset = ++offset;
        }
        uint32_t length = Bit(in);
        length = length * 2 + Bit(in);
        if (length == 0) length = Gamma(in) + 2;
        // Far copies are one byte longer: a short one pays less there than its offset.
        length += offset > 0xD00;
        if (offset > done || length >= room - done) return -1;
        for (++length; length--; ++done) out[done] = out[done - offset];
    }
    return in.at == size ? long(done) : -1;
}
