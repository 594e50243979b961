// Folders of a test's own below the system's temporary folder ($TMPDIR), so
// that no test touches a place a person may be using.
#pragma once
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// A fresh empty folder, named after tag; the caller removes it.
fs::path MakeTempDir(const std::string& tag);

// A fresh folder, canonical, removed with everything in it at the end (made
// writable first, so that a test's read-only files go too).
struct TempFolder {
    fs::path path;
    explicit TempFolder(const std::string& tag = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path operator/(const std::string& name) const { return path / name; }
};
