// The screen picture and its status lamps (their cells: screen/layout.h).
#pragma once

#include "screen/layout.h"

// LampState colours for SetLamp: active blinks light red, done is steady.
constexpr Colour LampActive = Colour(LightRed + ColourBlinks), LampDone = LightRed;

// Copies the package's ScreenImage to screen memory in one block.
void ShowScreenImage();
