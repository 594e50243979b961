#include "platform/linux/utf8.h"

char* Utf8Put(char* out, uint32_t point) {
    if (point < 0x80) {
        *out++ = char(point);
        return out;
    }
    if (point < 0x800) {
        *out++ = char(0xC0 | point >> 6);
    } else {
        *out++ = char(0xE0 | point >> 12);
        *out++ = char(0x80 | (point >> 6 & 63));
    }
    *out++ = char(0x80 | (point & 63));
    return out;
}

int32_t Utf8Next(const uint8_t*& at, const uint8_t* end) {
    const uint8_t* next = at;
    unsigned c = *next++;
    int32_t point = int32_t(c);
    if (c >= 0x80) {
        // A lead byte of two to four: as many bytes follow as it has leading
        // ones after the first. C0h and C1h could only start overlong forms.
        if (c - 0xC2 > 0xF4 - 0xC2) {
            at = next;
            return Utf8Malformed;
        }
        int extra = __builtin_clz(~c << 24) - 1;
        point &= 0x3F >> extra;
        for (int n = extra; n; --n, ++next) {
            if (next == end) return Utf8Cut;
            if ((*next & 0xC0) != 0x80) {
                at = next;
                return Utf8Malformed;
            }
            point = point << 6 | (*next & 0x3F);
        }
        // The shortest form only: three bytes carry 800h and more, four 10000h.
        if (!(point >> (5 * extra + 1))) point = Utf8Malformed;
    }
    at = next;
    return point;
}
