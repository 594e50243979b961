// A packed installer driven through tmux, as a person at a terminal uses it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc/console.h"
#include "screen/layout.h"
#include "support/child.h"
#include "support/files.h"
#include "support/print.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What a program writes to standard output. A program that leaves a daemon
// behind (the tmux server) hands it the output files, which is harmless.
std::string Output(const std::vector<std::string>& arguments) { return RunProgram(arguments).out; }

// Display columns of a line up to a byte offset (the glyphs are UTF-8).
int ColumnOf(const std::string& line, size_t offset) {
    int column = 0;
    for (size_t i = 0; i < offset; ++i) column += (uint8_t(line[i]) & 0xC0) != 0x80;
    return column;
}

// The colours that capture-pane -e shows in effect where offset starts: the
// last foreground and background set before it, "" for the terminal's own.
std::string PenAt(const std::string& capture, size_t offset) {
    std::string foreground, background;
    static const std::regex sgr("\x1b\\[([0-9;]*)m");
    std::string before = capture.substr(0, offset);
    for (std::sregex_iterator at(before.begin(), before.end(), sgr), end; at != end; ++at) {
        std::vector<std::string> numbers;
        std::istringstream parameters((*at)[1].str());
        for (std::string number; std::getline(parameters, number, ';');) numbers.push_back(number);
        if (numbers.empty()) numbers.push_back("0");
        for (size_t i = 0; i < numbers.size(); ++i) {
            int n = std::stoi("0" + numbers[i]);
            // 38;5;n and 38;2;r;g;b carry their colour in the numbers after.
            size_t width = (n == 38 || n == 48) && i + 1 < numbers.size() ? (numbers[i + 1] == "5" ? 3 : 5) : 1;
            std::string colour;
            for (size_t j = i; j < i + width && j < numbers.size(); ++j) colour += (j > i ? ";" : "") + numbers[j];
            i += width - 1;
            if (n == 0) foreground = background = "";
            if (n == 39) foreground = "";
            if (n == 49) background = "";
            if ((n >= 30 && n <= 38) || (n >= 90 && n <= 97)) foreground = colour;
            if ((n >= 40 && n <= 48) || (n >= 100 && n <= 107)) background = colour;
        }
    }
    return foreground + "/" + background;
}

// What the tmux tests need and this machine lacks: tmux, bash for a shell
// with job control, the built sample installer; empty when all is there.
std::string MissingForTmux(bool withBash) {
    if (Output({"sh", "-c", withBash ? "command -v tmux && command -v bash" : "command -v tmux"}).empty())
        return withBash ? "tmux or bash is not installed" : "tmux is not installed";
    if (!fs::exists(MOX_SAMPLE_INSTALLER)) return "the sample installer has not been built";
    return "";
}

