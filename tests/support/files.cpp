/*
 * Reads and writes whole files through binary streams, the byte-vector forms going through the
 * string ones, and makes repeatable filler bytes and folder listings that tests can compare.
 */
#include "support/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <iterator>
#include <stdexcept>

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A read that fails part way (a folder opened as a file) ends the copy
    // without throwing.
    if (in) bytes << in.rdbuf();
    // An empty file sets failbit on bytes, yet str() still returns the empty string.
    return bytes.str();
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::string bytes = ReadFile(path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes, so a disk that fills up shows in the check below; the destructor would
    // swallow the error.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string PatternBytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat quickly; seed 0
        // gives 0xC6 first.
        b = char(x >> 16);
    }
    return bytes;
}

bool IsExecutable(const fs::path& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
}

std::string HostNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (auto& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
}
