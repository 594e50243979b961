// An input file the packaging tool reads in parts: opened without waiting
// (a FIFO or a device never blocks the open), held to be a regular file, and
// read at any position, so that a file of any size costs only what is read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class HostInput {
public:
    // what names the file in messages: "installer", "picture". Throws PackError.
    HostInput(const std::string& path, const std::string& what);
    ~HostInput();
    HostInput(const HostInput&) = delete;
    HostInput& operator=(const HostInput&) = delete;

    int64_t size() const { return bytes; }
    int descriptor() const { return fd; }
    // Up to count bytes from offset, fewer only at the end of the file.
    std::vector<uint8_t> Read(int64_t offset, size_t count) const;
    // The whole file, refused in one line when it is longer than limit.
    std::vector<uint8_t> ReadAll(int64_t limit) const;

private:
    std::string path, what;
    int fd;
    int64_t bytes;
};

// The limits stated in the manual page: art is drawn from at most this many bytes.
constexpr int64_t LargestPictureFile = 16 << 20;
