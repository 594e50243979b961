// Breaks the layer rules on purpose: the package's format stands below the screen
#include "screen/layout.h"
