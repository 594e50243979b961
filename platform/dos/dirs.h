// DOS directory services. Each drive has a current directory of its own.
#pragma once
#include <stdint.h>

#include "platform/dos/errors.h"
#include "platform/text.h"

// Attribute bits of a directory entry.
constexpr uint8_t AttributeReadOnly = 1;
constexpr uint8_t AttributeDirectory = 16;

// The current drive, 0 is A; path expansion starts from it.
extern uint8_t CurrentDrive;

// The current directory of the current drive: letter, colon, backslash, path.
void GetCurrentDir(Text& path);
// The current directory of a drive (0 is A), as GetCurrentDir gives it; a
// root may come empty.
const Text& DriveCurrentDir(int drive);
// A leading drive letter and colon also make that drive current.
DosError ChangeDir(const Text& path);
// Makes the last component of the path; the directories before it must exist.
DosError MakeDir(const Text& path);
// Whether an entry matches the path (? and * allowed in its last component),
// and its attribute (AttributeDirectory for a directory, 0 for a plain file,
// AttributeReadOnly added when it is read-only).
// With the directory attribute, directories and plain files alike match.
// DosOk when one does, DosNoMoreFiles when none does, DosPathNotFound when the
// path before it is missing.
DosError FindFirst(const Text& path, uint8_t attribute, uint8_t& foundAttribute);
