#include "platform/linux/frontend.h"

const FrontEnd* ActiveFrontEnd = &HeadlessFrontEnd;
