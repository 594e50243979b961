// The Linux machine's side of the program's own file.
#pragma once
#include "platform/dos/program.h"

// Finds the DOS path of the program's own host file; when the file lies on no
// drive, its folder is mounted read-only on the first letter from C that no
// drive has. False, with one line on standard error, when it has no DOS path
// (no letter is free, or the path would pass 255 characters).
bool StartProgramPath(const char* hostFile);
