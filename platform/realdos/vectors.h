// The interrupt vectors the program takes over: Ctrl-Break from the BIOS
// (1Bh), Ctrl-C as DOS reports it (23h) and critical errors (24h).
#pragma once
#include <stdint.h>

void HookVectors();
// Gives int 1Bh back: DOS restores 23h and 24h from the prefix itself.
void RestoreVectors();
// The device error that the last critical error reported (0 write-protected,
// 2 drive not ready, 0Ch general failure); 0FFh when none came.
extern uint8_t CriticalError;
