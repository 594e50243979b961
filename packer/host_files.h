// The host's files as the packaging tool reads and writes them. Every
// failure throws PackError with a line that names the file.
#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The size of a regular file, without reading it; `what` names it in messages.
int64_t RegularFileSize(const std::string& path, const std::string& what);
std::vector<uint8_t> ReadHostFile(const std::string& path, const std::string& what);

// Writes bytes to a temporary file in path's folder and renames it over
// path, so that readers never see a half-written file and a failure leaves
// nothing behind.
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode);
