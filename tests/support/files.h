// Whole host files read and written in one call, and bytes to fill them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const fs::path& path);
std::vector<std::uint8_t> ReadBytes(const fs::path& path);
// Replaces the file's contents; throws when they cannot be written.
void WriteFile(const fs::path& path, std::string_view bytes);
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes);

// Bytes that differ from position to position, for entry contents.
std::string PatternBytes(std::size_t size, unsigned seed);

bool IsExecutable(const fs::path& path);
// The host names in a folder, sorted, joined by spaces.
std::string HostNames(const fs::path& folder);
