// A C: drive with a start folder WORK and the tests' release for it, for the
// end-to-end runs of either build: files of 0, 4,096, 4,097 and 10,000 bytes,
// a word-encoded entry, DOCS, and an information program of the build's kind
// that leaves a marker when it runs.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "support/installer_run.h"

struct ReleaseDrive {
    fs::path root = MakeTempDir("drive");
    fs::path work = root / "WORK";
    fs::path sources = MakeTempDir("src");
    fs::path installer = work / "INSTALL.EXE";
    std::map<std::string, std::string> files;  // entry name -> bytes

    ReleaseDrive() { fs::create_directories(work); }
    ~ReleaseDrive() {
        fs::remove_all(root);
        fs::remove_all(sources);
    }

    std::string FileEntry(const std::string& name, const std::string& bytes) {
        fs::path source = sources / (name + ".src");
        WriteFile(source, bytes);
        files[name] = bytes;
        return name + "=" + source.string();
    }

    // mox-pack build's entries for the release.
    std::vector<std::string> Release(const std::string& infoProgram) {
        std::string allBytes;
        for (int i = 0; i < 3000; ++i) allBytes += char(i * 7 % 256);
        return {FileEntry("EMPTY.DAT", ""),     FileEntry("BLOCK.DAT", PatternBytes(4096, 1)),
                FileEntry("WORDS.DA_", allBytes), "DOCS/",
                FileEntry("BIG.DAT", PatternBytes(10000, 2)), FileEntry("NEXT.DAT", PatternBytes(4097, 3)),
                FileEntry("README.TXT", "read me\r\n"),     FileEntry("MOX-INFO.EXE", infoProgram)};
    }

    // marker: the file in DOCS that the information program leaves.
    void ExpectReleaseIn(const fs::path& dest, const std::string& marker) const {
        EXPECT_EQ(ReadFile(dest / "EMPTY.DAT"), "");
        EXPECT_EQ(ReadFile(dest / "BLOCK.DAT"), files.at("BLOCK.DAT"));
        EXPECT_EQ(ReadFile(dest / "WORDS.DAC"), files.at("WORDS.DA_"));
        EXPECT_FALSE(fs::exists(dest / "WORDS.DA_"));
        EXPECT_FALSE(fs::exists(dest / "TEMPUNP.TMP"));
        EXPECT_TRUE(fs::is_directory(dest / "DOCS"));
        EXPECT_EQ(ReadFile(dest / "DOCS" / "BIG.DAT"), files.at("BIG.DAT"));
        EXPECT_EQ(ReadFile(dest / "DOCS" / "NEXT.DAT"), files.at("NEXT.DAT"));
        EXPECT_EQ(ReadFile(dest / "DOCS" / "README.TXT"), files.at("README.TXT"));
        EXPECT_EQ(ReadFile(dest / "DOCS" / "MOX-INFO.EXE"), files.at("MOX-INFO.EXE"));
        EXPECT_TRUE(fs::exists(dest / "DOCS" / marker)) << "the information program did not run";
    }
};

// Every path below dir, relative to it, sorted.
inline std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& entry : fs::recursive_directory_iterator(dir)) names.push_back(fs::relative(entry.path(), dir));
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string Lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
