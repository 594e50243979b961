#include "platform/host.h"

const char* HostSetting(const char* name) {
    for (char** entry = environ; *entry; ++entry) {
        const char* at = *entry;
        const char* wanted = name;
        while (*wanted && *at == *wanted) ++at, ++wanted;
        if (!*wanted && *at == '=') return at + 1;
    }
    return nullptr;
}

int HostLength(const char* text) {
    int length = 0;
    while (text[length]) ++length;
    return length;
}

bool HostHas(const char* text, char c) {
    for (; *text; ++text)
        if (*text == c) return true;
    return false;
}
