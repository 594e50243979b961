// The host of the real-DOS build is DOS itself. The shared run-time report
// and complaints make two host calls, which go to int 21h here.
#pragma once

// Writes to a DOS handle (1 standard output, 2 standard error); the count written.
long HostWrite(int handle, const void* buffer, long count);
// Ends the program through int 21h function 4Ch.
[[noreturn]] void HostExit(int code);
