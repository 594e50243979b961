#include "dosbox_harness.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/linux/headless/keyscript.h"
#include "platform/pc/keyboard.h"
#include "support/report.h"

namespace {

// The US keyboard's scan codes for the characters it types, unshifted and
// shifted, each row of keys from its first scan code on.
struct KeyRow {
    std::uint8_t firstScan;
    const char* plain;
    const char* shifted;
};
constexpr KeyRow keyRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"}, {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"}, {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

std::uint8_t TypedScanCode(int code) {
    switch (code) {
    case KeyEsc: return EscKeyScan;
    case KeyBackspace: return BackspaceKeyScan;
    case KeyTab: return TabKeyScan;
    case KeyEnter: return EnterKeyScan;
    }
    // Ctrl with a letter types the letter's control code on the letter's key.
    if (code >= 1 && code <= 26) code += 'a' - 1;
    for (const KeyRow& row : keyRows)
        for (int i = 0; row.plain[i]; ++i)
            if (row.plain[i] == code || row.shifted[i] == code) return std::uint8_t(row.firstScan + i);
    // Anything else is typed as its code on the numeric keypad, which gives no scan code.
    return 0;
}

}  // namespace

std::vector<std::uint16_t> KeyWords(const std::string& script) {
    std::vector<std::uint16_t> words;
    const char* at = script.c_str();
    bool zeroWaits = false;  // a {0} whose next key may be its scan code
    for (;;) {
        const char* before = at;
        int key = NextScriptKey(at);
        if (key == ScriptMalformed) throw std::invalid_argument("not a key: " + std::string(before));
        // The BIOS hands over 0000h for Ctrl-Break alone, so a code 0 must have its scan code.
        if (zeroWaits) {
            if (key <= 0 || key >= ScriptExtended)
                throw std::invalid_argument("{0} without a scan code after it: " + script);
            words.push_back(std::uint16_t(key << 8));
            zeroWaits = false;
            continue;
        }
        if (key == ScriptEnd) break;
        if (key == ScriptBreak) words.push_back(BreakWord);
        else if (key >= ScriptExtended) words.push_back(std::uint16_t((key - ScriptExtended) << 8));
        else if (before[0] != '{' || before[1] == '{' || !std::isdigit(std::uint8_t(before[1])))
            words.push_back(std::uint16_t(TypedScanCode(key) << 8 | key));
        else if (key == 0) zeroWaits = true;
        else words.push_back(std::uint16_t(key));  // {N}: the code as it stands, as from the keypad
    }
    return words;
}

fs::path DosTestProgram(const std::string& name) { return fs::path(MOX_DOS_PROGRAMS) / name; }

std::string DosReport(std::uint16_t number) { return ReportStart(number) + "0000:([0-9A-F]{4})\\.\r\n"; }

RunResult RunInDosBox(const DosRun& run) {
    fs::path work = MakeTempDir("dosbox");
    fs::create_directory(work / "SNAPS");
    fs::copy_file(DosTestProgram("KEYFEED.COM"), work / "KEYFEED.COM");
    std::string keyFile;
    for (std::uint16_t word : KeyWords(run.keys)) keyFile += {char(word & 0xFF), char(word >> 8)};
    WriteFile(work / "KEYS.BIN", keyFile);

    // CLS sets the text mode afresh: an empty screen, the cursor at the top left,
    // the text mode's cursor lines and colours, as the headless console starts.
    // DOSBox hands no exit code to the host: the batch writes ERRORLEVEL, each
    // test true from its number on, so the last one that holds is the code.
    std::string batch = "@ECHO OFF\r\nC:\r\nCD " + (run.startDir.empty() ? std::string("\\") : run.startDir) +
                        "\r\nD:\\KEYFEED.COM D:\\KEYS.BIN D:\\SNAPS D:\\ERR.TXT > D:\\FEED.TXT\r\n"
                        "IF ERRORLEVEL 1 GOTO END\r\n";
    if (!run.resident.empty()) {
        std::string program = run.resident.substr(0, run.resident.find(' '));
        fs::copy_file(DosTestProgram(program), work / program);
        batch += "D:\\" + run.resident + " > D:\\FEED.TXT\r\nIF ERRORLEVEL 1 GOTO END\r\n";
    }
    batch += "CLS\r\n" + run.command + " > D:\\OUT.TXT\r\n";
    for (int level = 0; level < 256; ++level)
        batch += "IF ERRORLEVEL " + std::to_string(level) + " SET CODE=" + std::to_string(level) + "\r\n";
    batch += "ECHO %CODE%> D:\\EXIT.TXT\r\n:END\r\nEXIT\r\n";
    WriteFile(work / "RUN.BAT", batch);
    WriteFile(work / "dosbox.conf", "[cpu]\ncycles=max\n[mixer]\nnosound=true\n[autoexec]\nmount c \"" +
                                        run.drive.string() + "\"\nmount d \"" + work.string() +
                                        "\"\nD:\\RUN.BAT\n");

    // No window and no sound, and a home of its own: DOSBox keeps files there.
    ChildOptions options;
    options.environment = BaseEnvironment();
    ChildResult dosbox = RunProgram({"/usr/bin/env", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                     "HOME=" + work.string(), MOX_DOSBOX, "-conf", (work / "dosbox.conf").string()},
                                    options);
    int status = dosbox.exitCode;
    const std::string &log = dosbox.out, &errors = dosbox.err;
    std::string exitText = ReadFile(work / "EXIT.TXT"), feeder = ReadFile(work / "FEED.TXT");
    RunResult result;
    result.out = ReadFile(work / "OUT.TXT");
    result.err = ReadFile(work / "ERR.TXT");
    // DOS makes its names upper case; the snapshots are named as the headless console names them.
    for (auto& shot : fs::directory_iterator(work / "SNAPS")) {
        std::string name = shot.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        fs::rename(shot.path(), work / "SNAPS" / name);
    }
    result.snapshots = ReadParsedSnapshots(work / "SNAPS");
    fs::remove_all(work);
    if (!feeder.empty()) throw std::runtime_error("the key feeder or the resident program refused: " + feeder);
    if (status != 0 || exitText.empty())
        throw std::runtime_error("DOSBox did not finish the run (status " + std::to_string(status) + "): " + log + errors);
    result.exitCode = std::stoi(exitText);
    return result;
}
