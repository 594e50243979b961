// Breaks the layer rules on purpose: the PC core sees no console
#include "platform/linux/terminal/draw.h"
