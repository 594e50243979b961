// Inside the virtual machine: the drives, host folders seen as DOS drives.
#pragma once
#include "platform/text.h"

// Reads the MOX_DRIVES setting (null: the default "C=/") and makes the drive
// whose folder most closely contains hostStartDir current, with that folder
// as its current directory. False, with one line on standard error, when the
// setting cannot be used or the start directory lies on no drive.
bool StartDrives(const char* setting, const char* hostStartDir);

struct HostPath;

// Resolves a DOS path for the program runner; false unless it leads to an
// existing directory (directory set) or plain file on a ready drive.
bool HostPathOf(const Text& dosPath, bool directory, HostPath& target);
// The DOS path of a host path, through the drive that most closely contains it.
bool DosPathOf(const char* hostPath, Text& dosPath);
