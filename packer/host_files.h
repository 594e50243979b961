// The host's files as the packaging tool reads and writes them. Every
// failure throws PackError with a line that names the file.
#pragma once
#include <functional>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The size of a regular file, without reading it; `what` names it in messages.
int64_t RegularFileSize(const std::string& path, const std::string& what);
std::vector<uint8_t> ReadHostFile(const std::string& path, const std::string& what);
// Reads a regular file a large block at a time, handing each block and its
// position to take; returns the bytes read.
int64_t ReadHostFileInBlocks(const std::string& path, const std::string& what,
                             const std::function<void(const uint8_t*, size_t, int64_t)>& take);

// Writes bytes to a temporary file in path's folder and renames it over
// path, so that readers never see a half-written file and a failure leaves
// nothing behind.
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode);
// The same, with the bytes handed over by fill through the function it is given.
void WriteFileReplacing(const std::string& path, mode_t mode,
                        const std::function<void(const std::function<void(const uint8_t*, size_t)>&)>& fill);
