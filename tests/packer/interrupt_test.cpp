// A build that is interrupted (SIGINT, SIGTERM, SIGHUP) ends as the signal
// ends it and leaves no temporary file and no output behind.
#include <csignal>

#include <chrono>

#include "pack_fixture.h"
#include "support/child.h"

namespace packtest {
namespace {

class InterruptTest : public ScratchTest, public ::testing::WithParamInterface<int> {};

bool HasTemporaryFile(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(".OUT.EXE.", 0) == 0) return true;
    return false;
}

TEST_P(InterruptTest, LeavesNothingBehind) {
    std::vector<std::string> entries = ValidEntries();
    // A large sparse source keeps the build writing long enough to be interrupted.
    std::string big = File("big", {});
    fs::resize_file(big, uintmax_t(1) << 30);
    entries[1] = "ORBIT.DAT=" + big;
    std::vector<std::string> argv = BuildArgs(entries);
    argv.insert(argv.begin(), MOX_PACK);
    std::vector<std::string> before = FolderContents();

    // The signal comes once the output is begun, or after 20 s without it.
    bool writing = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    ChildOptions interrupt;
    interrupt.watch = [&](pid_t pid) {
        writing = HasTemporaryFile(dir);
        if (!writing && std::chrono::steady_clock::now() < deadline) return false;
        kill(pid, GetParam());
        return true;
    };
    ChildResult run = RunProgram(argv, interrupt);
    ASSERT_TRUE(writing) << "the build never began its output";
    ASSERT_NE(run.signal, 0) << "the build ended before the signal, exit code " << run.exitCode << ": " << run.err;
    EXPECT_EQ(run.signal, GetParam());
    EXPECT_EQ(FolderContents(), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace packtest
