// Breaks the layer rules on purpose: only the platform talks to the front end
#include "platform/pc/frontend.h"
