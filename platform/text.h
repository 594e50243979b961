// Length-prefixed texts of code page 437 characters, as DOS programs keep them:
// one length byte, then the characters. Every text has a fixed capacity, and
// storing more than fits keeps the first characters, so each limit of the
// system (255 for paths, 78 for log lines, 79 for entry names) follows from
// the type that holds the text.
#pragma once
#include <stddef.h>
#include <stdint.h>

template <int Capacity>
struct ShortText {
    uint8_t length;
    char chars[Capacity];
};

using Text = ShortText<255>;

// The characters a text holds: its length, but never more than its capacity,
// since a text read from outside (the package block) may claim more.
template <int N>
inline int Length(const ShortText<N>& text) { return text.length < N ? text.length : N; }

// The capacity-independent workers behind the templates; `text` points at the
// length byte.
void TextStore(uint8_t* text, int capacity, const char* chars, int count);
void TextAppend(uint8_t* text, int capacity, const char* chars, int count);
void TextDelete(uint8_t* text, int index, int count);
void TextInsert(uint8_t* text, int capacity, int index, char c);
int TextFind(const char* text, int length, const char* pattern, int patternLength);

template <int N>
inline void Assign(ShortText<N>& text, const char* chars, int count) { TextStore(&text.length, N, chars, count); }
template <int N, size_t L>
inline void Assign(ShortText<N>& text, const char (&literal)[L]) { TextStore(&text.length, N, literal, int(L - 1)); }
template <int N, int M>
inline void Assign(ShortText<N>& text, const ShortText<M>& from) { TextStore(&text.length, N, from.chars, Length(from)); }

template <int N>
inline void Append(ShortText<N>& text, char c) { TextInsert(&text.length, N, text.length + 1, c); }
template <int N, size_t L>
inline void Append(ShortText<N>& text, const char (&literal)[L]) { TextAppend(&text.length, N, literal, int(L - 1)); }
template <int N, int M>
inline void Append(ShortText<N>& text, const ShortText<M>& more) { TextAppend(&text.length, N, more.chars, Length(more)); }

// Removes count characters from the 1-based index on; what is not there is not removed.
template <int N>
inline void Delete(ShortText<N>& text, int index, int count) { TextDelete(&text.length, index, count); }
// Inserts c before the 1-based index (length + 1 appends); a full text takes nothing.
template <int N>
inline void Insert(ShortText<N>& text, int index, char c) { TextInsert(&text.length, N, index, c); }
// The 1-based index of the first place where pattern stands in text, 0 when
// it stands nowhere; an empty pattern stands nowhere.
template <int N, int M>
inline int Find(const ShortText<M>& pattern, const ShortText<N>& text) {
    return TextFind(text.chars, Length(text), pattern.chars, Length(pattern));
}

template <int N>
inline char LastChar(const ShortText<N>& text) { return Length(text) ? text.chars[Length(text) - 1] : 0; }
