// Opens beneath a drive's root: the kernel's resolution and the walk for
// kernels without it keep every path inside, and the walk refuses links.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "dos_machine.h"
#include "platform/dos/beneath.h"

namespace {

struct BeneathCase {
    const char* name;
    const char* path;
    int flags;
    bool opensBeneath;  // through openat2
    bool opensByWalk;
};

class Beneath : public testing::TestWithParam<BeneathCase> {
protected:
    TempFolder base;
    int root = -1;
    void SetUp() override {
        fs::create_directories(base / "C/A");
        fs::create_directories(base / "OUT");
        WriteHostFile(base / "C/A/F.TXT", "inside");
        WriteHostFile(base / "OUT/SECRET", "secret");
        fs::create_directory_symlink(base / "OUT", base / "C/OUTLINK");
        fs::create_directory_symlink("../OUT", base / "C/RELOUT");
        fs::create_directory_symlink("A", base / "C/INLINK");
        fs::create_directory_symlink(base / "C/A", base / "C/ABSIN");
        fs::create_symlink(base / "OUT/NEW", base / "C/FILELINK");
        root = open((base / "C").c_str(), O_PATH | O_DIRECTORY);
        ASSERT_GE(root, 0);
    }
    void TearDown() override { close(root); }
    void Check(int opened, bool expected) {
        EXPECT_EQ(opened >= 0, expected) << GetParam().path;
        if (opened >= 0) close(opened);
        EXPECT_EQ(HostNames(base / "OUT"), "SECRET");
    }
};

TEST_P(Beneath, StaysInsideTheRoot) {
    Check(OpenBeneath(root, GetParam().path, GetParam().flags, 0644, false), GetParam().opensBeneath);
}

TEST_P(Beneath, StaysInsideTheRootByWalking) {
    Check(OpenByWalk(root, GetParam().path, GetParam().flags, 0644), GetParam().opensByWalk);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Beneath,
    testing::Values(BeneathCase{"PlainFile", "A/F.TXT", O_RDONLY, true, true},
                    BeneathCase{"TheRootItself", ".", O_RDONLY | O_DIRECTORY, true, true},
                    BeneathCase{"CreateInside", "A/NEW.TXT", O_WRONLY | O_CREAT, true, true},
                    BeneathCase{"AbsoluteLinkOut", "OUTLINK/SECRET", O_RDONLY, false, false},
                    BeneathCase{"RelativeLinkOut", "RELOUT/SECRET", O_RDONLY, false, false},
                    BeneathCase{"CreateThroughLinkOut", "OUTLINK/NEW", O_WRONLY | O_CREAT, false, false},
                    BeneathCase{"CreateOverFileLinkOut", "FILELINK", O_WRONLY | O_CREAT, false, false},
                    BeneathCase{"RelativeLinkInside", "INLINK/F.TXT", O_RDONLY, true, false},
                    BeneathCase{"AbsoluteLinkInside", "ABSIN/F.TXT", O_RDONLY, false, false},
                    BeneathCase{"Missing", "A/NONE", O_RDONLY, false, false}),
    [](const testing::TestParamInfo<BeneathCase>& info) { return std::string(info.param.name); });

// The folder "/" holds every path: absolute links are followed there.
TEST(Beneath, TheHostRootFollowsAbsoluteLinks) {
    TempFolder base;
    WriteHostFile(base / "F.TXT", "x");
    fs::create_symlink(base / "F.TXT", base / "LINK");
    int root = open("/", O_PATH | O_DIRECTORY);
    std::string path = (base / "LINK").string().substr(1);
    int opened = OpenBeneath(root, path.c_str(), O_RDONLY, 0, true);
    EXPECT_GE(opened, 0);
    close(opened);
    close(root);
}

}  // namespace
