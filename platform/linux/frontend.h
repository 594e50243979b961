// The virtual machine's two consoles. They are named here, apart from each
// console's own files, so that the machine's start can choose one without
// including a console: a console stands above the machine it shows.
#pragma once
#include "platform/pc/frontend.h"

extern const FrontEnd HeadlessFrontEnd;
extern const FrontEnd TerminalFrontEnd;
