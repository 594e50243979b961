// Breaks the layer rules on purpose: the text type stands below the PC
#include "platform/pc/console.h"
