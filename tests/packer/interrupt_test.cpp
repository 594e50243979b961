// A build that is interrupted (SIGINT, SIGTERM, SIGHUP) ends as the signal
// ends it and leaves no temporary file and no output behind.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "pack_fixture.h"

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
    std::vector<std::string> args = BuildArgs(entries);
    std::vector<std::string> before = FolderContents();

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(MOX_PACK)};
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(MOX_PACK, argv.data());
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!HasTemporaryFile(dir) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    bool writing = HasTemporaryFile(dir);
    kill(child, GetParam());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(writing) << "the build never began its output";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the build ended before the signal, status " << status;
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_EQ(FolderContents(), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace packtest
