#include "platform/linux/signals.h"

#include "platform/linux/disk_cache.h"

namespace {

// Room for the handlers that can be nested (one of each fault and one more)
// and the processor state that the kernel saves for each.
char alternateStack[65536];

// The write gives EFBIG; caught rather than ignored, so that a program run
// from here starts with the default action again.
void FailTheWrite(int) {}

}  // namespace

// Called again from a handler, which runs on that stack, the kernel keeps
// the stack as it is.
void CatchSignals(unsigned long signals, void (*handler)(int)) {
    stack_t stack = {alternateStack, 0, sizeof alternateStack};
    HostSetSignalStack(&stack);
    HostCatch(SIGXFSZ, FailTheWrite, 0, SA_RESTART);
    for (int signal = 1; signal <= 64; ++signal)
        if (signals & HostSignalBit(signal)) HostCatch(signal, handler, HeldSignals, SA_RESTART | SA_ONSTACK);
}

void ActByDefault(int signal) {
    // Each end of the program by a signal passes here: the writes the disk
    // cache holds go out first. A stop keeps them; the program goes on after.
    if (signal != SIGTSTP) FlushDiskCache();
    HostCatch(signal, SIG_DFL, 0, 0);
    // The signal itself is held while its handler runs. Let through, it acts
    // at once, and any held one that came meanwhile follows it.
    HostHold(SIG_UNBLOCK, HeldSignals | HostSignalBit(signal), nullptr);
    HostKill(HostProcessId(), signal);
    HostHold(SIG_BLOCK, HeldSignals, nullptr);
}
