// Runs a piece of the virtual machine in a forked child, since the machine
// ends its program with _exit; the parent sees the exit code and the output.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace fs = std::filesystem;

struct ChildResult {
    int exitCode = -1;  // -1 when the child did not exit normally
    std::string out, err;
};

// The exit code of a child whose body returned instead of ending the program.
constexpr int BodyReturned = 77;

// whileRunning, when given, runs in the parent with the child's pid before it
// waits for the child.
ChildResult RunInChild(const std::function<void()>& body, const std::function<void(pid_t)>& whileRunning = {});

// Runs a program with exactly the given environment, in dir.
ChildResult RunProgramFile(const std::string& path, const std::vector<std::string>& env, const fs::path& dir);

fs::path FreshDir(const std::string& tag);
std::string ReadBytes(const fs::path& path);

// A snapshot folder's files, in order, from 0001 on.
struct SnapshotFiles {
    std::string txt, bin;
};
std::vector<SnapshotFiles> ReadSnapshots(const fs::path& dir);
