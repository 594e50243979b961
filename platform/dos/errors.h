// DOS error numbers, as every file and directory service returns them (0 for
// success).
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
