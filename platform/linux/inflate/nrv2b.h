// The decoder of UCL's NRV2B format with its 8-bit bit buffer, as
// ucl_nrv2b_99_compress writes it with a bit buffer size of 8: the stub's
// program is stored so, and inflated by this before it runs.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Decodes the size bytes at in into at most room bytes at out. Returns the
// bytes written, or -1 when the input is damaged: it ends early, goes on
// after its end mark, copies from before out, or would write past room.
long DecodeNrv2b(const uint8_t* in, size_t size, uint8_t* out, size_t room);
