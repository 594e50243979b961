// The DOS error for the result of a host call: DosOk for a call that did not
// fail (result 0 or more), else the error that DOS reports for the host's
// error number (the result is minus it).
#pragma once
#include "platform/dos/errors.h"

DosError HostOutcome(long result);
