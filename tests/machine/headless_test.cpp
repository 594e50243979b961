#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <signal.h>
#include <unistd.h>

#include "support/child.h"
#include "support/files.h"
#include "support/palette.h"
#include "support/screen.h"
#include "support/snapshots.h"
#include "support/temp_folder.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "platform/linux/frontend.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/ports.h"
#include "platform/dos/program.h"
#include "platform/pc/keyboard_buffer.h"
#include "platform/runtime.h"
#include "support/print.h"

namespace {

void StartHeadless(const std::string& keys, const fs::path& snapshots = {}) {
    setenv("MOX_KEYS", keys.c_str(), 1);
    if (snapshots.empty()) unsetenv("MOX_SNAPSHOTS");
    else setenv("MOX_SNAPSHOTS", snapshots.c_str(), 1);
    ConsoleStart();
    PortsStart();
    RetracesBegun = 0;
    if (!HeadlessFrontEnd.start()) _exit(99);
}

void WaitRetrace() {
    while (PortRead(PortInputStatus) & StatusRetrace) {
    }
    while (!(PortRead(PortInputStatus) & StatusRetrace)) {
    }
}

std::string Row(const std::string& bin, int row) {
    std::string text;
    for (int column = 1; column <= ScreenColumns; ++column) text += bin[CellOffset(column, row)];
    return text;
}

std::string Line(const std::string& txt, const std::string& key) {
    size_t at = txt.find(key + " ");
    if (at == std::string::npos) return "(none)";
    return txt.substr(at + key.size() + 1, txt.find('\n', at) - at - key.size() - 1);
}

struct KeyCase {
    const char* name;
    std::string script;
    std::vector<int> codes;    // what successive reads deliver
    std::vector<int> waiting;  // codes left in the buffer after each read
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("script", c.script), Field("codes", c.codes), Field("waiting", c.waiting));
}

class HeadlessKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(HeadlessKeys, ReachTheProgramOneKeyAtATime) {
    const KeyCase& c = GetParam();
    StartHeadless(c.script);
    EXPECT_EQ(KeyboardWaiting(), 0) << "nothing is pushed before the program asks";
    for (size_t i = 0; i < c.codes.size(); ++i) {
        EXPECT_TRUE(KeyPressed());
        EXPECT_EQ(ReadKey(), c.codes[i]) << "read " << i;
        EXPECT_EQ(KeyboardWaiting(), c.waiting[i]) << "read " << i;
    }
}

TEST_P(HeadlessKeys, ReachAProgramThatWaitsForEachKey) {
    const KeyCase& c = GetParam();
    StartHeadless(c.script);
    for (size_t i = 0; i < c.codes.size(); ++i) {
        EXPECT_EQ(WaitForKey(), c.codes[i]) << "wait " << i;
        EXPECT_EQ(KeyboardWaiting(), c.waiting[i]) << "wait " << i;
    }
}

const KeyCase keyCases[] = {
    {"Characters", "ab", {'a', 'b'}, {0, 0}},
    {"ExtendedKeyLeavesItsScanCode", "{Left}{F12}", {0, ScanLeft, 0, ScanF12}, {1, 0, 1, 0}},
    {"NumberAsItStands", "{0}{200}", {0, 200}, {0, 0}},
    {"Utf8", "\xC3\xA9\xE2\x96\x88", {0x82, 0xDB}, {0, 0}},
    {"NamedPlainKeys", "{Enter}{Esc}{Tab}{Bksp}{{", {KeyEnter, KeyEsc, KeyTab, KeyBackspace, '{'}, {0, 0, 0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, HeadlessKeys, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Any cell of the screen will do; the installer's layout has no part here.
constexpr int WrittenColumn = 37, WrittenRow = 8;

TEST(HeadlessSnapshots, RecordTheMachineAtEveryReadAndAtTheEnd) {
    fs::path shots = MakeTempDir("shots");
    ChildResult child = RunInChild([&] {
        StartHeadless("a{Home}", shots);
        ConsoleMoveCursor(WrittenColumn, WrittenRow);
        ConsoleSetForeground(15);
        ConsoleSetBackground(4);
        ConsoleWrite("Hi");
        BiosSetCursorType(CursorOff, 0);
        PortWrite(PortColourWriteIndex, 5);
        for (uint8_t value : {1, 0x22, 63}) PortWrite(PortColourData, value);
        for (int i = 0; i < 3; ++i) WaitRetrace();
        ReadKey();
        ConsoleMoveCursor(1, 25);
        BiosSetCursorType(6, 7);
        WaitRetrace();
        ReadKey();
        ReadKey();
        EndProgram(7);
    });
    EXPECT_EQ(child.exitCode, 7);
    EXPECT_EQ(child.out, "");
    EXPECT_EQ(child.err, "");

    // The standard colours, register 5 as the program set it.
    std::string palette = StandardPalette().replace(5 * 6, 6, "01223f");
    ASSERT_EQ(palette.size(), 1536u);
    std::string expectedScreen;
    for (int i = 0; i < 2000; ++i) expectedScreen += " \x07";
    expectedScreen.replace(((WrittenRow - 1) * ScreenColumns + WrittenColumn - 1) * 2, 4, "H\x4Fi\x4F");

    auto txt = [&](const char* event, int column, int row, int start, int end, int retraces, const char* tail) {
        return std::string("event ") + event + "\ncursor " + std::to_string(column) + " " + std::to_string(row) +
               "\ncursor-lines " + std::to_string(start) + " " + std::to_string(end) + "\nattribute 79\nretraces " +
               std::to_string(retraces) + "\npalette " + palette + "\n" + tail;
    };
    std::vector<SnapshotFiles> got = ReadSnapshots(shots);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].txt, txt("read-key", WrittenColumn + 2, WrittenRow, CursorOff, 0, 3, ""));
    EXPECT_EQ(got[1].txt, txt("read-key", 1, 25, 6, 7, 4, ""));
    EXPECT_EQ(got[2].txt, got[1].txt) << "the scan code's read";
    EXPECT_EQ(got[3].txt, txt("exit", 1, 25, 6, 7, 4, "exit-code 7\n"));
    for (const SnapshotFiles& shot : got) EXPECT_EQ(shot.bin, expectedScreen);
    fs::remove_all(shots);
}

struct EndCase {
    const char* name;
    std::string keys;
    std::function<void()> program;
    int exitCode;
    std::string out, err;
    std::string firstRow;  // of the last snapshot
    int reads;             // read-key snapshots before the end
};
void PrintTo(const EndCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("keys", c.keys), Field("exit code", c.exitCode), Field("out", c.out),
             Field("err", c.err), Field("first row", c.firstRow), Field("reads", c.reads));
}

