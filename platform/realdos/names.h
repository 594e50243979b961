// DOS takes its names zero-ended.
#pragma once
#include "platform/text.h"

// The text with a zero behind it, in a buffer of the caller's.
char* ZeroEnded(const Text& text, char (&buffer)[256]);
