// Separating the archive appended to the installer into the temporary archive.
#pragma once
#include <stdint.h>

#include "platform/text.h"

// TempArchive: "TEMPINST.MOX", named without a path, so that it lies in the
// directory in which the installer was started.
void TempArchiveName(Text& name);

// Copies every byte from offset to the end of the program's own file into
// TempArchive, in blocks of 2,048 bytes. Both files are closed on return.
void SeparateArchive(int32_t offset);
// Returns only when TempArchive is not empty; otherwise ends with exit code 0.
void CheckArchive();
