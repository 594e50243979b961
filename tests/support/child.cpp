#include "support/child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/files.h"
#include "support/temp_folder.h"

namespace {

void Redirect(const fs::path& dir) {
    int in = open("/dev/null", O_RDONLY);
    int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(120);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    close(in);
    close(out);
    close(err);
}

// Polls, so that the watch runs and a child that hangs is killed at the
// deadline and fails its test instead of hanging the suite.
void Await(pid_t pid, const ChildOptions& options, ChildResult& result) {
    std::function<bool(pid_t)> watch = options.watch;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.deadlineSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
            // A child ended by signal 9 gives 128 + 9 = 137; the line above must run first, as
            // this one reads result.signal.
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + result.signal;
            return;
        }
        if (done < 0) return;
        if (watch && watch(pid)) watch = nullptr;
        usleep(1000);
    }
    kill(pid, SIGKILL);
    // This wait blocks until the killed child is reaped, and its status is dropped, so exitCode
    // stays -1 and signal 0.
    waitpid(pid, nullptr, 0);
}

}  // namespace

ChildResult RunInChild(const std::function<void()>& body, const ChildOptions& options) {
    fs::path dir = MakeTempDir("child");
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        Redirect(dir);
        if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) _exit(121);
        if (options.newSession) setsid();
        if (options.fileSizeLimit) {
            rlimit limit = {*options.fileSizeLimit, *options.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(122);
        }
        body();
        _exit(BodyReturned);
    }
    ChildResult result;
    if (pid < 0) return result;
    Await(pid, options, result);
    result.out = ReadFile(dir / "out");
    result.err = ReadFile(dir / "err");
    fs::remove_all(dir);
    return result;
}

ChildResult RunProgram(const std::vector<std::string>& argv, const ChildOptions& options) {
    return RunInChild(
        [&] {
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            if (options.environment) {
                std::vector<char*> envp;
                for (const std::string& e : *options.environment) envp.push_back(const_cast<char*>(e.c_str()));
                envp.push_back(nullptr);
                // The lookup uses the calling process's PATH, not the one in envp.
                execvpe(args[0], args.data(), envp.data());
            } else {
                execvp(args[0], args.data());
            }
            _exit(127);
        },
        options);
}

std::vector<std::string> BaseEnvironment() {
    std::vector<std::string> env;
    for (const char* name : {"PATH", "HOME", "TMPDIR"})
        if (const char* value = getenv(name)) env.push_back(std::string(name) + "=" + value);
    return env;
}
