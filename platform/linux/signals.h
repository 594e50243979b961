// The signals that end or stop the program, as both consoles take them: each
// handler runs on a stack of its own, with the signals it must not meet held
// back, and ends with the signal's default action.
#pragma once
#include <signal.h>

#include "platform/linux/host.h"

// Faults: a handled fault comes back at the instruction that failed, and one
// held back ends the program at once, so they are never held.
constexpr unsigned long FaultSignals = HostSignalBit(SIGSEGV) | HostSignalBit(SIGBUS) | HostSignalBit(SIGFPE) |
                                       HostSignalBit(SIGILL) | HostSignalBit(SIGTRAP) | HostSignalBit(SIGSYS);
// Every signal whose default action ends the program, the real-time ones
// too; SIGXFSZ instead fails the write that crossed the file size limit
// (EFBIG, as on a full disk).
constexpr unsigned long EndingSignals =
    ~(HostSignalBit(SIGKILL) | HostSignalBit(SIGSTOP) | HostSignalBit(SIGCHLD) | HostSignalBit(SIGCONT) |
      HostSignalBit(SIGTSTP) | HostSignalBit(SIGTTIN) | HostSignalBit(SIGTTOU) | HostSignalBit(SIGURG) |
      HostSignalBit(SIGWINCH) | HostSignalBit(SIGXFSZ));
// Those the terminal console takes besides: a stop, a continue, a resize.
constexpr unsigned long ConsoleSignals = HostSignalBit(SIGTSTP) | HostSignalBit(SIGCONT) | HostSignalBit(SIGWINCH);
// Held back while a handler runs, so that none nests in another of its kind.
constexpr unsigned long HeldSignals = (EndingSignals | ConsoleSignals) & ~FaultSignals;

// Sets handler for each of signals (but those ignored from the start), on
// the alternate stack, and SIGXFSZ to fail the write.
void CatchSignals(unsigned long signals, void (*handler)(int));
// The end of the program by signal, or its stop, as the default action has
// it; the held signals follow it. Here after a stop, the handler then unset.
void ActByDefault(int signal);
