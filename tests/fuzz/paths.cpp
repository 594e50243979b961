// Path expansion never climbs above a drive's root, stays a full path, and
// expanding an expanded path changes nothing.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dirs.h"
#include "platform/dos/drives.h"
#include "platform/dos/paths.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char base[] = "/tmp/mox-fuzz-paths-XXXXXX";
    if (!mkdtemp(base)) abort();
    char start[200], setting[300];
    snprintf(start, sizeof start, "%s/C/WORK/SUB", base);
    char c[200], d[200];
    snprintf(c, sizeof c, "%s/C", base);
    snprintf(d, sizeof d, "%s/D", base);
    mkdir(c, 0755);
    mkdir(d, 0755);
    snprintf(setting, sizeof setting, "%s/C/WORK", base);
    mkdir(setting, 0755);
    mkdir(start, 0755);
    snprintf(setting, sizeof setting, "C=%s,D=%s", c, d);
    if (!StartDrives(setting, start)) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Text path, full, again;
    Assign(path, reinterpret_cast<const char*>(data), int(size));
    ExpandPath(path, full);
    if (full.length < 3 || full.chars[1] != ':' || full.chars[2] != '\\') abort();
    if (full.length == 255) return 0;  // a cut result may end inside a component
    // No "." or ".." component is left.
    for (int i = 2; i < full.length; ++i) {
        if (full.chars[i] != '\\') continue;
        int end = i + 1;
        while (end < full.length && full.chars[end] != '\\') ++end;
        int n = end - i - 1;
        if ((n == 1 && full.chars[i + 1] == '.') || (n == 2 && full.chars[i + 1] == '.' && full.chars[i + 2] == '.'))
            abort();
    }
    ExpandPath(full, again);
    if (again.length != full.length || memcmp(again.chars, full.chars, full.length) != 0) abort();
    return 0;
}
