// Breaks the layer rules on purpose: the platform stands below the screen
#include "screen/layout.h"
