// The VGA text mode's colours, worked out here from the 16-colour scheme
// rather than read from the machine, so that they can check it.
#pragma once
#include <string>

// The 256 colour registers as a snapshot's palette line holds them: red,
// green, blue of each in two lower-case hex digits.
std::string StandardPalette();
