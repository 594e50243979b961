#include "platform/linux/dos/beneath.h"

#include <errno.h>
#include <linux/limits.h>  // PATH_MAX, from the kernel: freestanding compilers do not all give it
#include <linux/openat2.h>

#include "platform/linux/host.h"
#include "platform/messages.h"

int OpenBeneath(int root, const char* path, int flags, int mode, bool anywhere) {
    // openat2 takes a mode only to create with.
    const unsigned long how[3] = {unsigned(flags | O_CLOEXEC), flags & O_CREAT ? unsigned(mode) : 0u,
                                  anywhere ? 0ul + RESOLVE_NO_MAGICLINKS : 0ul + (RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS)};
    int result = HostOpenBeneath(root, path, how);
    return result == -ENOSYS ? OpenByWalk(root, path, flags, mode) : result;
}

int OpenByWalk(int root, const char* path, int flags, int mode) {
    static char names[PATH_MAX];
    PutText(names, path);
    int folder = root, opened;
    for (char* at = names;; at++) {
        char* end = at;
        while (*end && *end != '/') ++end;
        bool last = !*end;
        *end = 0;
        // A link is refused as one that leads out; one put there after this
        // look fails the open, which follows none.
        char target;
        if (!(last && (flags & O_NOFOLLOW)) && HostReadLink(folder, at, &target, 1) >= 0) {
            opened = -EXDEV;
        } else {
            opened = HostOpenAt(folder, at, (last ? flags : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC, mode);
        }
        if (folder != root) HostClose(folder);
        if (opened < 0 || last) return opened;
        folder = opened;
        at = end;
    }
}