class HeadlessEnd : public testing::TestWithParam<EndCase> {};

TEST_P(HeadlessEnd, EndsAsTheScriptSays) {
    const EndCase& c = GetParam();
    fs::path shots = MakeTempDir("end");
    ChildResult child = RunInChild([&] {
        StartHeadless(c.keys, shots);
        c.program();
    });
    EXPECT_EQ(child.exitCode, c.exitCode);
    EXPECT_EQ(child.out, c.out);
    EXPECT_EQ(child.err, c.err);
    std::vector<SnapshotFiles> got = ReadSnapshots(shots);
    ASSERT_EQ(int(got.size()), c.reads + 1);
    for (int i = 0; i < c.reads; ++i) EXPECT_EQ(Line(got[i].txt, "event"), "read-key");
    EXPECT_EQ(Line(got.back().txt, "event"), "exit");
    EXPECT_EQ(Line(got.back().txt, "exit-code"), std::to_string(c.exitCode));
    EXPECT_EQ(Row(got.back().bin, 1).substr(0, c.firstRow.size()), c.firstRow);
    if (c.exitCode == 255) EXPECT_EQ(Line(got.back().txt, "cursor"), "1 2") << "after the break notice's line end";
    fs::remove_all(shots);
}

const EndCase endCases[] = {
    {"OutOfKeysAtRead", "ab", [] { for (;;) ReadKey(); }, 254, "", "MOX_KEYS ran out of keys at screen 0003\n", "", 2},
    {"OutOfKeysAtKeyTest", "", [] { KeyPressed(); }, 254, "", "MOX_KEYS ran out of keys at screen 0001\n", "", 0},
    {"OutOfKeysAfterScanCode", "{Del}",
     [] {
         ReadKey();
         ReadKey();
         KeyPressed();
     },
     254, "", "MOX_KEYS ran out of keys at screen 0003\n", "", 2},
    {"BreakFirstAtOutput", "{Break}a", [] { ConsoleWrite("x"); }, 255, "^C\r\n", "", "^C ", 0},
    {"BreakFirstAtKeyTest", "{Break}a", [] { KeyPressed(); }, 255, "^C\r\n", "", "^C ", 0},
    {"BreakAfterKeyAtRead", "a{Break}b",
     [] {
         ReadKey();
         ReadKey();
     },
     255, "^C\r\n", "", "^C ", 1},
    {"BreakAfterKeyAtOutput", "a{Break}b",
     [] {
         ReadKey();
         ConsoleWrite("x");
     },
     255, "^C\r\n", "", "^C ", 1},
    {"BreakNotBeforeTheKeyIsRead", "a{Break}",
     [] {
         KeyPressed();
         ConsoleWrite("x");
         ReadKey();
         ConsoleWrite("y");
     },
     255, "^C\r\n", "", "x^C ", 1},
    {"BreakAfterExtendedKeyTakesItsScanCode", "{F1}{Break}",
     [] {
         ReadKey();
         ReadKey();
     },
     255, "^C\r\n", "", "^C ", 1},
    {"NormalEnd", "", [] { EndProgram(0); }, 0, "", "", " ", 0},
};

