// cmake --install into a prefix of the test's own, and the installed tool
// used from another folder as a release maker would.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "installed/installed_tool.h"

namespace {

// Differs from the 0755 expected of the other folders in two ways, the set-group-ID bit and group
// write, so an install that reset the mode of an existing share/ would show.
constexpr fs::perms SharedFolderMode = fs::perms(02775);

class InstalledPrefix : public ::testing::Test {
protected:
    // Filled once for the whole suite and shared by the tests, so a test must leave no file of its
    // own here: the listing of the prefix would then find it.
    static fs::path prefix;
    static CommandRun install;

    // Installed by someone whose umask keeps their files to themselves: what
    // is installed is for everyone all the same. share/ is there already, with
    // a mode of its own, as /usr/local/share is on Debian.
    static void SetUpTestSuite() {
        prefix = MakeTempDir("prefix");
        fs::create_directory(prefix / "share");
        fs::permissions(prefix / "share", SharedFolderMode);
        // After the script, sh takes the next argument as $0 and the rest as $@, so exec runs
        // cmake with its arguments untouched by the shell. exec also makes the exit code cmake's
        // own.
        install = RunIn(prefix, {"sh", "-c", "umask 077 && exec \"$0\" \"$@\"", MOX_CMAKE, "--install",
                                 MOX_BINARY_DIR, "--prefix", prefix.string()});
    }
    static void TearDownTestSuite() { fs::remove_all(prefix); }

    // A fatal failure in SetUp keeps the test body from running, so a failed install is reported
    // with its output and not as a row of missing files.
    void SetUp() override { ASSERT_EQ(install.code, 0) << install.out << install.err; }
    fs::path Tool() const { return prefix / "bin" / "mox-pack"; }
};

fs::path InstalledPrefix::prefix;
CommandRun InstalledPrefix::install;

struct InstalledFile {
    std::string path;  // below the prefix
    mode_t mode;
    std::string sameAs;  // the file it is a copy of; empty for the tool
};

// The manual page has an empty sameAs too, as it is installed compressed; the first test unpacks
// it before comparing.
const InstalledFile InstalledFiles[] = {
    {"bin/mox-pack", 0755, ""},
    {"share/doc/mox/README.md", 0644, MOX_SOURCE_DIR "/README.md"},
    {"share/doc/mox/default-picture.bin", 0644, MOX_BINARY_DIR "/default-picture.bin"},
    {"share/man/man1/mox-pack.1.gz", 0644, ""},
};

TEST_F(InstalledPrefix, HoldsTheToolItsManualAndDocumentsAndNothingElse) {
    std::vector<std::string> expected;
    for (const InstalledFile& file : InstalledFiles) {
        expected.push_back(file.path);
        struct stat status {};
        ASSERT_EQ(stat((prefix / file.path).c_str(), &status), 0) << file.path;
        // The mask drops the file type and keeps the permission and set-ID bits. Had the umask of
        // 077 got through, 0644 would have come out as 0600.
        EXPECT_EQ(status.st_mode & 07777, file.mode) << file.path;
        if (!file.sameAs.empty()) EXPECT_EQ(ReadFile(prefix / file.path), ReadFile(file.sameAs)) << file.path;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesBelow(prefix), expected);
    for (auto& entry : fs::recursive_directory_iterator(prefix))
        if (entry.is_directory())
            EXPECT_EQ(fs::status(entry).permissions(),
                      entry.path() == prefix / "share" ? SharedFolderMode : fs::perms(0755))
                << entry.path();
    EXPECT_EQ(fs::file_size(prefix / "share/doc/mox/default-picture.bin"), 4000u);
    // The manual page is the built one, compressed.
    CommandRun manual = RunIn(prefix, {"gzip", "-dc", "share/man/man1/mox-pack.1.gz"});
    EXPECT_EQ(manual.code, 0);
    EXPECT_EQ(manual.out, ReadFile(MOX_MANUAL));
}

TEST_F(InstalledPrefix, NoInstalledFileNamesTheSourceOrBuildFolder) {
    for (const InstalledFile& file : InstalledFiles) {
        std::string bytes = ReadFile(prefix / file.path);
        EXPECT_EQ(bytes.find(MOX_SOURCE_DIR), std::string::npos) << file.path;
        EXPECT_EQ(bytes.find(MOX_BINARY_DIR), std::string::npos) << file.path;
    }
}

TEST_F(InstalledPrefix, VersionFromAnotherFolder) {
    fs::path elsewhere = MakeTempDir("elsewhere");
    for (const char* option : {"--version", "-V"}) {
        CommandRun run = RunIn(elsewhere, {Tool().string(), option});
        EXPECT_EQ(run.code, 0) << option;
        EXPECT_EQ(run.out, "mox-pack " MOX_VERSION "\n") << option;
        EXPECT_EQ(run.err, "") << option;
    }
    fs::remove_all(elsewhere);
}

TEST_F(InstalledPrefix, BuildsAnInstallerThatInstallsInTheHeadlessConsole) {
    ExpectSampleRoundWith(Tool(), prefix / "share/doc/mox/default-picture.bin");
}

TEST_F(InstalledPrefix, ManFindsAndRendersTheInstalledPage) {
    std::string manPath = (prefix / "share" / "man").string();
    // -M replaces the search path, so a page already on the host cannot answer, and -w prints the
    // path of the page instead of showing it.
    CommandRun where = RunIn(prefix, {"man", "-M", manPath, "-w", "mox-pack"});
    EXPECT_EQ(where.code, 0) << where.err;
    EXPECT_EQ(where.out, (prefix / "share/man/man1/mox-pack.1.gz").string() + "\n");
    CommandRun page = RunIn(prefix, {"MANWIDTH=80", "LC_ALL=C.UTF-8", "MANPAGER=cat", "man", "--warnings", "-M",
                                     manPath, "mox-pack"});
    EXPECT_EQ(page.code, 0);
    // --warnings makes man report formatter warnings on standard error, so this also fails on
    // faulty markup in the page.
    EXPECT_EQ(page.err, "");
    EXPECT_NE(page.out.find("mox-pack - make self-extracting text-mode installers"), std::string::npos) << page.out;
}

}  // namespace
