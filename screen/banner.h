// The release banner: who released the package and when.
#pragma once
#include "format/package_block.h"
#include "platform/text.h"

// The release name as stored, each character lowered by NameOffset, without
// the trailing code-0 characters that pad a short name; it stays as it is
// until the next call.
const Text& RestoreReleaseName(const ReleaseInfo& release);
void ShowReleaseBanner();
