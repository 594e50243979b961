// Path expansion never climbs above a drive's root, stays a full path, and
// expanding an expanded path changes nothing.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dirs.h"
#include "platform/linux/dos/drives.h"
#include "platform/dos/paths.h"

// The drives need folders to start on; expansion itself is text only, so the
// folders go again as soon as the drives have started.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* temp = getenv("TMPDIR");
    char base[200], start[250], setting[600];
    snprintf(base, sizeof base, "%s/mox-fuzz-paths-XXXXXX", temp && *temp ? temp : "/tmp");
    if (!mkdtemp(base)) abort();
    const char* folders[] = {"C", "D", "C/WORK", "C/WORK/SUB"};
    for (const char* folder : folders) {
        snprintf(start, sizeof start, "%s/%s", base, folder);
        if (mkdir(start, 0755) != 0) abort();
    }
    snprintf(setting, sizeof setting, "C=%s/C,D=%s/D", base, base);
    if (!StartDrives(setting, start)) abort();
    for (int i = 3; i >= 0; --i) {
        snprintf(start, sizeof start, "%s/%s", base, folders[i]);
        rmdir(start);
    }
    if (rmdir(base) != 0) abort();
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
