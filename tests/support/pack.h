// Installers packed by the built mox-pack, as a release maker packs them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Packs entries (mox-pack build's ENTRY arguments) into output, dated
// 22-12-26 10:56; throws with mox-pack's complaint when it refuses. target is
// mox-pack's --target, empty for the target of the tests (support/target.h).
void Pack(const fs::path& output, const std::vector<std::string>& entries, const std::string& name = "TESTREL",
          const std::string& screen = "", const std::string& target = "");

// A small release of eight entries written into folder: three files of 300
// bytes, the directory DOCS fourth, then four of 700, MOX-INFO.EXE last.
std::vector<std::string> SmallReleaseEntries(const fs::path& folder);
