// DOS wildcard matching of one name: ? stands for one character (or none at
// the end of a name part), * for the rest of the part; the parts before and
// after the last dot are matched apart, without regard to case.
#pragma once

bool MatchName(const char* pattern, int patternLength, const char* name, int nameLength);
