// Nothing at the output name or among the inputs is destroyed: an output
// that is no regular file, a read-only one, or one of the inputs under any
// name is refused with one line and exit 2, and stays as it was.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <tuple>

#include "pack_fixture.h"

namespace packtest {
namespace {

// What a path is, to see that it is untouched afterwards.
struct Look {
    bool exists;
    mode_t mode;
    dev_t device;
    ino_t inode;
    std::vector<uint8_t> bytes;
    bool operator==(const Look& other) const {
        return std::tie(exists, mode, device, inode, bytes) ==
               std::tie(other.exists, other.mode, other.device, other.inode, other.bytes);
    }
};

Look LookAt(const fs::path& path) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return {false, 0, 0, 0, {}};
    Look look{true, status.st_mode, status.st_dev, status.st_ino, {}};
    if (S_ISREG(status.st_mode)) look.bytes = ReadBytes(path);
    return look;
}

class SafeOutputTest;
struct OutputCase {
    std::string name;
    // Makes what stands at the output; returns the output name to give, or
    // an empty string when the machine cannot make it (a device without root).
    std::function<std::string(SafeOutputTest&, std::vector<std::string>& args)> make;
    std::string message;
};
void PrintTo(const OutputCase& c, std::ostream* os) { PrintRow(os, c.name, Field("message", c.message)); }

class SafeOutputTest : public ScratchTest, public ::testing::WithParamInterface<OutputCase> {
public:
    static std::string Source(std::vector<std::string>& args, int entry) {
        std::string& argument = args[8 + size_t(entry)];
        return argument.substr(argument.find('=') + 1);
    }
};

std::vector<OutputCase> Cases() {
    return {
        {"Device",
         [](SafeOutputTest& t, std::vector<std::string>&) {
             std::string path = (t.dir / "null").string();
             return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? path : std::string();
         },
         "exists and is not a regular file; it is left as it is"},
        {"Fifo",
         [](SafeOutputTest& t, std::vector<std::string>&) {
             std::string path = (t.dir / "fifo").string();
             return mkfifo(path.c_str(), 0644) == 0 ? path : std::string();
         },
         "exists and is not a regular file; it is left as it is"},
        {"Directory",
         [](SafeOutputTest& t, std::vector<std::string>&) {
             fs::create_directory(t.dir / "folder");
             return (t.dir / "folder").string();
         },
         "exists and is not a regular file; it is left as it is"},
        {"ReadOnlyFile",
         [](SafeOutputTest& t, std::vector<std::string>&) {
             std::string path = t.File("kept.exe", Pattern(50, 9));
             chmod(path.c_str(), 0444);
             return path;
         },
         "is read-only; it is left as it is"},
        {"ASource", [](SafeOutputTest&, std::vector<std::string>& args) { return SafeOutputTest::Source(args, 2); },
         "is the source of entry 2 "},
        {"ASourceSpelledOtherwise",
         [](SafeOutputTest& t, std::vector<std::string>& args) {
             return (t.dir / "." / fs::path(SafeOutputTest::Source(args, 5)).filename()).string();
         },
         "is the source of entry 5 "},
        {"AHardLinkToASource",
         [](SafeOutputTest& t, std::vector<std::string>& args) {
             std::string link = (t.dir / "link").string();
             return ::link(SafeOutputTest::Source(args, 8).c_str(), link.c_str()) == 0 ? link : std::string();
         },
         "is the source of entry 8 "},
        {"ASymlinkToASource",
         [](SafeOutputTest& t, std::vector<std::string>& args) {
             std::string link = (t.dir / "symlink").string();
             return symlink(SafeOutputTest::Source(args, 1).c_str(), link.c_str()) == 0 ? link : std::string();
         },
         "is the source of entry 1 "},
        {"ThePicture",
         [](SafeOutputTest& t, std::vector<std::string>& args) {
             std::string picture =
                 t.File("art.bin", std::vector<uint8_t>(PackageData.ScreenImage, PackageData.ScreenImage + 4000));
             args.insert(args.begin() + 1, {"--screen", picture});
             return picture;
         },
         "is the picture "},
    };
}

TEST_P(SafeOutputTest, RefusedAndLeftAsItWas) {
    std::vector<std::string> args = BuildArgs(ValidEntries());
    std::string output = GetParam().make(*this, args);
    if (output.empty()) GTEST_SKIP() << "this machine cannot make it";
    *(std::find(args.begin(), args.end(), "--output") + 1) = output;

    std::vector<std::string> before = FolderContents();
    std::vector<Look> looks;
    for (const std::string& name : before) looks.push_back(LookAt(dir / name));
    PackRun run = Pack(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err.rfind("mox-pack: the output " + output + " ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(FolderContents(), before);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(LookAt(dir / before[i]) == looks[i]) << before[i];
}

INSTANTIATE_TEST_SUITE_P(Build, SafeOutputTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Inputs that are no regular files are refused without being opened: a
// FIFO would block the build, a device would be read or changed.
TEST_F(SafeOutputTest, InputsThatAreNoFilesAreLeftAlone) {
    std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Row {
        std::string name;
        std::function<void(std::vector<std::string>&)> use;
        std::string message;
    } rows[] = {
        {"a FIFO as a source", [&](std::vector<std::string>& a) { a[10] = "ORBIT.DAT=" + fifo; },
         "source of entry 2 " + fifo + " is not a regular file"},
        {"a FIFO as the picture",
         [&](std::vector<std::string>& a) {
             a.insert(a.begin() + 1, {"--screen", fifo});
         },
         "picture " + fifo + " is not a regular file"},
        {"a device as a source", [&](std::vector<std::string>& a) { a[11] = "SETUP.CFG=/dev/zero"; },
         "source of entry 3 /dev/zero is not a regular file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = BuildArgs(ValidEntries());
        row.use(args);
        std::vector<std::string> before = FolderContents();
        PackRun run = Pack(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "mox-pack: " + row.message + "\n");
        EXPECT_EQ(FolderContents(), before);
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
}

// A writable regular file at the output name is replaced, as a compiler
// replaces its output.
TEST_F(SafeOutputTest, AWritableFileIsReplaced) {
    std::string output = File("OUT.EXE", Pattern(7, 1));
    PackRun run = Pack(BuildArgs(ValidEntries()));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_GT(fs::file_size(output), 7u);
}

TEST_F(SafeOutputTest, PreviewKeepsItsInputToo) {
    std::string picture =
        File("art.bin", std::vector<uint8_t>(PackageData.ScreenImage, PackageData.ScreenImage + 4000));
    std::vector<uint8_t> bytes = ReadBytes(picture);
    PackRun run = Pack({"preview", picture, "--output", picture});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "mox-pack: the output " + picture + " is the input " + picture + "; it would be destroyed\n");
    EXPECT_EQ(ReadBytes(picture), bytes);
}

struct UmaskCase {
    const char* name;
    mode_t umask, mode;
};

void PrintTo(const UmaskCase& c, std::ostream* out) { *out << c.name; }

class OutputModeTest : public ScratchTest, public ::testing::WithParamInterface<UmaskCase> {};

TEST_P(OutputModeTest, FollowsTheUmask) {
    mode_t old = umask(GetParam().umask);
    PackRun run = Pack(BuildArgs(ValidEntries()));
    umask(old);
    ASSERT_EQ(run.code, 0) << run.err;
    struct stat status;
    ASSERT_EQ(stat((dir / "OUT.EXE").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Umasks, OutputModeTest,
                         ::testing::Values(UmaskCase{"Umask022", 022, 0755}, UmaskCase{"Umask077", 077, 0700},
                                           UmaskCase{"Umask002", 002, 0775}, UmaskCase{"Umask027", 027, 0750}),
                         [](const testing::TestParamInfo<UmaskCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace packtest
