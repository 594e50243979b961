// Breaks the layer rules on purpose: the processor's part of the host calls
// is included past the host calls themselves
#include "host_calls.h"
