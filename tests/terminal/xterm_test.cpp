// The packed installer in a real xterm under Xvfb: the cells it shows, read
// from a screenshot, against mox-pack preview's rendering of the same screen,
// and the shell's terminal after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child.h"
#include "support/files.h"
#include "support/installer_run.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Colour {
    int r = -1, g = -1, b = -1;
    bool operator==(const Colour& other) const { return r == other.r && g == other.g && b == other.b; }
};
std::ostream& operator<<(std::ostream& os, const Colour& c) { return os << c.r << "," << c.g << "," << c.b; }

// An image as ImageMagick writes it in the binary PPM form.
struct Image {
    int width = 0, height = 0;
    std::string pixels;
    Colour At(int x, int y) const {
        size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {uint8_t(pixels[at]), uint8_t(pixels[at + 1]), uint8_t(pixels[at + 2])};
    }
};
Image ReadPpm(const std::string& bytes) {
    Image image;
    // Four fields (magic, width, height, levels), each may follow a comment.
    std::vector<std::string> fields;
    size_t at = 0;
    while (fields.size() < 4 && at < bytes.size()) {
        if (bytes[at] == '#') at = bytes.find('\n', at);
        if (at == std::string::npos) return {};
        size_t start = bytes.find_first_not_of(" \t\r\n", at);
        if (start == std::string::npos || bytes[start] == '#') {
            at = start;
            continue;
        }
        at = bytes.find_first_of(" \t\r\n", start);
        if (at == std::string::npos) return {};
        fields.push_back(bytes.substr(start, at - start));
    }
    if (fields.size() != 4 || fields[0] != "P6" || fields[3] != "255") return {};
    image.width = std::stoi(fields[1]);
    image.height = std::stoi(fields[2]);
    image.pixels = bytes.substr(at + 1);
    if (image.pixels.size() < size_t(image.width) * size_t(image.height) * 3) return {};
    return image;
}
// The real ImageMagick: /usr/local/bin/convert may be something else.
constexpr const char* Convert = "/usr/bin/convert";
Image Converted(const std::string& input) { return ReadPpm(RunProgram({Convert, input, "-depth", "8", "ppm:-"}).out); }

std::string Missing() {
    for (const char* tool : {"Xvfb", "xterm", "xdotool", "xwd"})
        if (RunProgram({"sh", "-c", std::string("command -v ") + tool}).out.empty())
            return std::string(tool) + " is not installed";
    if (access(Convert, X_OK) != 0) return "ImageMagick is not installed";
    if (!fs::exists(MOX_SAMPLE_INSTALLER)) return "the sample installer has not been built";
    return "";
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> args, env;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    env.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), env.data()) != 0) return -1;
    return pid;
}

// Polls until done holds; false after the deadline.
bool Until(const std::function<bool()>& done, double seconds = 15) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// The xterm's window: 100x30 at the top left of a display of its own, no
// inner border, in black on white, so that the margins show whose colour
// they are. The shell in it records the terminal before the installer and
// after it (see Script).
constexpr int Columns = 100, Rows = 30, Left = 10, Top = 2;
const Colour Black = {0, 0, 0}, White = {255, 255, 255};

class Xterm {
  public:
    Xterm(bool utf8, const fs::path& folder) : folder(folder) {
        WriteFile(folder / "run", Script());
        fs::permissions(folder / "run", fs::perms::owner_all);
        // Xvfb picks a free display and writes its number to the pipe.
        int numbers[2];
        if (pipe(numbers) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, numbers[1], 3);
        server = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                       BaseEnvironment(), &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(numbers[1]);
        std::string number;
        char c;
        while (read(numbers[0], &c, 1) == 1 && c != '\n') number += c;
        close(numbers[0]);
        if (number.empty()) return;
        display = ":" + number;
        // The display may take connections only a moment after it names itself.
        Until([&] { return !X({"xdotool", "getmouselocation"}).empty(); });
        std::vector<std::string> environment = BaseEnvironment();
        environment.push_back("DISPLAY=" + display);
        environment.push_back("MOX_CONSOLE=terminal");
        environment.push_back(utf8 ? "LANG=C.UTF-8" : "LANG=C");
        environment.push_back(utf8 ? "LC_ALL=C.UTF-8" : "LC_ALL=C");
        terminal =
            Spawn({"xterm", utf8 ? "-u8" : "+u8", "-geometry",
                   std::to_string(Columns) + "x" + std::to_string(Rows) + "+0+0", "-b", "0", "-bw", "0", "-fa",
                   "DejaVu Sans Mono", "-fs", "10", "-fg", "black", "-bg", "white", "-e", (folder / "run").string()},
                  environment);
        // The window counts once it is mapped at its full size.
        Until([&] {
            std::string geometry =
                X({"xdotool", "search", "--onlyvisible", "--class", "xterm", "getwindowgeometry", "--shell"});
            std::smatch found;
            if (!std::regex_search(geometry, found,
                                   std::regex("WINDOW=([0-9]+)\\s+X=0\\s+Y=0\\s+WIDTH=([0-9]+)\\s+HEIGHT=([0-9]+)")))
                return false;
            window = found[1];
            cellWidth = std::stoi(found[2]) / Columns;
            cellHeight = std::stoi(found[3]) / Rows;
            return Ready();
        });
    }
    ~Xterm() {
        for (pid_t pid : {terminal, server})
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
    }
    Xterm(const Xterm&) = delete;
    Xterm& operator=(const Xterm&) = delete;

