#include "platform/dos/errors.h"

#include <errno.h>

namespace {

uint16_t HostError(int error) {
    static const uint8_t table[][2] = {
        {ENOENT, DosFileNotFound},      {ENOTDIR, DosPathNotFound},   {ENAMETOOLONG, DosPathNotFound},
        {ELOOP, DosPathNotFound},       {EMFILE, DosTooManyOpenFiles}, {ENFILE, DosTooManyOpenFiles},
        {ENOSPC, DosDiskWriteShort},    {EFBIG, DosDiskWriteShort},   {EROFS, DosWriteProtected},
        {EIO, DosHardwareFailure},      {EBADF, DosFileNotOpen},
    };
    for (auto& row : table)
        if (row[0] == error) return row[1];
    return DosAccessDenied;
}

}  // namespace

uint16_t HostOutcome(long result) { return result < 0 ? HostError(int(-result)) : uint16_t(DosOk); }

