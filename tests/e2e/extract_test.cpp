// mox-pack extract lays an installer's entries out as the installer itself
// does: the tree it writes is, byte for byte, the tree a real install in
// the headless console leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "support/installer_run.h"

namespace {

// Packs one installer and unpacks it twice, by a real install into DEST and by mox-pack extract
// into EXTRACTED. Tree turns each result into a sorted list of TreeItem, and the two lists must be
// equal in paths, kinds, executable bits and contents. The listing that extract prints is checked
// as well.
struct TreeItem {
    std::string path;
    bool directory, executable;
    std::string bytes;
    bool operator==(const TreeItem& other) const {
        return path == other.path && directory == other.directory && executable == other.executable &&
               bytes == other.bytes;
    }
};

// Used for the failure message. It gives the size instead of the bytes, so two files that differ
// only in content print alike.
std::ostream& operator<<(std::ostream& out, const TreeItem& item) {
    return out << item.path << (item.directory ? "/" : "") << (item.executable ? " (executable)" : "") << " "
               << item.bytes.size() << " bytes";
}

std::vector<TreeItem> Tree(const fs::path& dir) {
    std::vector<TreeItem> items;
    for (auto& entry : fs::recursive_directory_iterator(dir)) {
        // lstat does not follow links, so a symbolic link would not pass for the directory it
        // points to.
        struct stat status;
        lstat(entry.path().c_str(), &status);
        bool directory = S_ISDIR(status.st_mode);
        // Only the owner's execute bit counts. On a directory that bit means search permission, so
        // it is left out there.
        items.push_back({fs::relative(entry.path(), dir).string(), directory, !directory && (status.st_mode & 0100),
                         directory ? "" : ReadFile(entry.path())});
    }
    // The iterator's order is unspecified, and comparing the vectors needs the same order on both
    // sides.
    std::sort(items.begin(), items.end(), [](const TreeItem& a, const TreeItem& b) { return a.path < b.path; });
    return items;
}

TEST(Extract, GivesTheTreeThatARealInstallLeaves) {
    fs::path root = MakeTempDir("drive"), sources = MakeTempDir("src");
    fs::path work = root / "WORK", installer = work / "INSTALL.EXE";
    fs::create_directories(work);
    auto entry = [&](const std::string& name, const std::string& bytes) {
        fs::path source = sources / std::to_string(std::hash<std::string>{}(name));
        WriteFile(source, bytes);
        return name + "=" + source.string();
    };
    std::string allBytes;
    // 13 is odd, so the bytes run through all 256 values before they repeat. The 5,001 bytes are
    // the odd size among the word-encoded entries.
    for (int i = 0; i < 5001; ++i) allBytes += char(i * 13 % 256);
    // Lower-case names, word-encoded entries of odd and even size in both
    // folders, an empty file, programs.
    Pack(installer,
         {entry("readme.txt", "read me\r\n"), entry("WORDS.DA_", allBytes), entry("Big.Dat", PatternBytes(4097, 4)),
          "docs/", entry("EMPTY.DAT", ""), entry("TOOL.CO_", PatternBytes(10000, 5)), entry("run.bat", "@echo off\r\n"),
          entry("MOX-INFO.EXE", "#!/bin/sh\nexit 0\n")});

    RunResult run = RunInstaller({installer, work, "c:\\dest{Enter}{Enter}{Enter}", "", root});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    fs::path extracted = root / "EXTRACTED";
    ChildResult extract = RunProgram({MOX_PACK, "extract", installer.string(), extracted.string()});
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    EXPECT_EQ(extract.err, "");
    const std::string& out = extract.out;

    std::vector<TreeItem> installed = Tree(root / "DEST"), unpacked = Tree(extracted);
    EXPECT_EQ(unpacked, installed);
    EXPECT_EQ(installed.size(), 8u);  // three files, DOCS and its four files
    // The listing keeps the order of packing, unlike the sorted trees. Names come out in upper
    // case, and the closing underscore of a word-encoded entry becomes a C: WORDS.DA_ is written
    // as WORDS.DAC.
    EXPECT_EQ(out,
              "README.TXT\nWORDS.DAC\nBIG.DAT\nDOCS/\nDOCS/EMPTY.DAT\nDOCS/TOOL.COC\nDOCS/RUN.BAT\n"
              "DOCS/MOX-INFO.EXE\n");
    fs::remove_all(root);
    fs::remove_all(sources);
}

}  // namespace
