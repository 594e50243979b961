// Breaks the layer rules on purpose: the packaging tool makes no host calls of the stub
#include "platform/linux/host.h"
