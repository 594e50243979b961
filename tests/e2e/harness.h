// Packs installers with the real mox-pack and runs them in the headless
// console, as a script or a test would.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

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

// The snapshots NNNN.txt and NNNN.bin in folder, from 0001 on.
std::vector<Snapshot> ReadSnapshots(const fs::path& folder);

struct RunResult {
    int exitCode = -1;
    std::string out, err;
    std::vector<Snapshot> snapshots;
    const Snapshot& Last() const { return snapshots.back(); }
};

// A fresh empty folder below the system's temporary folder.
fs::path MakeTempDir(const std::string& tag);
void WriteFile(const fs::path& path, const std::string& bytes);
std::string ReadFile(const fs::path& path);
// Bytes that differ from position to position, for entry contents.
std::string PatternBytes(std::size_t size, unsigned seed);

// Runs a command (argv[0] a path), returning its exit code; output in out/err.
int RunCommand(const std::vector<std::string>& argv, std::string* out = nullptr, std::string* err = nullptr);

// Packs entries (mox-pack build's ENTRY arguments) into output; target is
// mox-pack's --target, empty for its default.
void Pack(const fs::path& output, const std::vector<std::string>& entries, const std::string& name = "TESTREL",
          const std::string& screen = "", const std::string& target = "");

struct InstallerRun {
    fs::path installer;
    fs::path startDir;
    std::string keys;
    std::string drives;  // MOX_DRIVES; empty: C= the start folder's root given by root
    fs::path root;       // the folder mapped as C: when drives is empty
    // Called about every millisecond while the installer runs, with its process
    // id, until it returns true.
    std::function<bool(int)> watch = {};
};

RunResult RunInstaller(const InstallerRun& run);

// The VGA text-mode colours as a snapshot's palette line holds them.
std::string StandardPalette();
// A picture of the test's own: the reserved cells and a pattern elsewhere.
std::string TestPicture();
