// The drives of the virtual machine: host folders seen as DOS drives, each
// with its current directory.
#pragma once
#include <stdint.h>

#include "platform/dos/dirs.h"
#include "platform/dos/errors.h"
#include "platform/text.h"

constexpr int DriveCount = 26;

struct Drive {
    const char* folder;  // the host folder as set, null when no drive has this letter
    bool readOnly;
    Text current;  // the current directory, "C:\WORK\SUB"; empty stands for the root
};

extern Drive Drives[DriveCount];

// Reads the MOX_DRIVES setting (null: the default "C=/") and makes the drive
// whose folder most closely contains hostStartDir current, with that folder
// as its current directory. False, with one line on standard error, when the
// setting cannot be used or the start directory lies on no drive.
bool StartDrives(const char* setting, const char* hostStartDir);

// The DOS path of a host path, through the drive that most closely contains
// it; null, or what is wrong (to follow what it was said of). With mount, a
// path on no drive has its folder mounted read-only on the first letter from
// C that no drive has.
const char* DosPathOf(const char* hostPath, Text& dosPath, bool mount);

// The canonical host folder of a drive that has a folder and is ready, into root (PATH_MAX),
// and a descriptor of it (O_PATH) in folder, to be closed; else
// DosDriveNotReady, or DosTooManyOpenFiles when no descriptor is free.
DosError DriveRoot(const Drive& drive, char* root, int& folder);
