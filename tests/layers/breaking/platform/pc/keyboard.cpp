// Includes for the include check to judge: one that the rules allow, one that they refuse.
#include <stdint.h>
#include "platform/dos/errors.h"
