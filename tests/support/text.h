// The machine's text type made from and read back as strings.
#pragma once
#include <string>

#include "platform/text.h"

inline Text T(const std::string& s) {
    Text text;
    Assign(text, s.data(), int(s.size()));
    return text;
}

inline std::string S(const Text& text) { return std::string(text.chars, text.length); }
