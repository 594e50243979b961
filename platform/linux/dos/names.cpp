#include "platform/linux/dos/names.h"

#include "platform/linux/cp437.h"
#include "platform/dos/paths.h"

char* HostSpelling(char* out, const char* end, const char* dos, int count) {
    for (; count--; ++dos) {
        uint8_t c = uint8_t(*dos);
        if (!c || out + 3 > end) return nullptr;
        if (c < 0x80) *out++ = char(c);
        else out = Cp437Utf8(out, c);
    }
    return out;
}

int DosSpelling(char* out, const char* host) {
    char* start = out;
    while (*host) {
        int code = Cp437OfUtf8(host);
        if (code < 0) code = *host == '/' ? '\\' : UpperCase(*host), ++host;
        *out++ = char(code);
    }
    *out = 0;
    return int(out - start);
}
