// The Linux target that the end-to-end runs pack their installers for: the
// machine's own, or with MOX_TEST_TARGET set to the other processor's target
// (linux-arm64 on an x86-64 machine), that one, run through its emulator
// (qemu-aarch64-static), as the build found them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct TestTarget {
    std::string name;                 // mox-pack build's --target
    std::filesystem::path stub;       // the stub that target's installers carry
    std::filesystem::path program;    // the stub's program unstripped, where addr2line finds a report's line
    std::vector<std::string> runner;  // what runs a program of that target, before its own path
};

// Ends the test program with one line when MOX_TEST_TARGET names a target
// the build has no stub or emulator for.
const TestTarget& CurrentTarget();
