// The run-time report: "Runtime error NNN at SSSS:OOOO." on standard output,
// the error number as exit code, none of the program's own clean-up. The
// location is the failing call's return address relative to the start of the
// program image, so that the same binary always reports the same place and
// addr2line on the unstripped program finds the line.
#pragma once
#include <stdint.h>

// Ends the program with the report when errorNumber is not 0; the location is
// that of this call.
void Check(uint16_t errorNumber);
[[noreturn]] void RunError(uint16_t errorNumber);
// Ends the program with the exit code; the console shows its last state.
// Named for the real-DOS entry, which calls it from assembly when main returns.
extern "C" [[noreturn]] void EndProgram(uint8_t exitCode);
// Ends the program: the front end's end, then the process exit. notice is
// the text that a person must see after the end (the report, "^C"), or null.
[[noreturn]] void EndWithNotice(uint8_t exitCode, const char* notice, int length);
