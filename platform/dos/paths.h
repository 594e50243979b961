// Path expansion, as DOS makes a full path of what a user types.
#pragma once
#include "platform/text.h"

// The current drive and its current directory put in front where missing,
// letters a-z upper-cased, "/" taken as "\", "." components removed, ".."
// components removed with the one before them (never above the root), and a
// result ending in a colon given a backslash. An empty path gives the current
// directory with a trailing backslash.
void ExpandPath(const Text& path, Text& full);

inline char UpperCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Drive, colon, a backslash, the current directory, another backslash and the path.
constexpr int ExpandedRoom = 3 + 255 + 1 + 255 + 1;
// ExpandPath before the cut to 255 characters; returns the length.
int ExpandFull(const Text& path, char* full);
