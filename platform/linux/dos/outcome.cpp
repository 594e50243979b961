#include "platform/linux/dos/outcome.h"

#include <errno.h>

namespace {

DosError HostError(int error) {
    static const uint8_t table[][2] = {
        {ENOENT, DosFileNotFound},      {ENOTDIR, DosPathNotFound},   {ENAMETOOLONG, DosPathNotFound},
        {ELOOP, DosPathNotFound},       {EMFILE, DosTooManyOpenFiles}, {ENFILE, DosTooManyOpenFiles},
        {ENOSPC, DosDiskWriteShort},    {EFBIG, DosDiskWriteShort},   {EROFS, DosWriteProtected},
        {EIO, DosHardwareFailure},      {EBADF, DosFileNotOpen},
    };
    for (auto& row : table)
        if (row[0] == error) return DosError(row[1]);
    return DosAccessDenied;
}

}  // namespace

DosError HostOutcome(long result) { return result < 0 ? HostError(int(-result)) : DosOk; }

