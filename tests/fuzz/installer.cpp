// The whole installer, from the separation to the information program, fed
// random package blocks and archives: the headless console plays a fixed key
// script, and the sanitizers watch every read of the package's texts and
// numbers. Each input is the package block (zeros where it is short) and then
// the archive, which stands behind the program's bytes in the installer's file.
#include <fcntl.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// The block is the fuzzer's to fill in; the installer reads it as its own.
#define PackageData DeclaredPackageData
#include "format/package_block.h"
#undef PackageData
PackageBlock PackageData;

#include "installer/installer.h"
#include "platform/linux/dos/drives.h"
#include "platform/linux/dos/program.h"
#include "platform/pc/console.h"
#include "platform/linux/frontend.h"
#include "platform/pc/keyboard_buffer.h"
#include "platform/pc/ports.h"

namespace {

std::string folder;
jmp_buf ended;
FrontEnd fuzzFrontEnd;

// The program's end, and the start of the information program (whose bytes
// came from the input), both come back here.
void End(uint8_t, const char*, int) { longjmp(ended, 1); }
void Suspend() { longjmp(ended, 1); }

// Closes the files the ended run left open, as the end of its process
// would: the handles opened for writing and the one on the installer's own
// file. The machine's own descriptors, of the drive's root and of the files
// it holds (read-only), stay: it closes them itself, and a number closed
// behind its back may be another file's by then.
void CloseTheRunsHandles(const std::string& own) {
    std::vector<int> handles;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code failed;
        std::string target = std::filesystem::read_symlink(entry.path(), failed).string();
        int handle = std::stoi(entry.path().filename().string());
        int flags = fcntl(handle, F_GETFL);
        if (!failed && flags >= 0 && target.compare(0, folder.size(), folder) == 0 &&
            ((flags & O_ACCMODE) != O_RDONLY || target == own))
            handles.push_back(handle);
    }
    for (int handle : handles) close(handle);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* temp = getenv("TMPDIR");
    std::string base = std::string(temp && *temp ? temp : "/tmp") + "/mox-fuzz-installer-XXXXXX";
    if (!mkdtemp(base.data())) abort();
    folder = base;
    atexit([] { std::filesystem::remove_all(folder); });
    // A destination, the key at the banner and the final wait; then the
    // script runs out.
    setenv("MOX_KEYS", "OUT{Enter}xx", 1);
    fuzzFrontEnd = HeadlessFrontEnd;
    fuzzFrontEnd.end = End;
    fuzzFrontEnd.suspend = Suspend;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    memset(&PackageData, 0, sizeof PackageData);
    size_t block = size < sizeof PackageData ? size : sizeof PackageData;
    memcpy(&PackageData, data, block);
    std::string installer(size_t(ArchiveOffset), '\0');
    installer.append(reinterpret_cast<const char*>(data) + block, size - block);
    std::string own = folder + "/SETUP.EXE";
    int file = open(own.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || write(file, installer.data(), installer.size()) != ssize_t(installer.size())) abort();
    close(file);

    DestinationPath.length = 0;
    ConsoleStart();
    PortsStart();
    std::string drives = "C=" + folder;
    if (!StartDrives(drives.c_str(), folder.c_str()) || !StartProgramPath(own.c_str()) || !HeadlessFrontEnd.start())
        abort();
    ActiveFrontEnd = &fuzzFrontEnd;
    if (!setjmp(ended)) RunInstaller();
    CloseTheRunsHandles(own);
    return 0;
}
