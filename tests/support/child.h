// Children of a test: a piece of the virtual machine run in a forked child
// (the machine ends its program with _exit), or a program run as a script
// runs it. The parent sees the exit code and what the child wrote.
#pragma once
#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct ChildResult {
    int exitCode = -1;  // 128 + the signal for a child a signal ended; -1 for one killed at the deadline
    int signal = 0;     // the signal that ended the child, 0 for one that exited
    std::string out, err;
};

// The exit code of a child whose body returned instead of ending the program.
constexpr int BodyReturned = 77;

struct ChildOptions {
    // The whole environment of a program; without it the test's own.
    std::optional<std::vector<std::string>> environment;
    fs::path dir;             // the working folder; empty: the test's own
    bool newSession = false;  // no controlling terminal, as a program started by a service
    // Called about every millisecond with the child's pid while it runs,
    // until it returns true.
    std::function<bool(pid_t)> watch;
    // RLIMIT_FSIZE for the child: a write past it comes out short, then ends
    // the child by SIGXFSZ unless the child catches or ignores it.
    std::optional<rlim_t> fileSizeLimit;
    int deadlineSeconds = 120;  // a child still running then is killed
};

// Runs body in a forked child, standard input /dev/null and the output
// collected; a body that returns ends the child with BodyReturned.
ChildResult RunInChild(const std::function<void()>& body, const ChildOptions& options = {});

// Runs a program; argv[0] without a slash is looked up in PATH.
ChildResult RunProgram(const std::vector<std::string>& argv, const ChildOptions& options = {});

// PATH, HOME and TMPDIR of the test's environment, and nothing of the
// machine's settings that the person running the tests may have set.
std::vector<std::string> BaseEnvironment();
