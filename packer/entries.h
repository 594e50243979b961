// The package's entries as the command line gives them, checked against what
// DOS accepts in a name and what the installer can make in manifest order.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct EntryArgument {
    std::string name;  // code page 437, '\' between components
    bool directory;
    std::string source;  // host file of a file entry
};

// "NAME=SOURCE" is a file entry, "NAME/" a directory entry; number (1-based)
// names the entry in messages. Throws PackError.
EntryArgument ParseEntry(const std::string& argument, int number);

// The stored form of a name typed as UTF-8: code page 437, '/' turned into
// '\'. Throws PackError saying what DOS would refuse.
std::string CheckEntryName(std::string_view utf8);
// The same for a name already in code page 437, as an installer stores it.
std::string CheckStoredName(std::string name);

// The installer makes each directory from the destination and writes files
// into the directory of the last directory entry; every directory that a
// name reaches into must have been made by an earlier entry, and no path may
// be a file for one entry and a directory for another. No two entries may
// be one name in a folder (DOS ignores case; a word-encoded entry counts
// under both its names), and none may be the installer's own temporary
// files where it writes them. Throws PackError naming both entries.
void CheckEntryOrder(const std::vector<EntryArgument>& entries);

// For entries read back from an installer (names in code page 437): each
// reason build would refuse them, one line each, entry names first. The
// names are turned into the stored form on the way ('/' into '\'). With
// dosNames, also each name that DOS would not make as written.
std::vector<std::string> RefusalsOf(std::vector<EntryArgument>& entries, bool dosNames);

// The index of the entry that installs DOCS\MOX-INFO.EXE, which the
// installer runs at its end; entries.size() when none does.
size_t InformationProgramEntry(const std::vector<EntryArgument>& entries);
