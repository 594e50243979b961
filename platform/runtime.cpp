#include "platform/runtime.h"

#include "platform/host.h"

#include "platform/messages.h"
#include "platform/pc/console.h"
#include "platform/pc/frontend.h"

// The first byte of the program image, placed by the linker.
extern "C" const char __executable_start[];

namespace {

[[noreturn]] void Report(uint16_t errorNumber, const void* returnAddress) {
    // Written once: the program ends with it.
    static char report[] = "Runtime error 000 at 0000:0000.\r\n";
    uint32_t location = uint32_t((const char*)returnAddress - __executable_start);
    PutNumber(report + 14, errorNumber, 3, 10);
    PutNumber(report + 21, location >> 16, 4, 16);
    PutNumber(report + 26, location & 0xFFFF, 4, 16);
    // The report is the last word; a Ctrl-Break pending now must not replace it.
    ConsoleWriteUnchecked(report, sizeof report - 3);
    ConsoleWriteLineEndUnchecked();
    EndWithNotice(uint8_t(errorNumber), report, sizeof report - 1);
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
    HostExit(exitCode);
}

void EndProgram(uint8_t exitCode) { EndWithNotice(exitCode, nullptr, 0); }
