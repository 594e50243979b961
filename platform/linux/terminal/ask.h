// What the terminal console asks the terminal before anything is drawn:
// whether it takes UTF-8, and the cursor style to give back.
#pragma once
#include <stdint.h>

// Keys typed meanwhile are appended to keys (length of capacity), and the
// terminal's answers are not. False for a terminal that answers that it does
// not take UTF-8; one that does not answer is taken to.
bool AskTerminal(uint8_t* keys, int& length, int capacity);
