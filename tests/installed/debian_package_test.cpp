// The Debian package that cpack makes from the build: its control fields,
// its contents, and the tool as it comes out of it.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "installed/installed_tool.h"

namespace {

class DebianPackage : public ::testing::Test {
protected:
    static fs::path work;
    static fs::path deb;
    static CommandRun cpack, extract;

    // Made once, outside the build folder, so that nothing is left in it; by
    // someone whose umask keeps their files to themselves.
    static void SetUpTestSuite() {
        work = MakeTempDir("deb");
        cpack = RunIn(work, {"sh", "-c", "umask 077 && exec \"$0\" \"$@\"", MOX_CPACK, "-G", "DEB", "-B",
                             work.string(), "--config", MOX_BINARY_DIR "/CPackConfig.cmake"});
        for (auto& entry : fs::directory_iterator(work))
            if (entry.path().extension() == ".deb") deb = entry.path();
        if (!deb.empty()) extract = RunIn(work, {"dpkg-deb", "-x", deb.string(), Root().string()});
    }
    static void TearDownTestSuite() { fs::remove_all(work); }

    void SetUp() override {
        ASSERT_FALSE(deb.empty()) << cpack.out << cpack.err;
        ASSERT_EQ(extract.code, 0) << extract.err;
    }
    // Where the package's contents are extracted.
    static fs::path Root() { return work / "root"; }
    static fs::path Tool() { return Root() / "usr/bin/mox-pack"; }

    // A control field as dpkg-deb --info shows it, its continuation lines
    // after a line end, each with the one space that starts it in the file.
    static std::string Field(const std::string& name) {
        CommandRun info = RunIn(work, {"dpkg-deb", "--info", deb.string()});
        EXPECT_EQ(info.code, 0) << info.err;
        std::istringstream lines(info.out);
        std::string value;
        bool inField = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("  ", 0) == 0 && inField) {
                value += "\n" + line.substr(1);
                continue;
            }
            inField = line.rfind(" " + name + ": ", 0) == 0;
            if (inField) value = line.substr(name.size() + 3);
        }
        return value;
    }
};

fs::path DebianPackage::work;
fs::path DebianPackage::deb;
CommandRun DebianPackage::cpack;
CommandRun DebianPackage::extract;

std::string Architecture() {
    CommandRun run = RunIn("/", {"dpkg", "--print-architecture"});
    return run.out.substr(0, run.out.find('\n'));
}

TEST_F(DebianPackage, IsNamedForItsPackageVersionAndArchitecture) {
    EXPECT_EQ(deb.filename().string(), "mox_" MOX_VERSION "_" + Architecture() + ".deb");
}

TEST_F(DebianPackage, ControlFields) {
    EXPECT_EQ(Field("Package"), "mox");
    EXPECT_EQ(Field("Version"), MOX_VERSION);
    EXPECT_EQ(Field("Architecture"), Architecture());
    EXPECT_TRUE(std::regex_match(Field("Maintainer"), std::regex(R"([^<>]+ <[^<>@ ]+@[^<>@ ]+>)")))
        << Field("Maintainer");
    // A one-line summary, then a long description of several lines.
    std::string description = Field("Description");
    std::istringstream lines(description);
    std::string summary, line;
    std::getline(lines, summary);
    EXPECT_FALSE(summary.empty());
    EXPECT_LE(summary.size(), 80u);
    int longLines = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.rfind(" ", 0), 0u) << "a description line must start with a space: " << line;
        EXPECT_LE(line.size(), 80u) << line;
        ++longLines;
    }
    EXPECT_GE(longLines, 2) << description;
}

