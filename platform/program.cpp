#include "platform/program.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/drives.h"
#include "platform/frontend.h"

extern char** environ;

void ProgramPath(Text& path) {
    char host[PATH_MAX];
    path.length = 0;
    if (realpath("/proc/self/exe", host)) DosPathOf(host, path);
}

void RunProgram(const Text& path, const Text& commandLine) {
    char host[PATH_MAX], folder[PATH_MAX];
    if (!HostPathOf(path, host, sizeof host)) return;
    bool inFolder = HostCurrentDir(folder, sizeof folder);
    // DOS hands a program one command tail of at most 126 characters.
    char tail[127];
    int length = commandLine.length < 126 ? commandLine.length : 126;
    memcpy(tail, commandLine.chars, length);
    tail[length] = 0;
    char* arguments[] = {host, length ? tail : nullptr, nullptr};
    ActiveFrontEnd->suspend();
    pid_t child = fork();
    if (child == 0) {
        if (inFolder && chdir(folder)) {}
        execve(host, arguments, environ);
        _exit(127);
    }
    if (child > 0)
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    ActiveFrontEnd->resume();
}
