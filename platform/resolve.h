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
    Text current;  // the current directory, "C:\WORK\SUB"; empty stands for the root
};

extern Drive Drives[DriveCount];
extern uint8_t CurrentDrive;  // 0 is A

inline char UpperCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Drive, colon, a backslash, the current directory, another backslash and the path.
constexpr int ExpandedRoom = 3 + 255 + 1 + 255 + 1;
// ExpandPath before the cut to 255 characters; returns the length.
int ExpandFull(const Text& path, char* full);

struct HostPath {
    uint8_t attribute;        // of the entry found: 16 a directory, 1 read-only; 0 when missing
    bool readOnly;            // the drive is write-protected
    uint16_t mode;            // of the entry found, its host permissions; 0 when missing
    int nameEnd;              // the end of the last component in full; 3 at the root
    int rootLength;           // of the drive's folder, which host begins with
    char full[ExpandedRoom];  // the expanded DOS path
    char host[PATH_MAX];      // the entry found, or its folder and the DOS name
};

// Finds the entry a DOS path names, every directory on the way matched
// without regard to case. The last component may hold ? and * when wildcards
// is set; with them, or when more than one entry matches, the first entry
// that passes the attribute (16: directories too) is taken. Returns 2 when
// only the last component is missing, target then naming the entry to make.
uint16_t Resolve(const Text& path, HostPath& target, uint8_t attribute, bool wildcards);

// 0 for a host call that did not fail (result 0 or more), else the DOS error
// number for its errno.
uint16_t HostOutcome(long result);
