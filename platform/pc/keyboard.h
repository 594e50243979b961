// The keyboard of the virtual machine. An extended key (cursor, editing and
// function keys) delivers 0 to one read and its scan code to the next; the
// key-pressed test is true while that scan code waits. Both calls first let a
// pending Ctrl-Break take effect.
#pragma once
#include <stdint.h>

bool KeyPressed();
uint8_t ReadKey();
