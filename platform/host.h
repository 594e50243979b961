// The two host calls that the code both builds share makes: the run-time
// report and the one-line complaints write, and the program ends. Each
// backend gives them over its host (the Linux kernel, or int 21h on DOS).
#pragma once

// Writes count bytes to a handle (1 standard output, 2 standard error);
// the count written, or a negative number when the write fails.
long HostWrite(int handle, const void* buffer, long count);
// Ends the program with its exit code.
[[noreturn]] void HostExit(int code);
