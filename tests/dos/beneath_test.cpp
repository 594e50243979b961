// Opens beneath a drive's root: the kernel's resolution and the walk for
// kernels without it keep every path inside, and the walk refuses links.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "support/child.h"
#include "support/files.h"
#include "support/print.h"
#include "support/temp_folder.h"
#include "support/text.h"
#include "platform/linux/dos/beneath.h"

namespace {

struct BeneathCase {
    const char* name;
    const char* path;
    int flags;
    bool opensBeneath;  // through openat2
    bool opensByWalk;
};
void PrintTo(const BeneathCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("path", c.path), Field("opens beneath", c.opensBeneath),
             Field("opens by walk", c.opensByWalk));
}

class Beneath : public testing::TestWithParam<BeneathCase> {
protected:
    TempFolder base;
    int root = -1;
    void SetUp() override {
        fs::create_directories(base / "C/A");
        fs::create_directories(base / "OUT");
        WriteFile(base / "C/A/F.TXT", "inside");
        WriteFile(base / "OUT/SECRET", "secret");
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
    WriteFile(base / "F.TXT", "x");
    fs::create_symlink(base / "F.TXT", base / "LINK");
    int root = open("/", O_PATH | O_DIRECTORY);
    std::string path = (base / "LINK").string().substr(1);
    int opened = OpenBeneath(root, path.c_str(), O_RDONLY, 0, true);
    EXPECT_GE(opened, 0);
    close(opened);
    close(root);
}

}  // namespace

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include "platform/dos/dirs.h"
#include "platform/linux/dos/drives.h"
#include "platform/dos/files.h"

namespace {

// From here on this process's kernel answers openat2 with ENOSYS, as one
// from before openat2 would.
bool WithoutOpenat2() {
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter = {sizeof program / sizeof program[0], program};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

struct FallbackCase {
    const char* name;
    std::function<DosError()> operation;
    DosError expected;
};
void PrintTo(const FallbackCase& c, std::ostream* os) { PrintRow(os, c.name, Field("expected", c.expected)); }

class WithoutTheKernelsResolution : public testing::TestWithParam<FallbackCase> {};

// The file services on a kernel without openat2: the walk serves them, plain
// names work, links are refused and nothing outside is touched.
TEST_P(WithoutTheKernelsResolution, TheFileServicesWalk) {
    TempFolder base;
    fs::create_directories(base / "C/SUB");
    fs::create_directories(base / "OUT");
    WriteFile(base / "C/SUB/OLD.TXT", "old");
    fs::create_directory_symlink(base / "OUT", base / "C/LINK");
    ChildResult child = RunInChild([&] {
        std::string setting = "C=" + (base / "C").string();
        if (!WithoutOpenat2() || !StartDrives(setting.c_str(), (base / "C").c_str())) _exit(200);
        _exit(GetParam().operation());
    });
    EXPECT_EQ(child.exitCode, int(GetParam().expected));
    EXPECT_EQ(HostNames(base / "OUT"), "");
}

DosError CreateAndClose(const char* name) {
    DosFile file;
    DosError error = FileCreate(file, T(name), 1);
    return error ? error : FileClose(file);
}

INSTANTIATE_TEST_SUITE_P(
    Walk, WithoutTheKernelsResolution,
    testing::Values(FallbackCase{"Create", [] { return CreateAndClose("SUB\\NEW.TXT"); }, DosOk},
                    FallbackCase{"OpenExisting", [] {
                                     DosFile file;
                                     char bytes[3];
                                     DosError error = FileOpenForReading(file, T("SUB\\OLD.TXT"), 1);
                                     return error ? error : FileRead(file, bytes, 3);
                                 }, DosOk},
                    FallbackCase{"MakeDirAndRename", [] {
                                     DosError error = MakeDir(T("NEW"));
                                     return error ? error : FileRename(T("SUB\\OLD.TXT"), T("SUB\\RENAMED.TXT"));
                                 }, DosOk},
                    FallbackCase{"Erase", [] { return FileErase(T("SUB\\OLD.TXT")); }, DosOk},
                    FallbackCase{"CreateThroughALink", [] { return CreateAndClose("LINK\\NEW.TXT"); }, DosAccessDenied},
                    FallbackCase{"MakeDirThroughALink", [] { return MakeDir(T("LINK\\NEW")); }, DosAccessDenied}),
    [](const testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

}  // namespace
