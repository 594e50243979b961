// The progress bar on the field's row and the activity log below the lamps (screen/layout.h).
#pragma once
#include <stdint.h>

#include "format/package_block.h"
#include "platform/text.h"
#include "screen/console_helpers.h"

// Where the next cell of the ProgressBar is drawn.
extern ScreenPosition BarPosition;

Text UpperText(const Text& text);
void StartProgress();
void ClearLogRows();
void LogEntry(const Text& destination, const ManifestEntry& entry);
void ShowLog();
void AdvanceProgress(int entryNumber);
void FinishProgress();
