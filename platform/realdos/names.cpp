#include "platform/realdos/names.h"

#include <string.h>

char* ZeroEnded(const Text& text, char (&buffer)[256]) {
    memcpy(buffer, text.chars, text.length);
    buffer[text.length] = 0;
    return buffer;
}
