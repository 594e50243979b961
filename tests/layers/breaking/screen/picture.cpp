// Breaks the layer rules on purpose: the screen stands below the package
#include "package/extract.h"
