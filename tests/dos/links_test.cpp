// A symbolic link at the last name of a file that is created, opened for
// writing, renamed or erased: the machine never writes through it, on a
// drive at the host's "/" as on one at a folder of its own. Reading follows
// links that stay on the drive, as before.
#include <gtest/gtest.h>

#include <functional>

#include "platform/linux/dos/drives.h"
#include "platform/dos/files.h"
#include "support/files.h"
#include "support/print.h"
#include "support/temp_folder.h"
#include "support/text.h"

namespace {

DosError Create(const char* name) {
    DosFile file;
    DosError error = FileCreate(file, T(name), 1);
    if (!error) error = FileWrite(file, "written", 7);
    if (!error) error = FileClose(file);
    return error;
}

DosError Overwrite(const char* name) {
    DosFile file;
    DosError error = FileOpen(file, T(name), 1);
    if (!error) error = FileWrite(file, "written", 7);
    if (!error) error = FileClose(file);
    return error;
}

DosError Read(const char* name) {
    DosFile file;
    char bytes[6];
    DosError error = FileOpenForReading(file, T(name), 1);
    if (!error) error = FileRead(file, bytes, 6);
    FileClose(file);
    return error;
}

struct LinkCase {
    const char* name;
    std::function<DosError()> operation;
    DosError atHostRoot;  // C=/
    DosError atFolder;    // C= the drive's own folder
};
void PrintTo(const LinkCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("at the host's root", c.atHostRoot), Field("at a folder", c.atFolder));
}

// The drive's folder C holds WORK, the start directory, with INSIDE.TXT and
// links to it (relative, so inside either drive), to a file and a folder
// outside C, and to a missing file outside C.
class LinkAtTheName : public testing::TestWithParam<LinkCase> {
protected:
    TempFolder base;
    void SetUp() override {
        fs::create_directories(base / "C/WORK");
        fs::create_directories(base / "OUT");
        WriteFile(base / "C/WORK/INSIDE.TXT", "inside");
        WriteFile(base / "OUT/TARGET.TXT", "target");
        fs::create_symlink("INSIDE.TXT", base / "C/WORK/INLINK.TXT");
        fs::create_symlink(base / "OUT/TARGET.TXT", base / "C/WORK/OUTLINK.TXT");
        fs::create_symlink(base / "OUT/NEW.TXT", base / "C/WORK/DANGLING.TXT");
    }
    void Check(const std::string& drives, DosError expected) {
        ASSERT_TRUE(StartDrives(drives.c_str(), (base / "C/WORK").c_str()));
        EXPECT_EQ(GetParam().operation(), expected);
        EXPECT_EQ(ReadFile(base / "C/WORK/INSIDE.TXT"), "inside");
        EXPECT_FALSE(IsExecutable(base / "C/WORK/INSIDE.TXT"));
        EXPECT_EQ(HostNames(base / "OUT"), "TARGET.TXT");
        EXPECT_EQ(ReadFile(base / "OUT/TARGET.TXT"), "target");
    }
};

TEST_P(LinkAtTheName, LeavesItsTargetAloneOnADriveAtTheHostsRoot) { Check("C=/", GetParam().atHostRoot); }

TEST_P(LinkAtTheName, LeavesItsTargetAloneOnADriveAtAFolder) {
    Check("C=" + (base / "C").string(), GetParam().atFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkAtTheName,
    testing::Values(
        LinkCase{"CreateOverALinkInside", [] { return Create("INLINK.TXT"); }, DosAccessDenied, DosAccessDenied},
        LinkCase{"CreateOverALinkOut", [] { return Create("OUTLINK.TXT"); }, DosAccessDenied, DosAccessDenied},
        LinkCase{"CreateOverALinkToNothing", [] { return Create("DANGLING.TXT"); }, DosAccessDenied,
                 DosAccessDenied},
        LinkCase{"OpenForWritingALinkInside", [] { return Overwrite("INLINK.TXT"); }, DosAccessDenied,
                 DosAccessDenied},
        LinkCase{"OpenForWritingALinkOut", [] { return Overwrite("OUTLINK.TXT"); }, DosAccessDenied,
                 DosAccessDenied},
        LinkCase{"RenameALinkToAProgramName", [] { return FileRename(T("INLINK.TXT"), T("RUN.EXE")); }, DosOk, DosOk},
        LinkCase{"EraseALinkInside", [] { return FileErase(T("INLINK.TXT")); }, DosOk, DosOk},
        LinkCase{"EraseALinkOut", [] { return FileErase(T("OUTLINK.TXT")); }, DosOk, DosAccessDenied},
        LinkCase{"ReadThroughALinkInside", [] { return Read("INLINK.TXT"); }, DosOk, DosOk},
        LinkCase{"ReadThroughALinkOut", [] { return Read("OUTLINK.TXT"); }, DosOk, DosAccessDenied},
        // /proc/self/root is a link that the kernel resolves by its own magic:
        // never followed, also where every other link is.
        LinkCase{"ReadThroughAMagicLink", [] { return Read("C:\\PROC\\SELF\\ROOT\\ETC\\HOSTNAME"); }, DosAccessDenied,
                 DosPathNotFound}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