    bool Ready() const { return cellWidth > 0 && cellHeight > 0; }
    std::string X(std::vector<std::string> argv) const {
        ChildOptions options;
        options.environment = BaseEnvironment();
        options.environment->push_back("DISPLAY=" + display);
        options.deadlineSeconds = 20;
        return RunProgram(argv, options).out;
    }
    void Key(const std::string& key) const { X({"xdotool", "windowfocus", "--sync", window, "key", key}); }
    Image Screenshot() const {
        return ReadPpm(RunProgram({"sh", "-c",
                                   "xwd -root -silent -display " + display + " | " + Convert + " xwd:- -depth 8 ppm:-"})
                           .out);
    }
    // The colour in the middle of the window's cell, counted from 0.
    Colour Cell(const Image& shot, int column, int row) const {
        return shot.At(column * cellWidth + cellWidth / 2, row * cellHeight + cellHeight / 2);
    }
    // Whether a whole row of cells shows nothing but colour.
    bool RowIs(const Image& shot, int row, Colour colour) const {
        for (int y = row * cellHeight; y < (row + 1) * cellHeight; ++y)
            for (int x = 0; x < Columns * cellWidth; ++x)
                if (!(shot.At(x, y) == colour)) return false;
        return true;
    }
    std::string File(const std::string& name) const { return fs::exists(folder / name) ? ReadFile(folder / name) : ""; }
    pid_t Installer() const { return pid_t(std::stol("0" + File("pid"))); }
    bool InstallerWaitsForAKey() const {
        return Until([&] {
            pid_t pid = Installer();
            return pid && ReadFile("/proc/" + std::to_string(pid) + "/wchan").find("poll") != std::string::npos;
        });
    }
    bool Ended() const {
        return Until([&] { return fs::exists(folder / "done"); });
    }

  private:
    // The shell sets a steady underline cursor, notes where it stands and its
    // modes, runs the installer, and afterwards notes the cursor position,
    // where a tab from column 1 lands, the cursor style, and prints a line
    // of ten reverse-video spaces, which show its pen's foreground.
    std::string Script() const {
        return "#!/bin/sh\n"
               "cd '" + folder.string() + "'\n"
               // xterm takes COLORTERM out of the environment it hands on.
               "export COLORTERM=truecolor\n"
               "ask() { modes=$(stty -g); stty raw -echo min 0 time 20; printf \"$1\"; "
               "dd bs=64 count=1 2>/dev/null > \"$2\"; stty \"$modes\"; }\n"
               "printf '\\033[4 q\\n'\n"
               "stty -g > stty-before\n"
               "ask '\\033[6n' position-before\n"
               "sh -c 'echo $$ > pid; exec " MOX_SAMPLE_INSTALLER "' 2> errors\n"
               "echo $? > exit-status\n"
               "ask '\\033[6n' position-after\n"
               "stty -g > stty-after\n"
               "printf '\\r\\t'; ask '\\033[6n' tab\n"
               "ask '\\033P$q q\\033\\\\' cursor-style\n"
               "printf '\\r\\n'; ask '\\033[6n' reverse-row\n"
               "printf '\\033[7m          \\033[27m\\n'\n"
               "touch done\n"
               "exec sleep 600\n";
    }

    fs::path folder;
    pid_t server = -1, terminal = -1;
    std::string display, window;
    int cellWidth = 0, cellHeight = 0;
};

// The row and column of a cursor position report, 1-based.
std::pair<int, int> Position(const std::string& report) {
    std::smatch found;
    if (!std::regex_search(report, found, std::regex("\\x1b\\[([0-9]+);([0-9]+)R"))) return {0, 0};
    return {std::stoi(found[1]), std::stoi(found[2])};
}

