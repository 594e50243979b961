// The one resolver of the file layer: it turns a DOS path into a host path
// for every file and directory service, matching each directory on the way
// without regard to case and never leaving the drive's folder.
#pragma once
#include <linux/limits.h>  // PATH_MAX, from the kernel: freestanding compilers do not all give it
#include <stdint.h>

#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/text.h"

struct HostPath {
    uint8_t attribute;        // of the entry found (AttributeDirectory, AttributeReadOnly); 0 when missing
    bool readOnly;            // the drive is write-protected
    uint16_t mode;            // of the entry found, its host permissions; 0 when missing
    int nameEnd;              // the end of the last component in full; 3 at the root
    int rootLength;           // of the drive's folder, which host begins with
    char full[ExpandedRoom];  // the expanded DOS path
    char host[PATH_MAX];      // the entry found, or its folder and the DOS name
};

// Finds the entry a DOS path names. The last component may hold ? and * when
// wildcards is set; with them, or when more than one entry matches, the first
// entry that passes the attribute (AttributeDirectory: directories too) is
// taken. Returns DosFileNotFound when only the last component is missing,
// target then naming the entry to make.
DosError Resolve(const Text& path, HostPath& target, uint8_t attribute, bool wildcards);

// Opens the entry found beneath its drive's root (beneath.h); made after the
// resolution, with no resolution of another drive between them.
int OpenEntry(const HostPath& target, int flags, int mode);
// Opens the folder that holds the entry, beneath the drive's root; name then
// points at the entry's host name in it. Not for the drive's root.
int OpenFolderOf(HostPath& target, const char*& name);
// Makes a host call on the entry's name in its folder, opened as above:
// call(folder, name, argument), as HostMakeDir and HostUnlink take them.
DosError CallInFolderOf(HostPath& target, int (*call)(int, const char*, int), int argument);

// Resolves a DOS path for the program runner; false unless it leads to an
// existing directory (directory set) or plain file on a ready drive.
bool HostPathOf(const Text& dosPath, bool directory, HostPath& target);
