// Breaks the layer rules on purpose: the editor stands beside the screen, not above it
#include "screen/layout.h"
