// The interrupt vectors the program takes over: Ctrl-Break from the BIOS
// (1Bh), Ctrl-C as DOS reports it (23h) and critical errors (24h).
#pragma once
#include <stdint.h>

void HookVectors();
// Gives the three back, at the end and to a program that is run: its
// Ctrl-Break and critical errors are its own business.
extern "C" void RestoreVectors();
// The device error that the last critical error reported (0 write-protected,
// 2 drive not ready, 0Ch general failure); 0FFh when none came.
extern uint8_t CriticalError;
