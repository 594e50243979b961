// The BIOS keyboard buffer and its Ctrl-Break flag: where a front end puts
// the keys it takes in, and where the key services take them from.
#pragma once
#include <stdint.h>

// A front end pushes the codes of the keys it takes in: an extended key as 0
// and then its scan code. A full buffer drops the code, as the BIOS does.
void KeyboardPush(uint8_t code);
int KeyboardWaiting();
// The code that waits longest, which leaves the buffer; only when one waits.
uint8_t KeyboardPop();
void KeyboardEmpty();

// Ctrl-Break or Ctrl-C was pressed (also from a signal handler); it takes
// effect at the next console output or key read.
// Named for the real-DOS Ctrl-Break handler, which calls it from assembly.
extern "C" void BreakPressed();
bool BreakPending();
