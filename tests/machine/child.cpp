/*
 * Forks a child to run a function or another program, and returns its exit code with what it wrote
 * to standard output and error. The child writes to two files in a fresh folder, which the parent
 * reads after the wait and then removes; unlike a pipe, a file does not fill up and block the
 * child meanwhile. ReadSnapshots only reads a folder of numbered file pairs.
 */
#include "child.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

int Collect(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void RedirectOutput(const fs::path& dir) {
    int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
}

}  // namespace

fs::path FreshDir(const std::string& tag) {
    std::string pattern = (fs::temp_directory_path() / ("mox-machine-" + tag + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ChildResult RunInChild(const std::function<void()>& body, const std::function<void(pid_t)>& whileRunning) {
    fs::path dir = FreshDir("child");
    // fork copies unwritten stdio buffers; left unflushed, the parent's text could turn up in the
    // child's output.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        RedirectOutput(dir);
        body();
        // _exit skips the stdio flush, so a body that returns must flush what it printed.
        _exit(BodyReturned);
    }
    if (whileRunning) whileRunning(pid);
    ChildResult result;
    result.exitCode = Collect(pid);
    result.out = ReadBytes(dir / "out");
    result.err = ReadBytes(dir / "err");
    fs::remove_all(dir);
    return result;
}

ChildResult RunProgramFile(const std::string& path, const std::vector<std::string>& env, const fs::path& dir) {
    fs::path outDir = FreshDir("program");
    std::vector<char*> argv = {const_cast<char*>(path.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& setting : env) envp.push_back(const_cast<char*>(setting.c_str()));
    envp.push_back(nullptr);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        RedirectOutput(outDir);
        // A relative path is looked up from dir, since chdir comes first; failure of either call
        // ends in 127.
        if (chdir(dir.c_str()) == 0) execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    ChildResult result;
    result.exitCode = Collect(pid);
    result.out = ReadBytes(outDir / "out");
    result.err = ReadBytes(outDir / "err");
    fs::remove_all(outDir);
    return result;
}

std::vector<SnapshotFiles> ReadSnapshots(const fs::path& dir) {
    std::vector<SnapshotFiles> shots;
    for (int i = 1;; ++i) {
        char base[16];
        std::snprintf(base, sizeof base, "%04d", i);
        fs::path txt = dir / (std::string(base) + ".txt");
        // The first missing number ends the list, so files after a gap are not read.
        if (!fs::exists(txt)) break;
        shots.push_back({ReadBytes(txt), ReadBytes(dir / (std::string(base) + ".bin"))});
    }
    return shots;
}
