#include "platform/paths.h"

#include <string.h>

#include "platform/resolve.h"

namespace {

// Drops "." components, and ".." ones with the component before them but
// never the root, from the path after "X:"; empty components stay.
int Normalize(char* full, int length) {
    int out = 2;
    for (int start = 2; start < length;) {
        int end = start + 1;
        while (end < length && full[end] != '\\') ++end;
        const char* name = full + start + 1;
        int nameLength = end - start - 1;
        if (nameLength == 2 && name[0] == '.' && name[1] == '.') {
            while (out > 2 && full[--out] != '\\') {}
        } else if (nameLength != 1 || name[0] != '.') {
            memmove(full + out, full + start, end - start);
            out += end - start;
        }
        start = end;
    }
    if (out == 2) full[out++] = '\\';
    return out;
}

}  // namespace

int ExpandFull(const Text& path, char* full) {
    const char* rest = path.chars;
    int restLength = path.length;
    int drive = CurrentDrive;
    if (restLength >= 2 && rest[1] == ':' && UpperCase(rest[0]) >= 'A' && UpperCase(rest[0]) <= 'Z') {
        drive = UpperCase(rest[0]) - 'A';
        rest += 2, restLength -= 2;
    }
    int length = 0;
    full[length++] = char('A' + drive);
    full[length++] = ':';
    if (restLength == 0 || (rest[0] != '\\' && rest[0] != '/')) {
        const Text& current = Drives[drive].current;
        full[length++] = '\\';
        memcpy(full + length, current.chars, current.length);
        length += current.length;
        if (current.length) full[length++] = '\\';
    }
    for (int i = 0; i < restLength; ++i) full[length++] = rest[i] == '/' ? '\\' : UpperCase(rest[i]);
    return Normalize(full, length);
}

void ExpandPath(const Text& path, Text& full) {
    char expanded[ExpandedRoom];
    int length = ExpandFull(path, expanded);
    // A cut may leave a "." or ".." at the end; dropping it keeps a second
    // expansion from changing the result.
    if (length > 255) length = Normalize(expanded, 255);
    if (expanded[length - 1] == ':' && length < 255) expanded[length++] = '\\';
    Assign(full, expanded, length);
}
