// The installer's main sequence: from the separation of the archive to the
// information program. It ends the program and never returns.
#pragma once
#include "platform/text.h"

extern Text DestinationPath;

[[noreturn]] void RunInstaller();