class XtermRun : public testing::Test {
  protected:
    void SetUp() override {
        std::string missing = Missing();
        if (!missing.empty()) GTEST_SKIP() << missing;
    }
    // What the shell finds after the installer, whatever character set: its
    // modes, tab stops every 8 columns, its cursor style, and its colours.
    void ExpectShellAfter(const Xterm& xterm) const {
        EXPECT_EQ(xterm.File("stty-after"), xterm.File("stty-before"));
        EXPECT_EQ(Position(xterm.File("tab")).second, 9) << "a tab from column 1 goes to column 9";
        EXPECT_EQ(xterm.File("cursor-style"), "\33P1$r4 q\33\\") << "the steady underline set before";
        int row = Position(xterm.File("reverse-row")).first - 1;
        Image shot = xterm.Screenshot();
        ASSERT_GT(shot.width, 0);
        for (int column = 0; column < 10; ++column)
            EXPECT_EQ(xterm.Cell(shot, column, row), Black) << "the pen's foreground, column " << column;
        EXPECT_EQ(xterm.Cell(shot, 10, row), White) << "the terminal's own background";
    }
    TempFolder folder{"xterm"};
};

// UTF-8 with 24-bit colour: every cell that the preview shows in one colour
// has that colour in the window, the margins are black, and the shell gets
// its terminal back.
TEST_F(XtermRun, ShowsThePreviewsColoursAndGivesTheShellItsTerminalBack) {
    // The screen at the field, as the headless console shows it, rendered.
    TempFolder start("xterm-headless");
    RunResult headless = RunInstaller({MOX_SAMPLE_INSTALLER, start.path, "{Esc}", "C=/"});
    ASSERT_FALSE(headless.snapshots.empty()) << headless.err;
    const Snapshot& field = headless.snapshots.front();
    WriteBytes(folder / "field.bin", std::vector<uint8_t>(field.screen.begin(), field.screen.end()));
    ASSERT_EQ(
        RunProgram({MOX_PACK, "preview", (folder / "field.bin").string(), "--output", (folder / "field.png").string()})
            .exitCode,
        0);
    Image preview = Converted((folder / "field.png").string());
    ASSERT_EQ(preview.width, 640);

    Xterm xterm(true, folder.path);
    ASSERT_TRUE(xterm.Ready());
    ASSERT_TRUE(xterm.InstallerWaitsForAKey());
    Image shot;
    int sampled = 0, equal = 0;
    std::ostringstream unequal;  // the first cells that differ: column,row: seen for expected
    // The last frame of the fade-in may follow the first wait by a frame.
    Until([&] {
        shot = xterm.Screenshot();
        sampled = equal = 0;
        unequal.str("");
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 80; ++column) {
                // A blinking cell may be dark just now.
                if (field.Attr(column + 1, row + 1) & 0x80) continue;
                Colour colour = preview.At(column * 8, row * 16);
                bool uniform = true;
                for (int y = 0; y < 16 && uniform; ++y)
                    for (int x = 0; x < 8 && uniform; ++x) uniform = preview.At(column * 8 + x, row * 16 + y) == colour;
                if (!uniform) continue;
                ++sampled;
                Colour shown = xterm.Cell(shot, Left + column, Top + row);
                equal += shown == colour;
                if (!(shown == colour) && sampled - equal <= 5)
                    unequal << " " << column + 1 << "," << row + 1 << ": " << shown << " for " << colour << " in \""
                            << field.Text(1, row + 1, 80) << "\";";
            }
        return sampled && equal == sampled;
    });
    RecordProperty("cells sampled", sampled);
    EXPECT_GT(sampled, 1000);
    EXPECT_EQ(equal, sampled) << "of the cells that the preview shows in one colour;" << unequal.str();
    for (int row : {0, Top + 12, Rows - 1})
        for (int column : {0, Left - 1, Left + 80, Columns - 1})
            EXPECT_EQ(xterm.Cell(shot, column, row), Black) << "margin at column " << column << ", row " << row;

    xterm.Key("Escape");
    ASSERT_TRUE(xterm.Ended());
    EXPECT_EQ(xterm.File("exit-status"), "0\n");
    ExpectShellAfter(xterm);
}

// An 8-bit xterm (+u8, LANG=C) has none of the picture's glyphs, and bytes of
// UTF-8 act there as C1 controls: one line says what to do, and nothing else
// is left on the screen or in the terminal.
TEST_F(XtermRun, AnEightBitTerminalGetsOneLineAndItsTerminalUntouched) {
    Xterm xterm(false, folder.path);
    ASSERT_TRUE(xterm.Ready());
    ASSERT_TRUE(xterm.Ended());
    EXPECT_EQ(xterm.File("exit-status"), "1\n");
    std::string errors = xterm.File("errors");
    EXPECT_NE(errors.find("UTF-8"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // The probe's character is gone: the cursor is where it was, on a row
    // that shows nothing.
    auto before = Position(xterm.File("position-before"));
    EXPECT_EQ(Position(xterm.File("position-after")), before);
    Image shot = xterm.Screenshot();
    EXPECT_TRUE(xterm.RowIs(shot, before.first - 1, White)) << "row " << before.first;
    ExpectShellAfter(xterm);
}

}  // namespace
