// Inside the virtual machine: the drives, host folders seen as DOS drives.
#pragma once
#include "platform/text.h"

// Reads the MOX_DRIVES setting (null: the default "C=/") and makes the drive
// whose folder most closely contains hostStartDir current, with that folder
// as its current directory. False, with one line on standard error, when the
// setting cannot be used or the start directory lies on no drive.
bool StartDrives(const char* setting, const char* hostStartDir);

// The host path of a full DOS path for the program runner; false when the
// path does not lead to an existing file on a ready drive.
bool HostPathOf(const Text& dosPath, char* hostPath, int capacity);
// The current directory of the current drive as a host path.
bool HostCurrentDir(char* hostPath, int capacity);
// The DOS path of a host path, through the drive that most closely contains it.
bool DosPathOf(const char* hostPath, Text& dosPath);
