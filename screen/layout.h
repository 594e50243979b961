// Where the installer draws on its screen picture, column and row from 1, and
// the regions of the picture that it keeps free for that. The screen, the
// installer, the picture's maker and the packaging tool's check all take
// their places from here.
#pragma once
#include <stdint.h>

#include "platform/glyphs.h"
#include "platform/pc/console.h"

// The prompt line: "destination", later "progress      ".
constexpr uint8_t PromptColumn = 38, PromptRow = 7;

// The destination field, in light grey shades on red, the text white.
constexpr uint8_t FieldColumn = 37, FieldRow = 8, FieldWidth = 43;
constexpr char FieldFill = char(GlyphLightShade);
constexpr Colour FieldFillColour = LightGrey, FieldTextColour = White, FieldBackground = Red;

// The progress bar on the field line once the field is cleared: the strip,
// then "[...%]" with the percentage over its dots.
constexpr uint8_t BarColumn = 43, BarRow = FieldRow;
constexpr int BarCells = 25;
constexpr char BarCell = char(GlyphLightShade);
constexpr uint8_t PercentFieldColumn = BarColumn + BarCells, PercentColumn = PercentFieldColumn + 1;

// The six status lamps, in two columns of three rows; each label starts two
// columns right of its lamp.
constexpr uint8_t LampLeftColumn = 40, LampRightColumn = 60;
constexpr uint8_t LampFirstRow = 10, LampLastRow = 12;
constexpr int LampLabelOffset = 2;
constexpr char LampGlyph = char(GlyphSmallSquare);
constexpr uint8_t LampUserInputColumn = LampLeftColumn, LampUserInputRow = LampFirstRow;
constexpr uint8_t LampValidationColumn = LampRightColumn, LampValidationRow = LampFirstRow;
constexpr uint8_t LampPathCreationColumn = LampLeftColumn, LampPathCreationRow = LampFirstRow + 1;
constexpr uint8_t LampUnpackingColumn = LampRightColumn, LampUnpackingRow = LampFirstRow + 1;
constexpr uint8_t LampErasingTempColumn = LampLeftColumn, LampErasingTempRow = LampFirstRow + 2;
constexpr uint8_t LampDoneColumn = LampRightColumn, LampDoneRow = LampFirstRow + 2;

// The banner and, after it, the activity log, right of the log markers ">".
constexpr uint8_t LogMarkerColumn = 45;
constexpr char LogMarker = '>';
constexpr uint8_t BannerColumn = 47, BannerRow = 14;
constexpr uint8_t LogColumn = 47, LogFirstRow = 14;
constexpr int LogLines = 5, LogWidth = 32;
constexpr uint8_t LogLastRow = LogFirstRow + LogLines - 1;

// The free regions besides those: the prompt, field and blank lines from
// column 36 on, the lamp block from column 40 to 76, the blank row below it
// from column 37 on, the banner and log area right of the markers, and the
// bottom rows.
constexpr uint8_t PromptLinesColumn = 36, PromptLinesLastRow = 9;
constexpr uint8_t LampBlockLastColumn = 76;
constexpr uint8_t GapRow = 13, GapColumn = 37;
constexpr uint8_t BottomRowsFirst = 24;
