// Includes for the include check to judge: one that the rules allow, one that they refuse.
#include "platform/text.h"
#include "platform/pc/console.h"
