// Host opens beneath the descriptor of a drive's root: the kernel, not a
// check made before the call, keeps every path inside the drive, also while
// links are changed under the machine.
#pragma once

// Opens path (relative, without "." or ".." components) beneath the folder
// root with the open flags, close-on-exec always; anywhere: the root is the
// host's "/", which holds every path, absolute links too. Links that stay
// inside the drive are followed. The result is the system call's: a
// descriptor, or minus the error number.
int OpenBeneath(int root, const char* path, int flags, int mode, bool anywhere);
// The same by a walk of one component at a time, for kernels without
// openat2: there a link is refused as one that leads out (EXDEV), unless it
// is the last component and flags hold O_NOFOLLOW.
int OpenByWalk(int root, const char* path, int flags, int mode);
