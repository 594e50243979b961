// The front end: what shows the PC's screen to a person or a script and
// brings its keys in. The console core, keyboard, ports and BIOS call it; each
// backend implements it (the Linux machine's terminal and headless consoles,
// the real-DOS screen memory and int 16h). Nothing outside platform/ includes
// this.
#pragma once
#include <stdint.h>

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
    // Sets the front end up; false, with one line on standard error, when it
    // cannot run (the terminal console without a terminal).
    bool (*start)();
};

// In-process tests drive the core before any start, with the headless one.
extern const FrontEnd* ActiveFrontEnd;
