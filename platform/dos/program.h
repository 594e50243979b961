// The program itself and the programs it starts.
#pragma once
#include <stdint.h>

#include "platform/text.h"

// Finds the DOS path of the program's own host file; when the file lies on no
// drive, its folder is mounted read-only on the first letter from C that no
// drive has. False, with one line on standard error, when it has no DOS path
// (no letter is free, or the path would pass 255 characters).
bool StartProgramPath(const char* hostFile);
// The full DOS path of the running program's own file.
void ProgramPath(Text& path);
// Runs a program with the given command line and the installer's environment,
// and returns when it has ended. Whether it could be started is not told.
void RunProgram(const Text& path, const Text& commandLine);
