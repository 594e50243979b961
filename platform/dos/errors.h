// DOS error numbers, as every file and directory service returns them (0 for
// success), and how host failures map onto them.
#pragma once
#include <stdint.h>

enum DosError : uint16_t {
    DosOk = 0,
    DosFileNotFound = 2,
    DosPathNotFound = 3,
    DosTooManyOpenFiles = 4,
    DosAccessDenied = 5,
    DosNoMoreFiles = 18,
    DosReadPastEnd = 100,
    DosDiskWriteShort = 101,
    DosFileNotOpen = 103,
    DosWriteProtected = 150,
    DosDriveNotReady = 152,
    DosHardwareFailure = 162,
};

// 0 for a host call that did not fail (result 0 or more), else the DOS error
// number for its error (the result is minus the host's error number).
