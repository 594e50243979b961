#include "platform/machine.h"

#include "platform/linux/host.h"

#include "platform/linux/dos/drives.h"
#include "platform/linux/dos/program.h"
#include "platform/messages.h"
#include "platform/pc/console.h"
#include "platform/linux/frontend.h"
#include "platform/linux/signals.h"
#include "platform/pc/ports.h"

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
    if (!StartDrives(HostSetting("MOX_DRIVES"), ".") || !StartProgramPath("/proc/self/exe")) Refuse(nullptr);
    const char* console = HostSetting("MOX_CONSOLE");
    bool headless = HostHolds(console, "headless", false);
    if (console && !headless && !HostHolds(console, "terminal", false)) Refuse("MOX_CONSOLE must be terminal or headless");
    const FrontEnd* frontEnd = headless ? &HeadlessFrontEnd : &TerminalFrontEnd;
    // Each ending signal ends the program through the one end by signal; the
    // terminal console takes them over to give the terminal back first.
    CatchSignals(EndingSignals, ActByDefault);
    if (!frontEnd->start()) Refuse(nullptr);
    ActiveFrontEnd = frontEnd;
}
