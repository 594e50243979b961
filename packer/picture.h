// The installer's screen picture: 80x25 cells of character and attribute.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t PictureSize = 4000;

// Drawing programs append a SAUCE record (128 bytes, "SAUCE00"), perhaps a
// comment block before it and an end-of-file mark 1Ah before both; the
// picture is what stands in front of them.
std::vector<uint8_t> StripSauce(std::vector<uint8_t> bytes);

// Throws PackError naming `what` unless the picture is 4,000 bytes, holds in
// every reserved cell what the installer relies on and has no blink bit set.
void CheckPicture(const std::vector<uint8_t>& picture, const std::string& what);
