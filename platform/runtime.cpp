#include "platform/runtime.h"

#include <stdio.h>
#include <unistd.h>

#include "platform/frontend.h"
#include "platform/program.h"

// The first byte of the program image, placed by the linker.
extern "C" const char __executable_start[];

namespace {

[[noreturn]] void Report(uint16_t errorNumber, const void* returnAddress) {
    unsigned long location = (unsigned long)((const char*)returnAddress - __executable_start);
    char report[40];
    int length = snprintf(report, sizeof report, "Runtime error %03u at %04lX:%04lX.\r\n", unsigned(errorNumber),
                          location >> 16 & 0xFFFF, location & 0xFFFF);
    // The report is the last word; a Ctrl-Break pending now must not replace it.
    ConsoleWriteUnchecked(report, length - 2);
    ConsoleWriteLineEndUnchecked();
    EndWithNotice(uint8_t(errorNumber), report, length);
}

}  // namespace

// Kept out of line, so that the return address is the caller's call site.
__attribute__((noinline)) void Check(uint16_t errorNumber) {
    if (errorNumber) Report(errorNumber, __builtin_return_address(0));
}

__attribute__((noinline)) void RunError(uint16_t errorNumber) {
    Report(errorNumber, __builtin_return_address(0));
}

void EndWithNotice(uint8_t exitCode, const char* notice, int length) {
    ActiveFrontEnd->end(exitCode, notice, length);
    _exit(exitCode);
}

void EndProgram(uint8_t exitCode) { EndWithNotice(exitCode, nullptr, 0); }
