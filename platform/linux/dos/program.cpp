#include "platform/dos/program.h"

#include <string.h>

#include "platform/linux/disk_cache.h"
#include "platform/linux/host.h"
#include "platform/messages.h"

#include "platform/dos/dirs.h"
#include "platform/dos/drives.h"
#include "platform/pc/frontend.h"
#include "platform/linux/dos/resolve.h"

namespace {

Text ownPath;

}  // namespace

bool StartProgramPath(const char* hostFile) {
    const char* wrong = DosPathOf(hostFile, ownPath, true);
    if (wrong) Complain("the installer's own file ", wrong, 60);
    return !wrong;
}

void ProgramPath(Text& path) { Assign(path, ownPath); }

void RunProgram(const Text& path, const Text& commandLine) {
    static HostPath program, folder;
    if (!HostPathOf(path, false, program)) return;
    Text current;
    GetCurrentDir(current);
    bool inFolder = HostPathOf(current, true, folder);
    // DOS hands a program one command tail of at most 126 characters.
    char tail[127];
    int length = commandLine.length < 126 ? commandLine.length : 126;
    memcpy(tail, commandLine.chars, length);
    tail[length] = 0;
    char* arguments[] = {program.host, length ? tail : nullptr, nullptr};
    ActiveFrontEnd->suspend();
    // The program finds the files as written; the child has nothing to flush.
    FlushDiskCache();
    int child = HostFork();
    if (child == 0) {
        if (inFolder) HostChangeDir(folder.host);
        HostExecute(program.host, arguments, environ);
        HostExit(127);
    }
    // Every handler the console installs restarts an interrupted wait.
    if (child > 0) HostWait(child, nullptr);
    ActiveFrontEnd->resume();
}
