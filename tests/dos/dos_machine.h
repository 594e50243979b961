// What the DOS file layer's tests share: texts made from strings, host
// folders of their own, and a machine started on them.
#pragma once
#include <filesystem>
#include <string>

#include "platform/text.h"

namespace fs = std::filesystem;

inline Text T(const std::string& s) {
    Text text;
    Assign(text, s.data(), int(s.size()));
    return text;
}

inline std::string S(const Text& text) { return std::string(text.chars, text.length); }

// A fresh folder below the system's temporary folder, removed with everything
// in it at the end.
struct TempFolder {
    fs::path path;
    TempFolder();
    ~TempFolder();
    fs::path operator/(const std::string& name) const { return path / name; }
};

void WriteHostFile(const fs::path& path, const std::string& bytes);
std::string ReadHostFile(const fs::path& path);
bool IsExecutable(const fs::path& path);
// The host names in a folder, sorted, joined by spaces.
std::string HostNames(const fs::path& folder);
