#include "platform/messages.h"

#include "platform/host.h"

char* PutText(char* at, const char* text) {
    while ((*at = *text++)) ++at;
    return at;
}

char* PutNumber(char* at, uint32_t value, int width, int base) {
    if (width > 1 || value >= uint32_t(base)) at = PutNumber(at, value / base, width - 1, base);
    int digit = int(value % base);
    *at = char(digit < 10 ? '0' + digit : 'A' - 10 + digit);
    return at + 1;
}

void Complain(const char* what, const char* detail, int count) {
    static char line[400];
    char* end = PutText(line, what);
    while (count-- > 0 && uint8_t(*detail) >= ' ') *end++ = *detail++;
    *end++ = '\n';
    // Standard error is the last resort: a failed write has nowhere to go.
    HostWrite(2, line, end - line);
}
