// The files the machine holds against other programs: one it creates is held
// exclusively from its creation until it erases it or ends, so that a second
// installer never writes into a temporary file that another is still using.
#pragma once
#include "platform/dos/errors.h"

// Takes the hold of a file just opened for writing (an advisory lock):
// exclusive and kept past its close when created, shared while it stays
// open otherwise. DosAccessDenied when another program holds it.
DosError Hold(int file, bool created);
// Lets go of the files that no longer have a name, so that the host frees them.
void ReleaseErased();
