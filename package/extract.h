// Writing the release into the destination.
#pragma once
#include "platform/text.h"

// Extracts the eight manifest entries below destination (a full path without
// a trailing backslash), erases TempArchive and waits for a key. Returns with
// the current drive and directory as they were at the call.
void ExtractPackage(const Text& destination);
