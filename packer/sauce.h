// The SAUCE record that drawing programs append to art: the last 128 bytes
// of the file, starting "SAUCE00".
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

constexpr size_t SauceSize = 128;
constexpr uint8_t SauceCharacterData = 1, SauceBinaryText = 5, SauceAnsiFile = 1;
constexpr uint8_t SauceIceColours = 0x01;  // in the flags: bit 7 of an attribute is a bright background

struct SauceRecord {
    uint8_t dataType, fileType, flags;
    uint8_t comments;  // lines of the comment block before the record
    uint16_t width;    // TInfo1: the columns of character art, 0 when not given
};

std::optional<SauceRecord> ReadSauce(const std::vector<uint8_t>& bytes);
