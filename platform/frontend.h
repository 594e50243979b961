// Inside the virtual machine: what the console core (screen memory, cursor,
// attribute, colour registers, cursor shape, keyboard buffer) and the front
// end that shows it to a person or a script (headless or terminal) ask of
// each other. Nothing outside platform/ includes this.
#pragma once
#include <stdint.h>

// State of the core that a front end shows.
extern uint8_t ColourRegisters[256][3];  // red, green, blue, 0-63
extern uint8_t CursorStartLine, CursorEndLine;  // as last set through the BIOS
extern uint32_t RetracesBegun;
// Set at a write to a colour register and at a clear of the screen, the
// changes that only a whole-screen picture makes; the terminal console then
// leaves the command line for a screen of its own. A front end clears it.
extern bool WholeScreenChanged;

// The keyboard buffer (keyboard.cpp). A front end pushes the codes of the keys
// it takes in: an extended key as 0 and then its scan code.
void KeyboardPush(uint8_t code);
int KeyboardWaiting();
// Ctrl-Break or Ctrl-C was pressed; it takes effect at the next console
// output or key read.
void BreakPressed();
// Lets a pending Ctrl-Break take effect: empties the keyboard buffer, writes
// "^C" and a line end, ends the program with 255.
void CheckBreak();

struct FrontEnd {
    // Takes in the keys the user has pressed. With wait, returns only once a
    // key is in the buffer (the headless script ends the program with 254
    // when it has none left); without, returns at once or after a short sleep,
    // since callers test for a key in a loop.
    void (*takeKeys)(bool wait);
    // A key code has just been taken from the buffer.
    void (*keyRead)();
    // Port 3DAh: bit 3 while a vertical retrace is in progress. The front end
    // owns the clock and counts RetracesBegun.
    uint8_t (*readInputStatus)();
    // Characters were written at the cursor, or a line end (chars null);
    // screen memory already holds them.
    void (*written)(const char* chars, int count);
    // Screen, cursor, colours or cursor shape changed; show them when due.
    void (*changed)();
    // Before and after another program runs in the foreground.
    void (*suspend)();
    void (*resume)();
    // The program ends with exitCode. notice is the run-time report or the
    // break notice (already written to the screen), or null: the front end
    // makes sure a person sees it once, on the normal screen, after the end.
    void (*end)(uint8_t exitCode, const char* notice, int length);
};

extern const FrontEnd* ActiveFrontEnd;
extern const FrontEnd HeadlessFrontEnd;
extern const FrontEnd TerminalFrontEnd;

// Sets the front end up; false, with one line on standard error, when it
// cannot run (the terminal console without a terminal).
bool HeadlessStart();
bool TerminalStart();

// Console output that leaves a pending Ctrl-Break alone, for the notices
// written as the program ends.
void ConsoleWriteUnchecked(const char* chars, int count);
void ConsoleWriteLineEndUnchecked();

// Ends the program: the front end's end, then the process exit (runtime.cpp).
[[noreturn]] void EndWithNotice(uint8_t exitCode, const char* notice, int length);

// Writing the machine's own texts (runtime.cpp). PutText copies a zero-ended
// text with its zero and returns where the zero went; PutNumber writes the
// digits of value in base 10 or 16 (upper case), at least width of them, and
// returns their end.
char* PutText(char* at, const char* text);
char* PutNumber(char* at, uint32_t value, int width, int base);

// One line on standard error (machine.cpp): what, then detail up to count
// characters or up to a control character.
void Complain(const char* what, const char* detail, int count);

// Set up by StartMachine before the program runs.
void ConsoleStart();   // blank screen in attribute 7, cursor at 1,1
void PortsStart();     // the standard VGA text-mode colours
