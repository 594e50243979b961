// The screen picture and its status lamps.
#pragma once

// Lamp cells (column, row) of the picture.
constexpr int LampUserInputColumn = 40, LampUserInputRow = 10;
constexpr int LampValidationColumn = 60, LampValidationRow = 10;
constexpr int LampPathCreationColumn = 40, LampPathCreationRow = 11;
constexpr int LampUnpackingColumn = 60, LampUnpackingRow = 11;
constexpr int LampErasingTempColumn = 40, LampErasingTempRow = 12;
constexpr int LampDoneColumn = 60, LampDoneRow = 12;
// LampState colours for SetLamp: active blinks light red, done is steady.
constexpr int LampActive = 28, LampDone = 12;

// Copies the package's ScreenImage to screen memory in one block.
void ShowScreenImage();
