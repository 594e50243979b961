#include "platform/pc/frontend.h"

const FrontEnd* ActiveFrontEnd = &HeadlessFrontEnd;
