#include "platform/dos/paths.h"

#include <string.h>

#include "platform/dos/dirs.h"

int ExpandFull(const Text& path, char* full) {
    const char* rest = path.chars;
    const char* restEnd = rest + path.length;
    int drive = CurrentDrive;
    if (path.length >= 2 && rest[1] == ':' && UpperCase(rest[0]) >= 'A' && UpperCase(rest[0]) <= 'Z') {
        drive = UpperCase(rest[0]) - 'A';
        rest += 2;
    }
    full[0] = char('A' + drive);
    full[1] = ':';
    char* out = full + 2;
    if (rest < restEnd && (*rest == '\\' || *rest == '/')) {
        ++rest;
    } else {
        const Text& current = DriveCurrentDir(drive);
        if (current.length > 3) {
            memcpy(full, current.chars, current.length);
            out = full + current.length;
        }
    }
    // Each component goes behind a backslash of its own; "." is left out, ".."
    // takes the component before it away but never the root, and empty
    // components stay.
    for (;;) {
        const char* end = rest;
        while (end < restEnd && *end != '\\' && *end != '/') ++end;
        long nameLength = end - rest;
        if (nameLength == 2 && rest[0] == '.' && rest[1] == '.') {
            while (out > full + 2 && *--out != '\\') {}
        } else if (nameLength != 1 || rest[0] != '.') {
            *out++ = '\\';
            while (rest < end) *out++ = UpperCase(*rest++);
        }
        if (end >= restEnd) break;
        rest = end + 1;
    }
    if (out == full + 2) *out++ = '\\';
    return int(out - full);
}

void ExpandPath(const Text& path, Text& full) {
    char expanded[ExpandedRoom];
    int length = ExpandFull(path, expanded);
    // A cut may leave a "." or ".." at the end; expanding the cut path again
    // drops it, so that a second expansion does not change the result.
    if (length > 255) {
        Assign(full, expanded, 255);
        length = ExpandFull(full, expanded);
    }
    if (expanded[length - 1] == ':' && length < 255) expanded[length++] = '\\';
    Assign(full, expanded, length);
}