INSTANTIATE_TEST_SUITE_P(Scripts, HeadlessEnd, testing::ValuesIn(endCases),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Records what the core hands to the front end at the end.
void ProbeEnd(uint8_t exitCode, const char* notice, int length) {
    std::printf("waiting %d exit %d notice %.*s", KeyboardWaiting(), exitCode, length, notice ? notice : "");
    std::fflush(stdout);
}
void ProbeKeys(bool) {}
void ProbeNothing() {}
void ProbeWritten(const char*, int) {}
uint8_t ProbeStatus() { return 0; }
const FrontEnd probe = {ProbeKeys, ProbeNothing, ProbeStatus, ProbeWritten, ProbeNothing, ProbeNothing, ProbeNothing,
                        ProbeEnd};

TEST(CtrlBreak, EmptiesTheKeyboardBuffer) {
    for (auto trigger : {+[] { ConsoleWrite("x"); }, +[] { KeyPressed(); }, +[] { ReadKey(); },
                         +[] { ConsoleClearScreen(); }, +[] { ConsoleWriteLineEnd(); }}) {
        ChildResult child = RunInChild([&] {
            ActiveFrontEnd = &probe;
            ConsoleStart();
            for (int code : {int('a'), 0, int(ScanUp)}) KeyboardPush(uint8_t(code));
            BreakPressed();
            trigger();
        });
        EXPECT_EQ(child.exitCode, 255);
        EXPECT_EQ(child.out, "waiting 0 exit 255 notice ^C\r\n");
    }
}

struct InterruptCase {
    const char* name;
    std::string keys;
    std::function<void()> wait;  // long, and touching the console only now and then
};
void PrintTo(const InterruptCase& c, std::ostream* os) { PrintRow(os, c.name, Field("keys", c.keys)); }

class HostInterrupt : public testing::TestWithParam<InterruptCase> {};

TEST_P(HostInterrupt, CountsAsCtrlBreak) {
    const InterruptCase& c = GetParam();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    ChildOptions interrupt;
    interrupt.watch = [&](pid_t pid) {
        close(ready[1]);
        char byte;
        if (read(ready[0], &byte, 1) == 1) kill(pid, SIGINT);
        close(ready[0]);
        return true;
    };
    ChildResult child = RunInChild(
        [&] {
            StartHeadless(c.keys);
            close(ready[0]);
            if (write(ready[1], "w", 1) != 1) _exit(98);
            c.wait();
        },
        interrupt);
    EXPECT_EQ(child.exitCode, 255);
    EXPECT_EQ(child.out, "^C\r\n");
    EXPECT_EQ(child.err, "");
}

// Each wait gives up after about a billion retraces, so that a lost interrupt
// fails the row instead of hanging it.
constexpr uint32_t LongWait = 1u << 30;

const InterruptCase interruptCases[] = {
    {"RetracesThenOutput", "",
     [] {
         while (RetracesBegun < LongWait) {
             for (int i = 0; i < 64; ++i) WaitRetrace();
             ConsoleWrite(".");
         }
     }},
    {"RetracesThenKeyTest", "x",
     [] {
         while (RetracesBegun < LongWait) {
             WaitRetrace();
             KeyPressed();
         }
     }},
};

INSTANTIATE_TEST_SUITE_P(Waits, HostInterrupt, testing::ValuesIn(interruptCases),
                         [](const testing::TestParamInfo<InterruptCase>& info) { return info.param.name; });

struct RefusalCase {
    const char* name;
    std::string keys;
    std::string snapshots;  // relative to a fresh folder, or empty for none
    std::string setting;    // what the one line names
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("keys", c.keys), Field("snapshots", c.snapshots), Field("setting named", c.setting));
}

class HeadlessRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(HeadlessRefuses, WithOneLine) {
    const RefusalCase& c = GetParam();
    fs::path dir = MakeTempDir("refuse");
    WriteFile(dir / "plain", "");
    ChildResult child = RunInChild([&] {
        setenv("MOX_KEYS", c.keys.c_str(), 1);
        if (c.snapshots.empty()) unsetenv("MOX_SNAPSHOTS");
        else setenv("MOX_SNAPSHOTS", (dir / c.snapshots).c_str(), 1);
        _exit(HeadlessFrontEnd.start() ? 0 : 1);
    });
    EXPECT_EQ(child.exitCode, 1);
    EXPECT_EQ(child.out, "");
    EXPECT_EQ(child.err.rfind(c.setting, 0), 0u) << child.err;
    EXPECT_EQ(std::count(child.err.begin(), child.err.end(), '\n'), 1) << child.err;
    EXPECT_EQ(child.err.back(), '\n');
    fs::remove_all(dir);
}

const RefusalCase refusalCases[] = {
    {"UnknownName", "ab{Entr}", "", "MOX_KEYS"},
    {"UnclosedBrace", "{Enter", "", "MOX_KEYS"},
    {"NumberOver255", "{256}", "", "MOX_KEYS"},
    {"CharacterNotInCodePage", "\xE2\x82\xAC", "", "MOX_KEYS"},
    {"MalformedAcrossLines", "a\n{Bad}\nmore", "", "MOX_KEYS"},
    {"SnapshotFolderMissing", "a", "missing", "MOX_SNAPSHOTS"},
    {"SnapshotFolderIsAFile", "a", "plain", "MOX_SNAPSHOTS"},
};

INSTANTIATE_TEST_SUITE_P(Settings, HeadlessRefuses, testing::ValuesIn(refusalCases),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

}  // namespace
