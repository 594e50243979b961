// Inside the file layer: the drive table and the one resolver that turns a
// DOS path into a host path for every file and directory service.
#pragma once
#include <limits.h>
#include <stdint.h>

#include "platform/text.h"

constexpr int DriveCount = 26;

struct Drive {
    const char* folder;  // the host folder as set, null when no drive has this letter
    bool readOnly;
    Text current;  // the current directory below the root, "" or "WORK\SUB"
};

extern Drive Drives[DriveCount];
extern uint8_t CurrentDrive;  // 0 is A

inline char UpperCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Drive, colon, a backslash, the current directory, another backslash and the path.
constexpr int ExpandedRoom = 3 + 255 + 1 + 255 + 1;
// ExpandPath before the cut to 255 characters; returns the length.
int ExpandFull(const Text& path, char* full);

struct HostPath {
    char full[ExpandedRoom];  // the expanded DOS path
    int nameStart, nameEnd;   // its last component in full; both 3 at the root
    char host[PATH_MAX];      // the entry found, or its parent and the DOS name
    uint8_t drive;
    bool readOnly;  // the drive is write-protected
    bool exists;
    uint8_t attribute;  // of the entry found: 16 a directory, 1 read-only
};

// Finds the entry a DOS path names, every directory on the way matched
// without regard to case. The last component may hold ? and * when wildcards
// is set; with them, or when more than one entry matches, the first entry
// that passes the attribute (16: directories too) is taken. Returns 0 also
// when the last component is missing; exists tells.
uint16_t Resolve(const Text& path, HostPath& target, uint8_t attribute, bool wildcards);

// The DOS error number for a host errno.
uint16_t HostError(int error);
