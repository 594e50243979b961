#include "platform/text.h"

#include <string.h>

void TextAppend(uint8_t* text, int capacity, const char* chars, int count) {
    int room = capacity - text[0];
    if (count > room) count = room;
    if (count <= 0) return;
    memmove(text + 1 + text[0], chars, count);
    text[0] = uint8_t(text[0] + count);
}

void TextStore(uint8_t* text, int capacity, const char* chars, int count) {
    text[0] = 0;
    TextAppend(text, capacity, chars, count);
}

void TextDelete(uint8_t* text, int index, int count) {
    int length = text[0];
    if (index < 1 || index > length || count <= 0) return;
    if (count > length - index + 1) count = length - index + 1;
    memmove(text + index, text + index + count, length - (index - 1) - count);
    text[0] = uint8_t(length - count);
}

void TextInsert(uint8_t* text, int capacity, int index, char c) {
    int length = text[0];
    if (length >= capacity || index < 1 || index > length + 1) return;
    memmove(text + index + 1, text + index, length - index + 1);
    text[index] = uint8_t(c);
    text[0] = uint8_t(length + 1);
}

int TextFind(const char* text, int n, const char* pattern, int m) {
    if (m == 0) return 0;
    for (int i = 0; i + m <= n; ++i)
        if (memcmp(text + i, pattern, m) == 0) return i + 1;
    return 0;
}
