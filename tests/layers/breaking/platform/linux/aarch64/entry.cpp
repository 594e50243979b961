// Breaks the layer rules on purpose: a processor's own part reaches into DOS
// over host folders
#include "platform/linux/dos/resolve.h"
