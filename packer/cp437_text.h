// Release makers type names as UTF-8; the installer stores and shows them in
// code page 437.
#pragma once
#include <string>
#include <string_view>

// The code page 437 bytes of utf8. Throws PackError naming `what` when the
// text is not UTF-8 or holds a character that the code page lacks.
std::string Cp437FromUtf8(std::string_view utf8, const std::string& what);
std::string Utf8FromCp437(std::string_view cp437);
// Text read from an installer as it may be printed: code page 437 as UTF-8,
// control codes as \xNN escapes, so that no byte of it reaches a terminal raw.
std::string ShownText(std::string_view cp437);
