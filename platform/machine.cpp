#include "platform/machine.h"

#include <limits.h>
#include <stdlib.h>

#include "platform/host.h"

#include "platform/drives.h"
#include "platform/frontend.h"

// In-process tests drive the core before any start, with no keys to give.
const FrontEnd* ActiveFrontEnd = &HeadlessFrontEnd;

void Complain(const char* what, const char* detail, int count) {
    static char line[400];
    char* end = PutText(line, what);
    while (count-- > 0 && uint8_t(*detail) >= ' ') *end++ = *detail++;
    *end++ = '\n';
    // Standard error is the last resort: a failed write has nowhere to go.
    HostWrite(2, line, end - line);
}

namespace {

// Ends the start with exit code 1; a null line has been told already.
[[noreturn]] __attribute__((noinline)) void Refuse(const char* line) {
    if (line) Complain(line, "", 0);
    HostExit(1);
}

}  // namespace

void StartMachine() {
    ConsoleStart();
    PortsStart();
    static char startDir[PATH_MAX];
    if (!realpath(".", startDir)) Refuse("the current directory cannot be read");
    if (!StartDrives(HostSetting("MOX_DRIVES"), startDir)) Refuse(nullptr);
    const char* console = HostSetting("MOX_CONSOLE");
    bool headless = HostHolds(console, "headless", false);
    if (console && !headless && !HostHolds(console, "terminal", false)) Refuse("MOX_CONSOLE must be terminal or headless");
    if (!(headless ? HeadlessStart : TerminalStart)()) Refuse(nullptr);
    ActiveFrontEnd = headless ? &HeadlessFrontEnd : &TerminalFrontEnd;
}
