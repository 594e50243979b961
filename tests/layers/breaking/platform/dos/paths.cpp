// Breaks the layer rules on purpose: shared code sees no backend
#include "platform/linux/dos/names.h"
