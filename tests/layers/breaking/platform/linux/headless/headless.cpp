// Breaks the layer rules on purpose: one console does not reach into the other
#include "platform/linux/terminal/keys.h"
