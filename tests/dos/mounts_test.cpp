// Host conditions that need a file system of their own: a full disk and one
// mounted read-only. Mounting takes root; elsewhere these tests are skipped.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/mount.h>
#include <unistd.h>

#include "support/files.h"
#include "support/temp_folder.h"
#include "support/text.h"
#include "platform/dos/dirs.h"
#include "platform/linux/dos/drives.h"
#include "platform/dos/files.h"

namespace {

// A small tmpfs mounted on a folder, unmounted at the end.
struct SmallDisk {
    fs::path folder;
    std::string failure;
    SmallDisk(const fs::path& at, const char* options, unsigned long flags) : folder(at) {
        fs::create_directories(folder);
        if (geteuid() != 0)
            failure = "mounting a tmpfs needs root, and the tests run as uid " + std::to_string(geteuid());
        else if (mount("tmpfs", folder.c_str(), "tmpfs", flags, options) != 0)
            failure = std::string("this machine refuses to mount a tmpfs: ") + strerror(errno);
    }
    ~SmallDisk() {
        if (failure.empty()) umount2(folder.c_str(), MNT_DETACH);
    }
};

TEST(Mounts, FullDiskIsAShortWrite) {
    TempFolder base;
    SmallDisk disk(base / "S", "size=16k", 0);
    if (!disk.failure.empty()) GTEST_SKIP() << disk.failure;
    std::string setting = "C=" + base.path.string() + ",S=" + disk.folder.string();
    ASSERT_TRUE(StartDrives(setting.c_str(), base.path.c_str()));
    DosFile file;
    ASSERT_EQ(FileCreate(file, T("S:\\BIG.DAT"), 1), DosOk);
    static char block[4096];
    DosError error = DosOk;
    int written = 0;
    while (written < 64 && (error = FileWrite(file, block, sizeof block)) == DosOk) ++written;
    EXPECT_EQ(error, DosDiskWriteShort);
    EXPECT_LT(written, 64) << "the disk never filled up";
    EXPECT_EQ(FileClose(file), DosOk);
    EXPECT_LT(fs::file_size(disk.folder / "BIG.DAT"), 64u * sizeof block);
}

TEST(Mounts, ReadOnlyFileSystemIsWriteProtected) {
    TempFolder base;
    SmallDisk disk(base / "W", "size=16k", MS_RDONLY);
    if (!disk.failure.empty()) GTEST_SKIP() << disk.failure;
    std::string setting = "C=" + base.path.string() + ",W=" + disk.folder.string();
    ASSERT_TRUE(StartDrives(setting.c_str(), base.path.c_str()));
    DosFile file;
    EXPECT_EQ(FileCreate(file, T("W:\\NEW.TXT"), 1), DosWriteProtected);
    EXPECT_EQ(MakeDir(T("W:\\NEW")), DosWriteProtected);
}

}  // namespace
