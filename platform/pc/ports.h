// I/O ports of the VGA that programs use: 3C7h (colour register read index), 3C8h
// (write index), 3C9h (red, green, blue in turn, 6 bits each) and 3DAh (input
// status, bit 3 set during the vertical retrace). On the Linux machine other
// ports read as FFh and ignore writes; on real DOS they are the hardware's.
#pragma once
#include <stdint.h>

constexpr uint16_t PortColourReadIndex = 0x3C7;
constexpr uint16_t PortColourWriteIndex = 0x3C8;
constexpr uint16_t PortColourData = 0x3C9;
constexpr uint16_t PortInputStatus = 0x3DA;
constexpr uint8_t StatusRetrace = 0x08;

// The colour registers behind ports 3C7h-3C9h: red, green, blue, 0-63 each.
extern uint8_t ColourRegisters[256][3];
// Vertical retraces begun so far; the front end owns the clock and counts them.
extern uint32_t RetracesBegun;
// Set up by the machine's start: the standard VGA text-mode colours.
void PortsStart();

uint8_t PortRead(uint16_t port);
void PortWrite(uint16_t port, uint8_t value);
