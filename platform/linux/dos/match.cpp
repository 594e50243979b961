#include "platform/linux/dos/match.h"

#include "platform/dos/paths.h"

namespace {

// A name part (before or after the last dot): ? stands for one character or
// none at the end, * for the rest of the part.
bool MatchPart(const char* pattern, int patternLength, const char* name, int nameLength) {
    for (int i = 0; i < patternLength; ++i) {
        if (pattern[i] == '*') return true;
        if (pattern[i] != '?' && (i >= nameLength || pattern[i] != UpperCase(name[i]))) return false;
    }
    return patternLength >= nameLength;
}

int DotAt(const char* name, int length) {
    for (int i = length - 1; i >= 0; --i)
        if (name[i] == '.') return i;
    return length;
}

}  // namespace

bool MatchName(const char* pattern, int patternLength, const char* name, int nameLength) {
    int p = DotAt(pattern, patternLength), n = DotAt(name, nameLength);
    int pExt = p + (p < patternLength), nExt = n + (n < nameLength);
    return MatchPart(pattern, p, name, n) &&
           MatchPart(pattern + pExt, patternLength - pExt, name + nExt, nameLength - nExt);
}

