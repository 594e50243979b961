// Breaks the layer rules on purpose: one backend does not reach into the other
#include "platform/linux/dos/resolve.h"
