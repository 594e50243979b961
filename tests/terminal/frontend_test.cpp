// The terminal console on a pseudo-terminal: a child runs a small program on
// it, the test types into it and reads back what it showed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/errors.h"
#include "platform/pc/console.h"
#include "platform/linux/frontend.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/ports.h"
#include "screen/console_helpers.h"
#include "platform/pc/keyboard_buffer.h"
#include "support/child.h"
#include "support/files.h"
#include "support/report.h"
#include "support/temp_folder.h"
#include "support/print.h"

namespace {

struct Typed {
    int delayMs;
    std::string bytes;
};

struct Shown {
    std::string normalScreen;  // the text left on the normal screen
    bool alternateUsed = false;
    int exitCode = -1;
    std::string standardOutput;  // with the output apart: what the program wrote to it
    std::string bytes;           // all that the terminal received
};

std::string ScreenText(VTermScreen* screen, int rows, int columns) {
    std::string text;
    for (int row = 0; row < rows; ++row) {
        char line[1024];
        size_t length = vterm_screen_get_text(screen, line, sizeof line, VTermRect{row, row + 1, 0, columns});
        std::string trimmed(line, length);
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        text += trimmed + "\n";
    }
    return text;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The exit codes of a child on the pseudo-terminal besides 0, and what each
// means for a failing row.
constexpr int NoTerminal = 100, ModesNotGivenBack = 101, OutputFailed = 102;
const std::string ChildCodes =
    std::to_string(NoTerminal) + ": no terminal, " + std::to_string(ModesNotGivenBack) + ": modes not given back";

// Runs program on a 100x30 pseudo-terminal that is the child's own terminal.
// The child writes "ready" first; only then is anything typed. It ends with
// ModesNotGivenBack when the terminal's modes afterwards differ from before.
// With outputApart, its standard output is a file instead of the terminal.
// The terminal answers the nth cursor position request (ESC [ 6 n) with
// answers[n], and no more.
Shown OnTerminal(void (*program)(), const std::vector<Typed>& typed = {}, bool outputApart = false,
                 const std::vector<std::string>& answers = {}) {
    TempFolder folder("terminal");
    std::string outputPath = (folder / "output").string();
    int master;
    winsize size = {30, 100, 0, 0};
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        // A long Esc wait, so that a slow machine cannot cut a sequence that
        // comes in two reads; the lone Esc below is typed well after it.
        setenv("ESCDELAY", "300", 1);
        unsetenv("TMUX");
        if (outputApart) {
            int file = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (file < 0 || dup2(file, 1) < 0) _exit(OutputFailed);
            close(file);
        }
        termios before, after;
        tcgetattr(0, &before);
        ConsoleStart();
        PortsStart();
        if (!TerminalFrontEnd.start()) _exit(NoTerminal);
        ActiveFrontEnd = &TerminalFrontEnd;
        ConsoleWrite("ready");
        ConsoleWriteLineEnd();
        program();
        tcgetattr(0, &after);
        bool same = before.c_iflag == after.c_iflag && before.c_oflag == after.c_oflag &&
                    before.c_cflag == after.c_cflag && before.c_lflag == after.c_lflag &&
                    !memcmp(before.c_cc, after.c_cc, sizeof before.c_cc);
        _exit(same ? 0 : ModesNotGivenBack);
    }
    std::mutex guard;
    std::string output;
    std::thread reader([&] {
        char bytes[4096];
        ssize_t count;
        size_t answered = 0;
        while ((count = read(master, bytes, sizeof bytes)) > 0) {
            std::lock_guard<std::mutex> lock(guard);
            output.append(bytes, size_t(count));
            for (; answered < answers.size() && Count(output, "\33[6n") > answered; ++answered)
                if (write(master, answers[answered].data(), answers[answered].size()) < 0) break;
        }
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (bool ready = false; !ready && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A child that refused to start is never ready.
        siginfo_t ended = {};
        if (waitid(P_PID, id_t(child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == child) break;
        std::lock_guard<std::mutex> lock(guard);
        ready = output.find("ready") != std::string::npos;
    }
    for (const Typed& step : typed) {
        std::this_thread::sleep_for(std::chrono::milliseconds(step.delayMs));
        if (write(master, step.bytes.data(), step.bytes.size()) < 0) break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    reader.join();
    close(master);

    Shown shown;
    shown.bytes = output;
    shown.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (outputApart) shown.standardOutput = ReadFile(outputPath);
    VTerm* vt = vterm_new(30, 100);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    VTermScreenCallbacks callbacks = {};
    callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_ALTSCREEN && value->boolean) static_cast<Shown*>(user)->alternateUsed = true;
        return 1;
    };
    vterm_screen_set_callbacks(screen, &callbacks, &shown);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    vterm_input_write(vt, output.data(), output.size());
    vterm_screen_flush_damage(screen);
    shown.normalScreen = ScreenText(screen, 30, 100);
    vterm_free(vt);
    return shown;
}

void End(uint8_t code, const char* notice) { TerminalFrontEnd.end(code, notice, notice ? int(strlen(notice)) : 0); }

// A report as a run-time error writes it on the screen, and the notice that
// the front end is given with it.
const std::string Report = ReportStart(DosAccessDenied) + "0000:1234.";
const std::string ReportNotice = Report + "\r\n";

struct EndCase {
    const char* name;
    void (*program)();
    std::vector<std::string> seen;    // each once on the normal screen at the end
    std::vector<std::string> unseen;  // nowhere on it
    bool alternate;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("seen", c.seen), Field("unseen", c.unseen), Field("alternate screen", c.alternate));
}

const EndCase EndCases[] = {
    // The report went out with the stream; it is not printed again.
    {"NoticeInTheStream",
     [] {
         ConsoleWrite(Report.data(), int(Report.size()));
         ConsoleWriteLineEnd();
         End(DosAccessDenied, ReportNotice.c_str());
     },
     {Report},
     {},
     false},
    // A clear of the screen takes it over; the notice follows the restore,
    // on a line of its own.
    {"NoticeAfterTheFullScreen",
     [] {
         ConsoleWrite("command output");
         ConsoleClearScreen();
         ConsoleWrite("on the picture");
         KeyPressed();
         ConsoleWrite("^C");
         End(255, "^C\r\n");
     },
     {"command output\n^C"},
     {"on the picture"},
     true},
    // A write to a colour register takes the screen over too.
    {"ColourRegisterWrite",
     [] {
         PortWrite(PortColourWriteIndex, 1);
         PortWrite(PortColourData, 0);
         ConsoleWrite("drawn unseen");
         KeyPressed();
         End(0, nullptr);
     },
     {"ready"},
     {"drawn unseen"},
     true},
    // Another program runs on the normal screen; after it the stream goes
    // on there, until the next whole-screen change.
    {"AnotherProgram",
     [] {
         ConsoleClearScreen();
         ConsoleWrite("picture");
         KeyPressed();
         TerminalFrontEnd.suspend();
         if (write(1, "its output\r\n", 12) < 0) _exit(OutputFailed);
         TerminalFrontEnd.resume();
         ConsoleWrite("after it");
         End(0, nullptr);
     },
     {"its output\nafter it"},
     {"picture"},
     true},
};

class Ends : public testing::TestWithParam<EndCase> {};

TEST_P(Ends, LeaveTheNormalScreenAsAPersonExpects) {
    Shown shown = OnTerminal(GetParam().program);
    EXPECT_EQ(shown.exitCode, 0) << ChildCodes;
    EXPECT_EQ(shown.alternateUsed, GetParam().alternate);
    for (const std::string& seen : GetParam().seen)
        EXPECT_EQ(Count(shown.normalScreen, seen), 1u) << seen << " in\n" << shown.normalScreen;
    for (const std::string& unseen : GetParam().unseen)
        EXPECT_EQ(Count(shown.normalScreen, unseen), 0u) << unseen << " in\n" << shown.normalScreen;
}

INSTANTIATE_TEST_SUITE_P(Table, Ends, testing::ValuesIn(EndCases),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

struct NoticeCase {
    const char* name;
    void (*program)();
    std::string notice;
};
void PrintTo(const NoticeCase& c, std::ostream* os) { PrintRow(os, c.name, Field("notice", c.notice)); }

const NoticeCase NoticeCases[] = {
    {"ReportAfterTheFullScreen",
     [] {
         ConsoleClearScreen();
         ConsoleWrite(Report.data(), int(Report.size()));
         ConsoleWriteLineEnd();
         End(DosAccessDenied, ReportNotice.c_str());
     },
     ReportNotice},
    {"BreakAfterTheFullScreen",
     [] {
         ConsoleClearScreen();
         ConsoleWrite("^C");
         ConsoleWriteLineEnd();
         End(255, "^C\r\n");
     },
     "^C\r\n"},
};

class Notices : public testing::TestWithParam<NoticeCase> {};

// The notice that the full screen hid goes to standard output once the
// terminal is given back, and not to the terminal itself.
TEST_P(Notices, GoToStandardOutput) {
    Shown shown = OnTerminal(GetParam().program, {}, true);
    EXPECT_EQ(shown.exitCode, 0) << ChildCodes;
    EXPECT_TRUE(shown.alternateUsed);
    EXPECT_EQ(shown.standardOutput, GetParam().notice);
    std::string firstLine = GetParam().notice.substr(0, GetParam().notice.find('\r'));
    EXPECT_EQ(Count(shown.normalScreen, firstLine), 0u) << shown.normalScreen;
}

INSTANTIATE_TEST_SUITE_P(Table, Notices, testing::ValuesIn(NoticeCases),
                         [](const testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

// Output for a second that reads no key, as a long extraction makes it.
void WorkWithoutKeys(void (*step)()) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < until) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Keys typed while the program works without reading keys are taken in as
// they come: Ctrl-C ends the work at the next output, other keys wait as
// typed and reach the keyboard buffer at the next key test.
TEST(TerminalKeys, ArriveWhileTheProgramWorks) {
    Shown keys = OnTerminal(
        [] {
            WorkWithoutKeys([] { ConsoleMoveCursor(1, 1); });
            Text line = NumberText(uint8_t(KeyPressed() ? KeyboardWaiting() : 0));
            ConsoleWrite("waiting ");
            ConsoleWrite(line.chars, line.length);
            ConsoleWrite(":");
            while (KeyboardWaiting()) {
                Text number = NumberText(ReadKey());
                ConsoleWrite(" ");
                ConsoleWrite(number.chars, number.length);
            }
            ConsoleWrite(" end");
            ConsoleWriteLineEnd();
            End(0, nullptr);
        },
        {{200, "ab\33[A"}});
    EXPECT_EQ(keys.exitCode, 0);
    const std::string waiting = "waiting 4: 97 98 0 " + std::to_string(ScanUp) + " end";
    EXPECT_NE(keys.normalScreen.find(waiting), std::string::npos) << keys.normalScreen;

    Shown broken = OnTerminal(
        [] {
            ConsoleClearScreen();
            for (int i = 0; i < 3; ++i) WorkWithoutKeys([] { ConsoleWrite("x"); });
            ConsoleClearScreen();
            End(0, nullptr);
        },
        {{300, "\3"}});
    EXPECT_EQ(broken.exitCode, 255);
    EXPECT_NE(broken.normalScreen.find("^C"), std::string::npos) << broken.normalScreen;
}

// Keys typed at the terminal reach the keyboard as DOS codes: a sequence
// split across reads, a lone Esc after its wait, UTF-8, Backspace, Ctrl-C.
TEST(TerminalKeys, ArriveAsDosCodes) {
    Shown shown = OnTerminal(
        [] {
            for (int i = 0; i < 5; ++i) {
                uint8_t code = ReadKey();
                Text number = NumberText(code);
                ConsoleWrite(number.chars, number.length);
                ConsoleWrite(" ");
            }
            ConsoleWriteLineEnd();
            ConsoleWrite("then");
            ReadKey();
        },
        {{0, "\33["}, {15, "A"}, {20, "\33"}, {1000, "\xc3\xa9"}, {20, "\x7f"}, {150, "\3"}});
    EXPECT_EQ(shown.exitCode, 255);
    const std::string codes = "0 " + std::to_string(ScanUp) + " " + std::to_string(KeyEsc) + " 130 " +
                              std::to_string(KeyBackspace) + "\n";
    EXPECT_NE(shown.normalScreen.find(codes), std::string::npos) << shown.normalScreen;
    // Ctrl-C at the next key read: the break notice, and no more output.
    EXPECT_NE(shown.normalScreen.find("then^C"), std::string::npos) << shown.normalScreen;
}

// Keys typed and not read go to the program that runs next, as DOS leaves
// them in the BIOS buffer: those a key test found, as the bytes their keys
// send, then those typed while the program works, with the Enter ending the
// line there; a sequence of no key, as a late answer of the terminal to the
// console's questions, does not.
TEST(TerminalKeys, TypedAndNotReadGoToTheNextProgram) {
    Shown shown = OnTerminal(
        [] {
            while (!KeyPressed()) {
            }
            WorkWithoutKeys([] { ConsoleMoveCursor(1, 1); });
            TerminalFrontEnd.suspend();
            pollfd terminal = {0, POLLIN, 0};
            char line[64] = {};
            ssize_t count = poll(&terminal, 1, 2000) == 1 ? read(0, line, sizeof line - 1) : 0;
            // Tab and line end shown as \t and \n, the rest as it came.
            std::string seen = "next program: [";
            for (ssize_t i = 0; i < count; ++i)
                seen += line[i] == '\t' ? "\\t" : line[i] == '\n' ? "\\n" : std::string(1, line[i]);
            seen += "]";
            if (write(1, seen.data(), seen.size()) < 0) _exit(OutputFailed);
            TerminalFrontEnd.resume();
            End(0, nullptr);
        },
        {{0, "a\t"}, {200, "x\33[12;5Ry\r"}});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_NE(shown.normalScreen.find("next program: [a\\txy\\n]"), std::string::npos) << shown.normalScreen;
}

struct Questions {
    const char* name;
    std::vector<std::string> answers;  // to the two cursor position requests
    bool starts;
    std::string cursorStyle;  // what the restore sets
};
void PrintTo(const Questions& c, std::ostream* os) {
    PrintRow(os, c.name, Field("answers", c.answers), Field("starts", c.starts), Field("cursor style", c.cursorStyle));
}

class TerminalQuestions : public testing::TestWithParam<Questions> {};

// Before it draws, the console asks the terminal whether a character of
// three UTF-8 bytes moves the cursor one column, and for its cursor style.
// The keys typed among the answers are kept; a terminal that does not answer
// is taken to take UTF-8.
TEST_P(TerminalQuestions, DecideWhetherAndHowTheConsoleStarts) {
    Shown shown = OnTerminal(
        [] {
            ConsoleWrite("keys");
            while (KeyPressed()) {
                char key = char(ReadKey());
                ConsoleWrite(&key, 1);
            }
            ConsoleClearScreen();
            End(0, nullptr);
        },
        {}, false, GetParam().answers);
    if (!GetParam().starts) {
        EXPECT_EQ(shown.exitCode, NoTerminal);
        EXPECT_NE(shown.normalScreen.find("does not take UTF-8"), std::string::npos) << shown.normalScreen;
        EXPECT_EQ(shown.bytes.find("\33[?1049h"), std::string::npos);
        // The test character is erased where it stood, and nothing else was sent.
        EXPECT_EQ(shown.bytes.find("\342\240\277\33[6n\0338\33[K\33[0m"), shown.bytes.find("\342")) << shown.bytes;
        return;
    }
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_NE(shown.normalScreen.find("ready\nkeys" + std::string(GetParam().answers.empty() ? "" : "abc")),
              std::string::npos)
        << shown.normalScreen;
    EXPECT_NE(shown.bytes.find("\33[0m\33[" + GetParam().cursorStyle + " q\33[?25h\33[?1049l\33[0m"),
              std::string::npos)
        << shown.bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalQuestions,
    testing::Values(Questions{"Utf8", {"a\33[7;3R", "b\33P1$r2 q\33\\c\33[7;4R"}, true, "2"},
                    Questions{"Utf8WithoutAStyle", {"a\33[7;3R", "b\33P0$r\33\\c\33[7;4R"}, true, "0"},
                    Questions{"Silent", {}, true, "0"},
                    Questions{"EightBit", {"\33[7;3R", "\33P1$r2 q\33\\\33[7;6R"}, false, ""},
                    Questions{"Wide", {"\33[7;3R", "\33[7;5R"}, false, ""}),
    [](const testing::TestParamInfo<Questions>& info) { return info.param.name; });

// Without a terminal the console refuses, with one line that says what to use instead.
TEST(TerminalStart, RefusesWithoutATerminal) {
    ChildOptions noTerminal;
    noTerminal.newSession = true;  // a new session has no controlling terminal
    ChildResult child = RunInChild([] { _exit(TerminalFrontEnd.start() ? 0 : 1); }, noTerminal);
    EXPECT_EQ(child.exitCode, 1);
    EXPECT_NE(child.err.find("MOX_CONSOLE=headless"), std::string::npos) << child.err;
    EXPECT_EQ(std::count(child.err.begin(), child.err.end(), '\n'), 1) << child.err;
}

}  // namespace
