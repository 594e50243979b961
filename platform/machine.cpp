#include "platform/machine.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/drives.h"
#include "platform/frontend.h"

// In-process tests drive the core before any start, with no keys to give.
const FrontEnd* ActiveFrontEnd = &HeadlessFrontEnd;

namespace {

[[noreturn]] void Refuse(const char* line) {
    // With standard error gone there is no one left to tell.
    if (write(2, line, strlen(line))) {}
    _exit(1);
}

}  // namespace

void StartMachine() {
    ConsoleStart();
    PortsStart();
    static char startDir[4096];
    if (!getcwd(startDir, sizeof startDir)) Refuse("the current directory cannot be read\n");
    if (!StartDrives(getenv("MOX_DRIVES"), startDir)) _exit(1);
    const char* console = getenv("MOX_CONSOLE");
    if (console && !strcmp(console, "headless")) {
        if (!HeadlessStart()) _exit(1);
        ActiveFrontEnd = &HeadlessFrontEnd;
    } else if (!console || !strcmp(console, "terminal")) {
        if (!TerminalStart()) _exit(1);
        ActiveFrontEnd = &TerminalFrontEnd;
    } else {
        Refuse("MOX_CONSOLE must be terminal or headless\n");
    }
}
