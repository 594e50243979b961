// Two installers at once: the temporary files and the files one unpacks are
// held by it from their creation, so that a second one that meets them ends
// with the run-time report before it changes a byte, and the first installs
// exactly its own release.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "support/installer_run.h"
#include "support/print.h"

namespace {

// A C: drive with the start folders WORKA and WORKB, and two releases of
// different bytes and names, each with a large file and a large word-encoded
// one below SUB, so that every stage lasts long enough to be caught.
struct TwoReleases {
    fs::path root = MakeTempDir("held");
    fs::path sources = MakeTempDir("held-src");
    fs::path a = root / "WORKA/SETUP.EXE", b = root / "WORKB/SETUP.EXE";
    std::map<std::string, std::string> bytesA, bytesB;  // installed name -> bytes

    TwoReleases() {
        bytesA = Pack(a, {"A.TXT", "B.TXT", "C.TXT", "SUB/", "D.DAT", "E.DA_", "F.DAT", "G.DAT"}, 1);
        bytesB = Pack(b, {"P.TXT", "Q.TXT", "R.TXT", "SUB/", "S.DAT", "X.DA_", "T.DAT", "U.DAT"}, 101);
    }
    ~TwoReleases() {
        fs::remove_all(root);
        fs::remove_all(sources);
    }
    std::map<std::string, std::string> Pack(const fs::path& installer, const std::vector<std::string>& names,
                                            unsigned seed) {
        std::vector<std::string> entries;
        std::map<std::string, std::string> installed;
        std::string folder;
        for (const std::string& name : names) {
            if (name.back() == '/') {
                entries.push_back(name);
                folder = name;
                continue;
            }
            bool large = name[0] == 'D' || name[0] == 'S' || name.back() == '_';
            std::string bytes = PatternBytes(large ? 3000000 : 1000, seed++);
            WriteFile(sources / (name + std::to_string(seed)), bytes);
            entries.push_back(name + "=" + (sources / (name + std::to_string(seed))).string());
            installed[folder + (name.back() == '_' ? name.substr(0, name.size() - 1) + "C" : name)] = bytes;
        }
        fs::create_directories(installer.parent_path());
        ::Pack(installer, entries);
        return installed;
    }
    RunResult Run(const fs::path& installer, const std::string& destination, std::function<bool(int)> watch = {}) {
        return RunInstaller({installer, installer.parent_path(), destination + "{Enter}{Enter}{Enter}", "", root,
                             std::move(watch)});
    }
    // Every file of the release in dest with its own bytes, and no temporary file.
    static void ExpectInstalled(const fs::path& dest, const std::map<std::string, std::string>& bytes) {
        for (const auto& [name, content] : bytes) EXPECT_TRUE(ReadFile(dest / name) == content) << name;
        EXPECT_FALSE(fs::exists(dest / "SUB/TEMPUNP.TMP"));
    }
};

// Whether the process holds a lock of flock's kind, as the kernel lists it.
// Whether the process holds a lock of flock's kind on the file, as the kernel
// lists them ("1: FLOCK  ADVISORY  WRITE pid major:minor:inode 0 EOF").
bool HoldsALockOn(int pid, const fs::path& file) {
    struct stat info;
    if (stat(file.c_str(), &info) != 0) return false;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, device;
        int holder = 0;
        fields >> number >> kind >> advisory >> mode >> holder >> device;
        if (kind == "FLOCK" && holder == pid && device.substr(device.rfind(':') + 1) == std::to_string(info.st_ino))
            return true;
    }
    return false;
}

// Waits until the process has stopped; false when it has ended instead.
bool WaitStopped(int pid) {
    for (;;) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        size_t close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size()) return false;
        char state = line[close + 2];
        if (state == 'T' || state == 't') return true;
        if (state == 'Z' || state == 'X') return false;
        std::this_thread::sleep_for(std::chrono::microseconds(10));
    }
}

