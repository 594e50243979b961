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
// Reads a regular file a large block at a time, handing each block and its
// position to take; returns the bytes read.
int64_t ReadHostFileInBlocks(const std::string& path, const std::string& what,
                             const std::function<void(const uint8_t*, size_t, int64_t)>& take);

struct NamedInput {
    std::string path, what;  // what names the input in messages: "source of entry 3"
};

// Throws PackError unless output may be written without destroying anything:
// it is absent, or a writable regular file that is none of the inputs (by
// device and inode, so a hard link or another spelling counts as the same).
void CheckOutput(const std::string& output, const std::vector<NamedInput>& inputs);

// The mode a new file gets from the umask, as a compiler's output does:
// full is 0777 for programs, 0666 for other files.
mode_t ModeFromUmask(mode_t full);

// Writes bytes to a temporary file in path's folder and renames it over
// path, so that readers never see a half-written file and a failure leaves
// nothing behind; SIGINT, SIGTERM or SIGHUP during the writing remove the
// temporary file before the program ends as the signal ends it.
void WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode);
// Writes bytes to a new file in the temporary folder ($TMPDIR, else /tmp),
// hands its name to use and removes it afterwards; an ending signal in the
// meantime removes it too. One temporary file at a time.
void WithTemporaryFile(const std::vector<uint8_t>& bytes, const std::function<void(const std::string&)>& use);
// The same as WriteFileReplacing above, with the bytes handed over by fill through the function it is given.
void WriteFileReplacing(const std::string& path, mode_t mode,
                        const std::function<void(const std::function<void(const uint8_t*, size_t)>&)>& fill);
