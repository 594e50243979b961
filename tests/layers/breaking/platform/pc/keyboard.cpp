// Breaks the layer rules on purpose: the PC stands beside DOS
#include "platform/dos/errors.h"
