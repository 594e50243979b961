// Breaks the layer rules on purpose: the portable layers see no backend
#include "platform/linux/host.h"
