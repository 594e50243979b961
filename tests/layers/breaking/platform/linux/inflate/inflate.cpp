// Breaks the layer rules on purpose: the inflater runs before the machine it would call
#include "platform/linux/host.h"
