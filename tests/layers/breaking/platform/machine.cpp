// Includes for the include check to judge: one that the rules allow, one that they refuse.
#include "platform/dos/drives.h"
#include "platform/headless/keyscript.h"