// The packages that hold the shared libraries that program names itself (not
// those they load in turn), as the dynamic loader finds them.
std::set<std::string> PackagesOfLinkedLibraries(const fs::path& program) {
    CommandRun needed = RunIn("/", {"readelf", "--dynamic", program.string()});
    CommandRun ldd = RunIn("/", {"ldd", program.string()});
    EXPECT_EQ(needed.code, 0) << needed.err;
    EXPECT_EQ(ldd.code, 0) << ldd.err;
    std::map<std::string, std::string> found;  // library -> the file the loader takes
    std::regex lddLine(R"((\S+) => (/\S+))");
    for (std::sregex_iterator at(ldd.out.begin(), ldd.out.end(), lddLine), end; at != end; ++at)
        found[(*at)[1]] = (*at)[2];
    std::set<std::string> packages;
    std::regex neededLine(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    for (std::sregex_iterator at(needed.out.begin(), needed.out.end(), neededLine), end; at != end; ++at) {
        std::string library = (*at)[1];
        EXPECT_TRUE(found.count(library)) << library << " not in\n" << ldd.out;
        std::string path = found[library];
        CommandRun owner = RunIn("/", {"dpkg", "-S", path});
        // With /usr merged, the library may be registered under the other spelling.
        if (owner.code != 0)
            owner = RunIn("/", {"dpkg", "-S", path.rfind("/usr/", 0) == 0 ? path.substr(4) : "/usr" + path});
        EXPECT_EQ(owner.code, 0) << path;
        packages.insert(owner.out.substr(0, owner.out.find(':')));
    }
    return packages;
}

TEST_F(DebianPackage, DependsOnThePackagesOfTheLinkedLibraries) {
    std::string depends = Field("Depends");
    std::set<std::string> named;
    std::regex package(R"((?:^|,)\s*([a-z0-9][a-z0-9.+-]+))");
    for (std::sregex_iterator at(depends.begin(), depends.end(), package), end; at != end; ++at)
        named.insert((*at)[1]);
    std::set<std::string> linked = PackagesOfLinkedLibraries(Tool());
    EXPECT_TRUE(linked.count("libansilove1")) << "the test could not find libansilove among the linked libraries";
    EXPECT_EQ(named, linked) << depends;
    EXPECT_NE(depends.find("libansilove1 (>= "), std::string::npos) << depends;
}

struct PackedPath {
    std::string path, mode;
};

const PackedPath PackedFiles[] = {
    {"./usr/bin/mox-pack", "-rwxr-xr-x"},
    {"./usr/share/doc/mox/README.md", "-rw-r--r--"},
    {"./usr/share/doc/mox/default-picture.bin", "-rw-r--r--"},
    {"./usr/share/man/man1/mox-pack.1.gz", "-rw-r--r--"},
};

TEST_F(DebianPackage, ContentsAreTheToolTheManualAndTheDocumentsOwnedByRoot) {
    CommandRun contents = RunIn(work, {"dpkg-deb", "--contents", deb.string()});
    ASSERT_EQ(contents.code, 0) << contents.err;
    std::map<std::string, std::string> files;  // path -> mode
    std::istringstream lines(contents.out);
    std::string mode, owner, size, date, time, path;
    while (lines >> mode >> owner >> size >> date >> time >> path) {
        EXPECT_EQ(owner, "root/root") << path;
        if (mode[0] == 'd')
            EXPECT_EQ(mode, "drwxr-xr-x") << path;
        else
            files[path] = mode;
    }
    std::map<std::string, std::string> expected;
    for (const PackedPath& file : PackedFiles) expected[file.path] = file.mode;
    EXPECT_EQ(files, expected) << contents.out;
}

TEST_F(DebianPackage, NoPackedFileNamesTheSourceOrBuildFolder) {
    for (const PackedPath& file : PackedFiles) {
        std::string bytes = ReadFile(Root() / file.path);
        EXPECT_FALSE(bytes.empty()) << file.path;
        EXPECT_EQ(bytes.find(MOX_SOURCE_DIR), std::string::npos) << file.path;
        EXPECT_EQ(bytes.find(MOX_BINARY_DIR), std::string::npos) << file.path;
    }
}

TEST_F(DebianPackage, TheExtractedToolRuns) {
    CommandRun version = RunIn(Root(), {Tool().string(), "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "mox-pack " MOX_VERSION "\n");
    ExpectSampleRoundWith(Tool(), Root() / "usr/share/doc/mox/default-picture.bin");
}

}  // namespace
