// Includes for the include check to judge: one that the rules allow, one that they refuse.
#include "platform/pc/bios.h"
#include "platform/terminal/keys.h"