// A tmux server of the test's own, on a socket of its own, and the folder its
// window works in; both go with it. kind names the socket and the folder.
class TmuxServer {
  public:
    explicit TmuxServer(const std::string& kind) {
        static int servers;
        socket = "mox-" + kind + "-" + std::to_string(getpid()) + "-" + std::to_string(++servers);
        folder = MakeTempDir(kind);
    }
    ~TmuxServer() {
        Tmux({"kill-server"});
        if (!socketPath.empty()) fs::remove(socketPath);
        fs::remove_all(folder);
    }
    TmuxServer(const TmuxServer&) = delete;
    TmuxServer& operator=(const TmuxServer&) = delete;
    std::string Tmux(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"tmux", "-L", socket, "-f", "/dev/null"});
        return Output(arguments);
    }
    std::string Text() const { return Tmux({"capture-pane", "-p"}); }
    std::string Show(const std::string& format) const { return Tmux({"display", "-p", format}); }
    // Polls the window's text until it holds marker; false after the deadline.
    bool WaitFor(const std::string& marker, double seconds = 10) const {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            if (Text().find(marker) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The process that the window's shell started in the folder and that
    // wrote its number to pid.
    pid_t Pid() const { return pid_t(std::stol("0" + ReadFile(folder / "pid"))); }

    fs::path folder;

  protected:
    // Once the server runs: its socket, to remove at the end.
    void NoteSocket() {
        socketPath = Show("#{socket_path}");
        if (!socketPath.empty()) socketPath.pop_back();
    }

  private:
    std::string socket, socketPath;
};

// One tmux server with one window, running the installer in a folder of its
// own from a shell that records the terminal's modes before and after it and
// then prints its exit status. launcher: a command that runs the installer
// in the same process (prlimit with its limits), and a space; installer: the
// command that runs it.
class Session : public TmuxServer {
  public:
    // drives: a MOX_DRIVES setting, with FOLDER standing for the folder;
    // settings: more of the window's environment, NAME=VALUE.
    Session(int columns, int rows, const std::string& drives = "", const std::vector<std::string>& settings = {},
            const std::string& launcher = "", const std::string& installer = MOX_SAMPLE_INSTALLER)
        : TmuxServer("terminal") {
        std::string setting = std::regex_replace(drives, std::regex("FOLDER"), folder.string());
        std::string command = "cd '" + folder.string() + "' && stty -g > stty-before; sh -c 'echo $$ > pid; exec " +
                              (drives.empty() ? "" : "env MOX_DRIVES=" + setting + " ") +
                              launcher + installer +
                              "'; echo \"EXIT=$?\"; stty -g > stty-after; sleep 600";
        started = Clock::now();
        std::vector<std::string> arguments = {"new-session", "-d", "-x", std::to_string(columns), "-y",
                                              std::to_string(rows), "-e", "COLORTERM=truecolor", "-e",
                                              "MOX_CONSOLE=terminal"};
        for (const std::string& setting : settings) arguments.insert(arguments.end(), {"-e", setting});
        arguments.push_back(command);
        Tmux(arguments);
        NoteSocket();
    }
    void Keys(const std::vector<std::string>& keys) const {
        std::vector<std::string> arguments = {"send-keys"};
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        Tmux(arguments);
    }
    // Waits until the installer sleeps waiting for a key, as it does only at
    // the field: the kernel names the wait it sleeps in (a retrace is a
    // timed sleep, a key a poll of the terminal); false after the deadline.
    bool WaitForKeyWait(double seconds = 10) const {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            if (ReadFile("/proc/" + std::to_string(Pid()) + "/wchan").find("poll") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    double SecondsSinceStart() const { return std::chrono::duration<double>(Clock::now() - started).count(); }
    // The exit status that the shell printed after the installer, -1 before.
    int ExitStatus() const {
        if (!WaitFor("EXIT=")) return -1;
        std::string text = Text();
        return std::stoi(text.substr(text.find("EXIT=") + 5));
    }
    // After the installer: the modes as before, the normal screen, the cursor
    // shown, no sequence left half-written, and the shell printing in the
    // terminal's own colours.
    void ExpectTerminalGivenBack() const {
        ASSERT_TRUE(WaitFor("EXIT=")) << Text();
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!fs::exists(folder / "stty-after") && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(ReadFile(folder / "stty-after"), ReadFile(folder / "stty-before"));
        EXPECT_EQ(Show("#{alternate_on} #{cursor_flag}"), "0 1\n");
        EXPECT_EQ(Tmux({"capture-pane", "-p", "-P"}), "\n");
        std::string colours = Tmux({"capture-pane", "-p", "-e"});
        EXPECT_EQ(PenAt(colours, colours.find("EXIT=")), "/") << colours;
    }
    // Waits until the installer no longer waits for a key: it has read one.
    bool WaitUntilBusy(double seconds = 10) const {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            if (ReadFile("/proc/" + std::to_string(Pid()) + "/wchan").find("poll") == std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

  private:
    Clock::time_point started;
};

class TerminalSession : public testing::Test {
  protected:
    void SetUp() override {
        std::string missing = MissingForTmux(false);
        if (!missing.empty()) GTEST_SKIP() << missing;
    }
    // At the destination field, with the picture up.
    void ReachPrompt(const Session& session) const {
        ASSERT_TRUE(session.WaitFor("destination")) << session.Text();
        ASSERT_TRUE(session.WaitFor("\u2591\u2591\u2591\u2591")) << session.Text();
    }
};

TEST_F(TerminalSession, ShowsThePictureAfterTheFades) {
    Session session(100, 30);
    ASSERT_TRUE(session.WaitFor("destination")) << session.Text();
    double seconds = session.SecondsSinceStart();
    // Two fades of 64 retraces at 70 frames a second come first.
    EXPECT_GT(seconds, 1.2);
    EXPECT_LT(seconds, 5.0);
    EXPECT_EQ(session.Show("#{alternate_on}"), "1\n");

    std::string text = session.Text();
    for (const char* seen : {"\u25A0 user input", "\u25A0 unpacking files", "\u25A0 done!", "\u2591\u2591\u2591"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen << "\n" << text;
    // Centred: the screen starts at column 11, row 3 of the 100x30 window.
    const int left = 10, top = 2;
    std::istringstream lines(text);
    std::string line;
    for (int row = 0; row < top + PromptRow; ++row) std::getline(lines, line);
    ASSERT_NE(line.find("destination"), std::string::npos) << text;
    // Columns and rows counted from 0.
    EXPECT_EQ(ColumnOf(line, line.find("destination")), left + PromptColumn - 1);
    EXPECT_EQ(session.Show("#{cursor_flag} #{cursor_x} #{cursor_y}"),
              "1 " + std::to_string(left + FieldColumn - 1) + " " + std::to_string(top + FieldRow - 1) + "\n");

    // 24-bit colours, and the last step of the fade-in sent exactly: the
    // label is full white on black.
    std::string colours = session.Tmux({"capture-pane", "-p", "-e"});
    EXPECT_NE(colours.find("38;2;255;255;255"), std::string::npos);
    EXPECT_NE(colours.find("\33[5m"), std::string::npos) << "the active lamp blinks";
    // The margins left of the screen are black, as the VGA's border.
    std::istringstream colourLines(colours);
    for (int row = 0; std::getline(colourLines, line) && row < top + ScreenRows; ++row) {
        if (row < top) continue;
        size_t screenStart = line.find("\33[", line.find(std::string(left, ' ')));
        EXPECT_EQ(PenAt(line, screenStart), "/48;5;16") << "row " << row << ": " << line;
        EXPECT_NE(line.find("48;5;16m" + std::string(left, ' ')), std::string::npos) << "row " << row << ": " << line;
    }

    session.Keys({"Escape"});
    EXPECT_EQ(session.ExitStatus(), 0) << session.Text();
    session.ExpectTerminalGivenBack();
}

// Waiting for a key sleeps in the host: a sanity bound on the CPU time the
// installer takes at the prompt, read from /proc.
TEST_F(TerminalSession, WaitingForAKeySleeps) {
    Session session(100, 30);
    ReachPrompt(session);
    auto cpuSeconds = [&] {
        std::string stat = ReadFile("/proc/" + std::to_string(session.Pid()) + "/stat");
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::stol(field);
        return double(ticks) / double(sysconf(_SC_CLK_TCK));
    };
    double before = cpuSeconds();
    auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    double used = cpuSeconds() - before;
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LT(used / elapsed, 0.05) << used << " s of CPU in " << elapsed << " s";
}

// A whole install at the terminal, from the prompt to the terminal given back.
void ExpectInstallGivesTheTerminalBack(const Session& session) {
    // Relative to the start folder, so that it fits the field wherever the
    // temporary folder lies.
    std::string typed = ".\\dest";
    session.Keys({"-l", typed});
    ASSERT_TRUE(session.WaitFor(typed)) << session.Text();
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("MOX ORBIT")) << session.Text();
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("press any key to exit")) << session.Text();
    ASSERT_TRUE(session.WaitForKeyWait()) << session.Text();
    session.Keys({"Enter"});
    // The Enter typed during the last fade, after the last key read, is the
    // one the information program waits for, as DOS leaves it in the BIOS
    // buffer.
    ASSERT_TRUE(session.WaitUntilBusy()) << session.Text();
    session.Keys({"Enter"});
    // The information program runs on the normal screen, after the stream
    // of the first messages.
    EXPECT_EQ(session.ExitStatus(), 0) << session.Text();
    std::string colours = session.Tmux({"capture-pane", "-p", "-e"});
    ASSERT_NE(colours.find("Press Enter to return."), std::string::npos) << session.Text();
    EXPECT_EQ(PenAt(colours, colours.find("Press Enter to return.")), "/") << "the information program's own colours";
    EXPECT_NE(session.Text().find("file allocation index read..."), std::string::npos) << session.Text();
    session.ExpectTerminalGivenBack();
    EXPECT_TRUE(fs::exists(session.folder / "DEST" / "DOCS" / "MOX-INFO.EXE"));
    EXPECT_FALSE(fs::exists(session.folder / "TEMPINST.MOX"));
}

// tmux takes UTF-8 whatever the locale says: the terminal is asked, not the
// locale.
TEST_F(TerminalSession, ShowsThePictureInTmuxInTheCLocale) {
    Session session(100, 30, "", {"LANG=C", "LC_ALL=C"});
    ReachPrompt(session);
    session.Keys({"Escape"});
    EXPECT_EQ(session.ExitStatus(), 0) << session.Text();
    session.ExpectTerminalGivenBack();
}

// A run-time report from the full screen: a destination on a write-protected
// drive fails at the first entry.
TEST_F(TerminalSession, ARunTimeReportGivesTheTerminalBack) {
    Session session(100, 30, "C=/,D=FOLDER/locked:ro");
    fs::create_directories(session.folder / "locked" / "OUT");
    ReachPrompt(session);
    session.Keys({"-l", "D:\\OUT"});
    ASSERT_TRUE(session.WaitFor("D:\\OUT")) << session.Text();
    session.Keys({"Enter"});
    ASSERT_TRUE(session.WaitFor("MOX ORBIT")) << session.Text();
    session.Keys({"Enter"});
    EXPECT_EQ(session.ExitStatus(), 150) << session.Text();
    EXPECT_NE(session.Text().find("Runtime error 150 at "), std::string::npos) << session.Text();
    session.ExpectTerminalGivenBack();
}

TEST_F(TerminalSession, InstallsAndGivesTheTerminalBack) {
    Session session(100, 30);
    ReachPrompt(session);
    ExpectInstallGivesTheTerminalBack(session);
}

// The other processor's installer (arm64 on x86-64) under its emulator: its
// own waits for input, console output and child process at a real terminal.
TEST_F(TerminalSession, TheOtherProcessorsInstallerInstallsAndGivesTheTerminalBack) {
    if (std::string(MOX_OTHER_EMULATOR).empty()) GTEST_SKIP() << "no emulator for " MOX_OTHER_TARGET;
    Session session(100, 30, "", {}, "", MOX_OTHER_EMULATOR " " MOX_OTHER_SAMPLE_INSTALLER);
    ReachPrompt(session);
    ExpectInstallGivesTheTerminalBack(session);
}

struct Ending {
    const char* name;
    int signal;  // 0: Ctrl-C typed at the field
    int exitStatus;
};
void PrintTo(const Ending& c, std::ostream* os) {
    PrintRow(os, c.name, Field("signal", c.signal), Field("exit status", c.exitStatus));
}

class Endings : public TerminalSession, public testing::WithParamInterface<Ending> {};

// However the program ends at the field, the terminal is given back.
TEST_P(Endings, GiveTheTerminalBack) {
    Session session(100, 30);
    ReachPrompt(session);
    if (GetParam().signal)
        kill(session.Pid(), GetParam().signal);
    else
        session.Keys({"C-c"});
    EXPECT_EQ(session.ExitStatus(), GetParam().exitStatus) << session.Text();
    session.ExpectTerminalGivenBack();
    if (!GetParam().signal) {
        // The break notice stands on the normal screen, after the program.
        std::string text = session.Text();
        size_t notice = text.find("^C");
        ASSERT_NE(notice, std::string::npos) << text;
        EXPECT_LT(notice, text.find("EXIT="));
    }
}

// Every signal whose default action ends the program ends it so, the
// terminal given back first: those that end it or dump core, a fault sent
// from outside, and a real-time one.
INSTANTIATE_TEST_SUITE_P(
    Table, Endings,
    testing::Values(Ending{"CtrlC", 0, 255}, Ending{"Sigterm", SIGTERM, 128 + SIGTERM},
                    Ending{"Sighup", SIGHUP, 128 + SIGHUP}, Ending{"Sigusr1", SIGUSR1, 128 + SIGUSR1},
                    Ending{"Sigusr2", SIGUSR2, 128 + SIGUSR2}, Ending{"Sigalrm", SIGALRM, 128 + SIGALRM},
                    Ending{"Sigxcpu", SIGXCPU, 128 + SIGXCPU}, Ending{"Sigsegv", SIGSEGV, 128 + SIGSEGV},
                    Ending{"Sigrtmax", 64, 128 + 64}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

// SIGWINCH as fast as a shell can send it, for seconds: the installer takes
// the keys typed meanwhile, draws them, and ends as ever.
TEST_F(TerminalSession, AFloodOfResizesLeavesTheFieldWorking) {
    Session session(100, 30);
    ReachPrompt(session);
    ChildResult flood;
    std::string loop = "while kill -WINCH " + std::to_string(session.Pid()) + "; do :; done";
    std::thread sender([&] { flood = RunProgram({"timeout", "5", "sh", "-c", loop}); });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    session.Keys({"-l", "abc"});
    // Drawn while the flood goes on.
    bool drawn = session.WaitFor("abc\u2591\u2591\u2591", 3.5);
    sender.join();
    // timeout's own status: the loop ran until stopped, so the installer was
    // there for every signal.
    EXPECT_EQ(flood.exitCode, 124) << flood.err;
    ASSERT_TRUE(drawn) << session.Text();
    session.Keys({"Escape"});
    EXPECT_EQ(session.ExitStatus(), 0) << session.Text();
    session.ExpectTerminalGivenBack();
}

// A file size limit fails the write that crosses it, as a full disk does:
// the run-time report with error 101, not the end by SIGXFSZ.
TEST_F(TerminalSession, AFileSizeLimitEndsWithTheDiskFullReport) {
    if (Output({"sh", "-c", "command -v prlimit"}).empty()) GTEST_SKIP() << "prlimit is not installed";
    // Less than the temporary archive, which the installer writes first.
    Session session(100, 30, "", {}, "prlimit --fsize=16384 ");
    EXPECT_EQ(session.ExitStatus(), 101) << session.Text();
    EXPECT_NE(session.Text().find("Runtime error 101 at "), std::string::npos) << session.Text();
    session.ExpectTerminalGivenBack();
    EXPECT_EQ(fs::file_size(session.folder / "TEMPINST.MOX"), 16384u);
}

struct WindowSize {
    const char* name;
    int columns, rows;
};
void PrintTo(const WindowSize& c, std::ostream* os) { PrintRow(os, c.name, Field("columns", c.columns), Field("rows", c.rows)); }

class SmallWindow : public TerminalSession, public testing::WithParamInterface<WindowSize> {};

// Too small in either direction is too small.
TEST_P(SmallWindow, ShowsANoticeUntilResized) {
    Session session(GetParam().columns, GetParam().rows);
    ASSERT_TRUE(session.WaitFor("80x25")) << session.Text();
    // Past the fades, with the installer waiting at the field, the picture
    // still does not stand in the small window.
    ASSERT_TRUE(session.WaitForKeyWait()) << session.Text();
    EXPECT_EQ(session.Text().find("destination"), std::string::npos) << session.Text();
    EXPECT_EQ(session.Show("#{alternate_on}"), "1\n");

    session.Tmux({"resize-window", "-x", "100", "-y", "30"});
    ASSERT_TRUE(session.WaitFor("destination")) << session.Text();
    EXPECT_EQ(session.Text().find("80x25"), std::string::npos) << session.Text();
    session.Keys({"Escape"});
    EXPECT_EQ(session.ExitStatus(), 0) << session.Text();
    session.ExpectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallWindow,
                         testing::Values(WindowSize{"BothWays", 60, 20}, WindowSize{"OneColumnShort", 79, 30},
                                         WindowSize{"OneRowShort", 100, 24}),
                         [](const testing::TestParamInfo<WindowSize>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The installer as a job of an interactive shell with job control: stopped
// from outside, continued with fg, ended while stopped.
class JobSession : public TmuxServer {
  public:
    // behindAShell: the job's shell waits for the installer rather than
    // becoming it, so that the job stops before the installer has given the
    // terminal back.
    explicit JobSession(bool behindAShell = false) : TmuxServer("job") {
        Tmux({"new-session", "-d", "-x", "100", "-y", "30", "-e", "COLORTERM=truecolor", "-e", "PS1=$ ",
              "bash --norc --noprofile -i"});
        NoteSocket();
        Type("cd '" + folder.string() + "' && stty -g > stty-before");
        Type("MOX_CONSOLE=terminal sh -c 'echo $$ > pid; " + std::string(behindAShell ? "" : "exec ") +
             MOX_SAMPLE_INSTALLER + (behindAShell ? "; exit $?'" : "'"));
    }
    void Type(const std::string& line) const {
        Tmux({"send-keys", "-l", line});
        Tmux({"send-keys", "Enter"});
    }
    bool WaitForFile(const std::string& name) const {
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!fs::exists(folder / name) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(folder / name);
    }
    // Whether every process of the job's group has stopped; the shell's own
    // notice cannot tell, since it may land on the alternate screen that the
    // installer is about to leave.
    bool WaitUntilStopped() const {
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            int stopped = 0, running = 0;
            for (auto& [pid, state] : Group()) ++(state == 'T' ? stopped : running);
            if (stopped && !running) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The processes of the job's group and their states.
    std::vector<std::pair<pid_t, char>> Group() const {
        std::vector<std::pair<pid_t, char>> processes;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::string stat = ReadFile(entry.path() / "stat");
            size_t end = stat.rfind(')');
            if (end == std::string::npos) continue;
            std::istringstream fields(stat.substr(end + 2));
            char state;
            long parent, group;
            if (fields >> state >> parent >> group && group == Pid())
                processes.emplace_back(pid_t(std::stol(entry.path().filename().string())), state);
        }
        return processes;
    }
    // Stops the job as SIGTSTP to its group does, with the one race made
    // certain when a shell leads the job: the shell stops first, and the
    // interactive shell takes the terminal before the installer's handler runs.
    void Stop(bool behindAShell) const {
        if (!behindAShell) {
            kill(-Pid(), SIGTSTP);
            return;
        }
        kill(Pid(), SIGTSTP);
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Show("#{pane_current_command}") != "bash\n" && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (auto& [pid, state] : Group())
            if (pid != Pid()) kill(pid, SIGTSTP);
    }
    // The exit status of the job, asked of the shell once the job is gone
    // (typed earlier, the question would reach the installer); -1 after the
    // deadline.
    int ExitStatus() const {
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (kill(Pid(), 0) == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Type("echo EXIT=$?");
        std::smatch found;
        const std::regex status("EXIT=([0-9]+)");
        while (Clock::now() < deadline + std::chrono::seconds(5)) {
            std::string text = Text();
            if (std::regex_search(text, found, status)) return std::stoi(found[1]);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    // The shell has the terminal: the normal screen, the cursor shown, no
    // sequence half-written, its prompt in the terminal's own colours, and
    // the modes it had before the installer.
    void ExpectShellHasTheTerminal(const std::string& modesFile) const {
        EXPECT_EQ(Show("#{alternate_on} #{cursor_flag}"), "0 1\n");
        EXPECT_EQ(Tmux({"capture-pane", "-p", "-P"}), "\n");
        std::string colours = Tmux({"capture-pane", "-p", "-e"});
        EXPECT_EQ(PenAt(colours, colours.rfind("$ ")), "/") << colours;
        Type("stty -g > " + modesFile);
        ASSERT_TRUE(WaitForFile(modesFile)) << Text();
        EXPECT_EQ(ReadFile(folder / modesFile), ReadFile(folder / "stty-before"));
    }
    bool AtThePrompt() const {
        return WaitFor("destination") && WaitFor("\u2591\u2591\u2591\u2591") && Show("#{alternate_on}") == "1\n";
    }
};

template <typename Param>
class JobTest : public testing::TestWithParam<Param> {
  protected:
    void SetUp() override {
        std::string missing = MissingForTmux(true);
        if (!missing.empty()) GTEST_SKIP() << missing;
    }
};

class JobControl : public JobTest<bool> {};

TEST_P(JobControl, AStoppedInstallerGivesTheTerminalBackAndARestartedOneRedrawsAndGoesOn) {
    JobSession session(GetParam());
    ASSERT_TRUE(session.AtThePrompt()) << session.Text();
    for (int round = 0; round < 3; ++round) {
        session.Stop(GetParam());
        ASSERT_TRUE(session.WaitUntilStopped()) << session.Text();
        session.ExpectShellHasTheTerminal("stty-stopped");
        session.Tmux({"send-keys", "-R"});
        session.Tmux({"clear-history"});
        session.Type("fg");
        ASSERT_TRUE(session.AtThePrompt()) << "round " << round << "\n" << session.Text();
    }
    // It goes on: the field takes keys, and Esc ends the program as ever.
    session.Tmux({"send-keys", "-l", "x"});
    ASSERT_TRUE(session.WaitFor("x\u2591\u2591\u2591")) << session.Text();
    session.Tmux({"send-keys", "Escape"});
    EXPECT_EQ(session.ExitStatus(), 0) << session.Text();
    session.ExpectShellHasTheTerminal("stty-after");
}

INSTANTIATE_TEST_SUITE_P(Jobs, JobControl, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "BehindAShell" : "Alone";
});

struct StoppedEnding {
    const char* name;
    int signal;
};
void PrintTo(const StoppedEnding& c, std::ostream* os) { PrintRow(os, c.name, Field("signal", c.signal)); }

class EndingWhileStopped : public JobTest<StoppedEnding> {};

// The ending signal waits until fg continues the program, and then ends it
// with the terminal given back.
TEST_P(EndingWhileStopped, GivesTheTerminalBack) {
    JobSession session;
    ASSERT_TRUE(session.AtThePrompt()) << session.Text();
    kill(-session.Pid(), SIGTSTP);
    ASSERT_TRUE(session.WaitUntilStopped()) << session.Text();
    kill(session.Pid(), GetParam().signal);
    session.Type("fg");
    EXPECT_EQ(session.ExitStatus(), 128 + GetParam().signal) << session.Text();
    session.ExpectShellHasTheTerminal("stty-after");
}

INSTANTIATE_TEST_SUITE_P(Table, EndingWhileStopped,
                         testing::Values(StoppedEnding{"Sigterm", SIGTERM}, StoppedEnding{"Sighup", SIGHUP},
                                         StoppedEnding{"Sigint", SIGINT}, StoppedEnding{"Sigquit", SIGQUIT},
                                         StoppedEnding{"Sigpipe", SIGPIPE}, StoppedEnding{"Sigabrt", SIGABRT}),
                         [](const testing::TestParamInfo<StoppedEnding>& info) { return info.param.name; });

}  // namespace
