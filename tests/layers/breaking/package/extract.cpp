// Breaks the layer rules on purpose: the package stands below the installer
#include "installer/installer.h"
