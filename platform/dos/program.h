// The program itself and the programs it starts.
#pragma once
#include <stdint.h>

#include "platform/text.h"

// The full DOS path of the running program's own file.
void ProgramPath(Text& path);
// Runs a program with the given command line and the installer's environment,
// and returns when it has ended. Whether it could be started is not told.
void RunProgram(const Text& path, const Text& commandLine);
