// The names of the real-DOS target: DOS cuts a name to 8.3 and folds others
// without a word, and opens a device where a name is one, so such a name
// would lose an entry or write where no file is.
#pragma once
#include <string>
#include <vector>

#include "packer/entries.h"

// Each entry whose name DOS would not make as written, and each two entries
// that DOS would make one, one line each naming the entry and what DOS
// would make of it. Names are in the stored form.
std::vector<std::string> DosNameRefusals(const std::vector<EntryArgument>& entries);

// Why the bytes that begin a DOS information program are none: a script or
// an ELF program, which DOS would run as machine code; empty when they may be
// a DOS program (MZ, or a COM image).
std::string NoDosProgram(const std::vector<uint8_t>& first);
