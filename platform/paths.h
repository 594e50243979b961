// Path expansion, as DOS makes a full path of what a user types.
#pragma once
#include "platform/text.h"

// The current drive and its current directory put in front where missing,
// letters a-z upper-cased, "/" taken as "\", "." components removed, ".."
// components removed with the one before them (never above the root), and a
// result ending in a colon given a backslash. An empty path gives the current
// directory with a trailing backslash.
void ExpandPath(const Text& path, Text& full);