// A watch that lets the installer run in slices of some tens of microseconds,
// so that each stage of it lasts long enough to be met: between two slices,
// while it is stopped, step is called with its pid and the slice's number,
// until step returns true or the installer ends.
std::function<bool(int)> Crawl(std::function<bool(int, int)> step) {
    return [step](int pid) {
        for (int slice = 0;; ++slice) {
            kill(pid, SIGSTOP);
            if (!WaitStopped(pid)) return true;
            bool done = step(pid, slice);
            kill(pid, SIGCONT);
            if (done) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    };
}

// A watch that stops the installer once it holds the file held and has not
// yet made notYet, runs second to its end meanwhile, and lets it go on.
std::function<bool(int)> StopAndRun(const fs::path& held, const fs::path& notYet, std::function<void()> second,
                                    bool& met) {
    return Crawl([=, &met](int pid, int) {
        if (fs::exists(notYet) || !HoldsALockOn(pid, held)) return false;
        met = true;
        second();
        return true;
    });
}

// The first installer runs from WORKA into DEST; a stage is while one file
// below the drive exists and another does not yet.
struct StageCase {
    const char* name;
    const char* exists;
    const char* notYet;
};
void PrintTo(const StageCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("exists", c.exists), Field("not yet", c.notYet));
}

class SecondInstaller : public testing::TestWithParam<StageCase> {
protected:
    TwoReleases r;
    bool met = false;
    // Runs the first installer, stopped at the stage while second runs.
    RunResult RunStopped(std::function<void()> second) {
        const StageCase& c = GetParam();
        RunResult a = r.Run(r.a, "C:\\DEST", StopAndRun(r.root / c.exists, r.root / c.notYet, second, met));
        EXPECT_TRUE(met) << "the first installer was never stopped at the stage";
        return a;
    }
};

// The second installer starts in the same folder while the first is stopped
// at the stage: it meets the first one's TEMPINST.MOX.
TEST_P(SecondInstaller, FromTheSameFolderEndsWith5AndChangesNothing) {
    fs::path second = r.root / "WORKA/SECOND.EXE";
    fs::rename(r.b, second);
    fs::path temp = r.root / "WORKA/TEMPINST.MOX";
    RunResult b;
    std::string tempBefore, tempAfter;
    RunResult a = RunStopped([&] {
        tempBefore = ReadFile(temp);
        b = r.Run(second, "C:\\DESTB");
        tempAfter = ReadFile(temp);
    });
    EXPECT_EQ(b.exitCode, 5) << b.out << b.err;
    EXPECT_EQ(b.out.substr(0, 18), "Runtime error 005 ") << b.out;
    EXPECT_TRUE(tempAfter == tempBefore) << "the second installer changed the first one's TEMPINST.MOX";
    EXPECT_FALSE(fs::exists(r.root / "DESTB"));
    EXPECT_EQ(a.exitCode, 0) << a.out << a.err;
    TwoReleases::ExpectInstalled(r.root / "DEST", r.bytesA);
    EXPECT_FALSE(fs::exists(temp));
}

