// Inside the virtual machine: the headless console's key script (MOX_KEYS).
// Each character is one key, its code page 437 code (the script is UTF-8);
// {Name} is a named key, {N} the code N (0-255), {Break} Ctrl-Break and {{ a
// literal "{".
#pragma once

// What NextScriptKey gives besides a plain key code of 0-255.
constexpr int ScriptEnd = -1;
constexpr int ScriptMalformed = -2;
constexpr int ScriptBreak = -3;
// Added to the scan code of an extended key, which delivers 0 and then it.
constexpr int ScriptExtended = 256;

// The key at cursor, which moves past it; at the end, or on a malformed key
// (unknown name, unclosed brace, number over 255, a character that is not
// UTF-8 or that code page 437 lacks), the cursor stays. A null script is empty.
int NextScriptKey(const char*& cursor);
