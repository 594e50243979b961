#include "platform/dos/paths.h"

#include <string.h>

#include "platform/dos/dirs.h"
#include "platform/dos/drives.h"

int ExpandFull(const Text& path, char* full) {
    const char* rest = path.chars;
    int restLength = path.length;
    int drive = CurrentDrive;
    if (restLength >= 2 && rest[1] == ':' && UpperCase(rest[0]) >= 'A' && UpperCase(rest[0]) <= 'Z') {
        drive = UpperCase(rest[0]) - 'A';
        rest += 2, restLength -= 2;
    }
    full[0] = char('A' + drive);
    full[1] = ':';
    int length = 2, start = 0;
    if (restLength && (rest[0] == '\\' || rest[0] == '/')) {
        start = 1;
    } else {
        const Text& current = DriveCurrentDir(drive);
        if (current.length > 3) {
            memcpy(full, current.chars, current.length);
            length = current.length;
        }
    }
    // Each component goes behind a backslash of its own; "." is left out, ".."
    // takes the component before it away but never the root, and empty
    // components stay.
    for (;;) {
        int end = start;
        while (end < restLength && rest[end] != '\\' && rest[end] != '/') ++end;
        int nameLength = end - start;
        if (nameLength == 2 && rest[start] == '.' && rest[start + 1] == '.') {
            while (length > 2 && full[--length] != '\\') {}
        } else if (nameLength != 1 || rest[start] != '.') {
            full[length++] = '\\';
            while (start < end) full[length++] = UpperCase(rest[start++]);
        }
        if (end >= restLength) break;
        start = end + 1;
    }
    if (length == 2) full[length++] = '\\';
    return length;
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
