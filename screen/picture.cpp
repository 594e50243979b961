#include "screen/picture.h"

#include <string.h>

#include "format/package_block.h"
#include "platform/pc/console.h"

// Written straight into video memory, as the picture stands: no BIOS call,
// and neither the cursor nor the colours move.
void ShowScreenImage() { memcpy(ScreenMemory, PackageData.ScreenImage, ScreenBytes); }
