// How names cross between DOS and the host: a DOS character beyond ASCII is
// made on the host as the UTF-8 spelling of its code page 437 glyph, and a
// host name reads back the same way; bytes that spell no glyph stand for
// themselves, so that every host name has a DOS spelling.
#pragma once

// The host spelling of count DOS characters, behind out; its end, or null
// when a character is NUL or the spelling would pass end.
char* HostSpelling(char* out, const char* end, const char* dos, int count);
// The DOS spelling of a zero-ended host path or name, upper-cased, "/" as
// "\", zero-ended; out has room for as many characters as host has. Returns
// the length.
int DosSpelling(char* out, const char* host);
