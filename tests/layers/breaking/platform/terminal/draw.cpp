// Includes for the include check to judge: one that the rules allow, one that they refuse.
#include "platform/pc/ports.h"
#include "screen/layout.h"
