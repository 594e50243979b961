// Word-encoded entries: the installer reduces each stored 16-bit word to one
// byte (DecodeWord), so a file can be packed with every byte as a word.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file entry whose name ends in "_" is stored word-encoded; the installer
// gives the decoded file the name with "C" in place of the "_".
bool IsWordEncodedName(std::string_view name);
std::string DecodedName(std::string_view name);

// Each byte as a little-endian word that decodes to it. The words are not
// the bytes themselves, and the same bytes always give the same words.
std::vector<uint8_t> EncodeWords(const std::vector<uint8_t>& bytes);
// The words of count bytes that stand at position in the entry's source.
std::vector<uint8_t> EncodeWords(const uint8_t* bytes, size_t count, int64_t position);
