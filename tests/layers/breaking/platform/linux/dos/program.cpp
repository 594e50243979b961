// Breaks the layer rules on purpose: one backend does not reach into the other
#include "platform/realdos/interrupts.h"
