#include "packer/word_encoding.h"

#include "format/package_block.h"

namespace {

// A fixed mixing of the byte's position, so that the choice among the words
// of a byte varies along the file but never between runs.
uint32_t Scatter(uint64_t position) {
    uint64_t x = position * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return uint32_t(x);
}

uint16_t EncodeByte(uint8_t byte, uint64_t position) {
    uint32_t choice = Scatter(position);
    // Bytes from 256 - WordStep up are what a positive word above 255 reduces
    // to: raise the byte by a whole number of steps, staying below 32,768.
    if (byte >= 256 - WordStep) {
        uint32_t steps = (32767u - byte) / WordStep;
        return uint16_t(byte + (1 + choice % steps) * WordStep);
    }
    // The rest: a negative word keeps only its low byte.
    return uint16_t((0x80u | (choice & 0x7Fu)) << 8 | byte);
}

}  // namespace

bool IsWordEncodedName(std::string_view name) { return !name.empty() && name.back() == '_'; }

std::string DecodedName(std::string_view name) {
    std::string decoded(name);
    decoded.back() = 'C';
    return decoded;
}

std::vector<uint8_t> EncodeWords(const std::vector<uint8_t>& bytes) { return EncodeWords(bytes.data(), bytes.size(), 0); }

std::vector<uint8_t> EncodeWords(const uint8_t* bytes, size_t count, int64_t position) {
    std::vector<uint8_t> words(count * 2);
    for (size_t i = 0; i < count; ++i) {
        uint16_t word = EncodeByte(bytes[i], size_t(position) + i);
        words[2 * i] = uint8_t(word);
        words[2 * i + 1] = uint8_t(word >> 8);
    }
    return words;
}
