// The memory functions that the compiler calls for copies, on aarch64, which
// has no string instructions: eight bytes at a time, then the rest. Any
// address will do for a word here. Built into the stub only, as start.cpp is.
#include <stddef.h>
#include <stdint.h>

namespace {

// A word at any address, which may alias anything.
typedef uint64_t __attribute__((may_alias, aligned(1))) Word;

}  // namespace

extern "C" {

// Upwards, unless the copy goes onto a later place in the same bytes: then
// from the end down, so that no byte is overwritten before it is read.
__attribute__((used)) void* memmove(void* to, const void* from, size_t count) {
    char* out = static_cast<char*>(to);
    const char* in = static_cast<const char*>(from);
    if (size_t(out - in) >= count) {
        for (; count >= sizeof(Word); count -= sizeof(Word), out += sizeof(Word), in += sizeof(Word))
            *reinterpret_cast<Word*>(out) = *reinterpret_cast<const Word*>(in);
        for (; count; --count) *out++ = *in++;
    } else {
        for (; count >= sizeof(Word);) {
            count -= sizeof(Word);
            *reinterpret_cast<Word*>(out + count) = *reinterpret_cast<const Word*>(in + count);
        }
        while (count--) out[count] = in[count];
    }
    return to;
}

// memmove serves copies that do not overlap as well.
__attribute__((used, alias("memmove"))) void* memcpy(void* to, const void* from, size_t count);

__attribute__((used)) void* memset(void* to, int value, size_t count) {
    char* out = static_cast<char*>(to);
    Word word = uint8_t(value) * 0x0101010101010101ull;
    for (; count >= sizeof(Word); count -= sizeof(Word), out += sizeof(Word)) *reinterpret_cast<Word*>(out) = word;
    for (; count; --count) *out++ = char(value);
    return to;
}
}
