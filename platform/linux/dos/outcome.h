// The DOS error for the result of a host call: DosOk, or the error that DOS
// reports for the host's error number.
#pragma once
#include "platform/dos/errors.h"

DosError HostOutcome(long result);
