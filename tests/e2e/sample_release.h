// The entries of the sample release, in the order sample/CMakeLists.txt packs
// them, for the tests that pack or check it.
#pragma once
#include <string>

struct SampleEntry {
    std::string name, source;  // source below sample/, empty for a directory
};

inline const SampleEntry SampleEntries[8] = {
    {"README.TXT", "README.TXT"},        {"ORBIT.DAT", "ORBIT.DAT"},
    {"SETUP.CFG", "SETUP.CFG"},          {"DOCS", ""},
    {"NOTES.TXT", "DOCS/NOTES.TXT"},     {"LICENSE.TXT", "DOCS/LICENSE.TXT"},
    {"CHANGES.DO_", "DOCS/CHANGES.TXT"}, {"MOX-INFO.EXE", "DOCS/MOX-INFO.EXE"},
};

// The name an entry is installed under: a word-encoded one ends in "C", not "_".
inline std::string InstalledName(const SampleEntry& entry) {
    std::string name = entry.name;
    if (!name.empty() && name.back() == '_') name.back() = 'C';
    return name;
}
