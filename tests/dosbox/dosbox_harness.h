// Runs DOS programs in headless DOSBox with the key feeder (keyfeed.asm), so
// that a test gives the real DOS build what the headless console gives the
// Linux build: a key script in the same syntax, snapshots in the same format,
// the exit code and standard output.
#pragma once
#include <cstdint>

#include "support/installer_run.h"

// What int 16h hands over for a Ctrl-Break in the feeder's key file.
constexpr std::uint16_t BreakWord = 0xFFFF;

// The scan codes of the keys that type the control codes Esc, Backspace, Tab
// and Enter on a US keyboard.
constexpr std::uint8_t EscKeyScan = 0x01, BackspaceKeyScan = 0x0E, TabKeyScan = 0x0F, EnterKeyScan = 0x1C;

// The word of a typed key (its scan code high, its code low), and of an
// extended key (0 low).
constexpr std::uint16_t TypedWord(std::uint8_t scan, std::uint8_t code) { return std::uint16_t(scan << 8 | code); }
constexpr std::uint16_t ExtendedWord(std::uint8_t scan) { return std::uint16_t(scan << 8); }

// The key script as the words int 16h delivers (scan code high, character
// low), as a US keyboard gives them. An extended key is 0 and its scan code;
// {0} followed by a key of one code from 1 on is that pair as one extended
// key. Throws on a malformed script, and on a {0} without such a key after it,
// which no keyboard types.
std::vector<std::uint16_t> KeyWords(const std::string& script);

struct DosRun {
    fs::path drive;        // the host folder mounted as C:
    std::string startDir;  // the DOS directory the program starts in, such as "\\WORK"
    std::string command;   // the command line, such as "INSTALL.EXE"
    std::string keys;      // the key script
    // A resident program of the tests and its arguments, installed after the
    // key feeder, such as "DEVFAULT.COM 3C TEMPINST.MOX 00"; empty for none.
    std::string resident = {};
};

// The exit code as the shell's ERRORLEVEL gives it after the run, standard
// output redirected to a file, the feeder's complaints as err, the snapshots.
// Throws when DOSBox does not get through the run.
RunResult RunInDosBox(const DosRun& run);

// A program of the tests' own, built next to the feeder: KEYLOG.COM and others.
fs::path DosTestProgram(const std::string& name);

// The run-time report of the real DOS build for number, as a regular
// expression: its failing call's place is in segment 0000, the offset the
// expression's one group.
std::string DosReport(std::uint16_t number);
