// The headless console's snapshots: the files as written, and read into the
// machine's state at the time.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A snapshot folder's files, in order, from 0001 on.
struct SnapshotFiles {
    std::string txt, bin;
};
std::vector<SnapshotFiles> ReadSnapshots(const fs::path& dir);

struct Snapshot {
    std::string event;
    int cursorColumn = 0, cursorRow = 0;
    int cursorStart = 0, cursorEnd = 0;
    int attribute = 0;
    long retraces = 0;
    std::string palette;
    int exitCode = -1;
    std::array<std::uint8_t, 4000> screen{};

    std::uint8_t Char(int column, int row) const { return screen[((row - 1) * 80 + column - 1) * 2]; }
    std::uint8_t Attr(int column, int row) const { return screen[((row - 1) * 80 + column - 1) * 2 + 1]; }
    std::string Text(int column, int row, int length) const;
};

// Throws on a line it does not know or a screen that is not 4,000 bytes.
Snapshot ParseSnapshot(const SnapshotFiles& files);
// Every snapshot of a folder, parsed, in order.
std::vector<Snapshot> ReadParsedSnapshots(const fs::path& dir);