// The second installer starts from a folder of its own into the same
// destination; its release has other names, so that it gets as far as the
// files both make: SUB and TEMPUNP.TMP.
TEST_P(SecondInstaller, FromAnotherFolderIntoTheSameDestinationMeetsOnlyWhatBothMake) {
    RunResult b;
    RunResult a = RunStopped([&] { b = r.Run(r.b, "C:\\DEST"); });
    EXPECT_EQ(a.exitCode, 0) << a.out << a.err;
    TwoReleases::ExpectInstalled(r.root / "DEST", r.bytesA);
    if (GetParam().exists == std::string("DEST/SUB/TEMPUNP.TMP")) {
        // Only the first one's TEMPUNP.TMP stands in its way.
        EXPECT_EQ(b.exitCode, 5) << b.out << b.err;
        EXPECT_EQ(b.out.substr(0, 18), "Runtime error 005 ") << b.out;
    } else {
        // The files of its own do not meet the first one's: it installs.
        EXPECT_EQ(b.exitCode, 0) << b.out << b.err;
        TwoReleases::ExpectInstalled(r.root / "DEST", r.bytesB);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, SecondInstaller,
                         testing::Values(StageCase{"BeforeUnpacking", "WORKA/TEMPINST.MOX", "DEST"},
                                         StageCase{"WhileUnpacking", "DEST/SUB/D.DAT", "DEST/SUB/E.DA_"},
                                         StageCase{"WhileDecodingAWordEntry", "DEST/SUB/TEMPUNP.TMP", "DEST/SUB/E.DAC"}),
                         [](const testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

// Two installers racing from one folder: the first crawls, and the second
// starts at full speed after several numbers of its slices, from before the
// first has begun to well into its unpacking. They never both end 0 when the
// second runs while the first holds the temporary archive, and one that ends
// 0 has installed its own release, byte for byte.
TEST(SecondInstaller, RacingFromTheSameFolderNeverBothSucceedNorMixTheirBytes) {
    int startedWhileHeld = 0;
    for (int startSlice : {0, 1, 2, 5, 10, 20, 50, 100}) {
        SCOPED_TRACE("second started after " + std::to_string(startSlice) + " slices");
        TwoReleases r;
        fs::path second = r.root / "WORKA/SECOND.EXE";
        fs::rename(r.b, second);
        fs::path temp = r.root / "WORKA/TEMPINST.MOX";
        RunResult b;
        std::thread racer;
        // Whether the first held the temporary archive when the second
        // started, and still when it ended: the second's whole run then met it.
        bool heldAtStart = false, heldAtEnd = false, started = false;
        RunResult a = r.Run(r.a, "C:\\DESTA", Crawl([&](int pid, int slice) {
            if (slice == startSlice) {
                started = true;
                heldAtStart = HoldsALockOn(pid, temp);
                racer = std::thread([&, pid] {
                    b = r.Run(second, "C:\\DESTB");
                    heldAtEnd = HoldsALockOn(pid, temp);
                });
            }
            return false;
        }));
        if (racer.joinable()) racer.join();
        // The first may end before the slice that would start the second.
        if (!started) b = r.Run(second, "C:\\DESTB");
        // A second that ran while the first held the file ends before
        // changing it; one started before or ended after may win, as two
        // installs one after the other both do. One that ends 0 has
        // installed its own bytes.
        if (heldAtStart && heldAtEnd) {
            ++startedWhileHeld;
            EXPECT_FALSE(a.exitCode == 0 && b.exitCode == 0) << "both ended 0";
        }
        EXPECT_TRUE(a.exitCode == 0 || b.exitCode == 0) << a.out << b.out;
        if (a.exitCode == 0) TwoReleases::ExpectInstalled(r.root / "DESTA", r.bytesA);
        if (b.exitCode == 0) TwoReleases::ExpectInstalled(r.root / "DESTB", r.bytesB);
        for (const RunResult* run : {&a, &b})
            if (run->exitCode != 0) EXPECT_EQ(run->out.substr(0, 18), "Runtime error 005 ") << run->out << run->err;
    }
    EXPECT_GT(startedWhileHeld, 0) << "no timing ran the second while the first held the file";
}

// A TEMPINST.MOX that an installer killed while holding it left behind has
// no holder any more: the next installer replaces it and installs.
TEST(SecondInstaller, AfterAKilledOneReplacesItsTempArchive) {
    TwoReleases r;
    fs::path temp = r.root / "WORKA/TEMPINST.MOX";
    RunResult killed = r.Run(r.a, "C:\\DEST", Crawl([&](int pid, int) {
        if (!HoldsALockOn(pid, temp)) return false;
        kill(pid, SIGKILL);
        return true;
    }));
    EXPECT_EQ(killed.exitCode, 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(temp));
    fs::path second = r.root / "WORKA/SECOND.EXE";
    fs::rename(r.b, second);
    RunResult b = r.Run(second, "C:\\DESTB");
    EXPECT_EQ(b.exitCode, 0) << b.out << b.err;
    TwoReleases::ExpectInstalled(r.root / "DESTB", r.bytesB);
    EXPECT_FALSE(fs::exists(temp));
}

// The same release from another folder into the same destination meets the
// first file the first installer made.
TEST(SecondInstaller, OfTheSameReleaseIntoTheSameDestinationEndsWith5AtTheFirstFile) {
    TwoReleases r;
    fs::copy_file(r.a, r.b, fs::copy_options::overwrite_existing);
    RunResult b;
    bool met = false;
    RunResult a = r.Run(r.a, "C:\\DEST", StopAndRun(r.root / "DEST/SUB/D.DAT", r.root / "DEST/SUB/E.DA_",
                                                    [&] { b = r.Run(r.b, "C:\\DEST"); }, met));
    ASSERT_TRUE(met);
    EXPECT_EQ(b.exitCode, 5) << b.out << b.err;
    EXPECT_EQ(a.exitCode, 0) << a.out << a.err;
    TwoReleases::ExpectInstalled(r.root / "DEST", r.bytesA);
}

}  // namespace
