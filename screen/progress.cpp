#include "screen/progress.h"

#include <string.h>

#include "platform/pc/console.h"
#include "platform/dos/dirs.h"
#include "screen/console_helpers.h"
#include "screen/layout.h"

ScreenPosition BarPosition;

namespace {

constexpr double BarStep = 3.0;
// BarStep is formatted with ten decimals.
constexpr int BarStepDecimals = 10;
constexpr double BarStepScale = 1e10;

// ActivityLog: the line type cuts every stored text to 78 characters.
ShortText<78> logLines[LogLines];
// The line that the next entry fills, counted from 0.
int nextLine;
int16_t CellsDrawn;

void RaiseLetters(Text& text) {
    for (int i = 0; i < text.length; ++i)
        if (text.chars[i] >= 'a' && text.chars[i] <= 'z') text.chars[i] = char(text.chars[i] - 32);
}

// Line k takes line k + 1 for k from 1 to 4; line 5 becomes empty and the
// next line.
void ScrollLog() {
    memmove(logLines, logLines + 1, sizeof logLines - sizeof logLines[0]);
    logLines[LogLines - 1].length = 0;
    nextLine = LogLines - 1;
}

// Each log row in white on black, 32 cells: the line's text, or blanks only.
void WriteLogRows(bool blank) {
    for (int k = 0; k < LogLines; ++k) {
        MoveCursor(LogColumn, uint8_t(LogFirstRow + k));
        SetColours(White, Black);
        ConsoleWrite(PadText(logLines[k].chars, blank ? 0 : logLines[k].length, ' ', LogWidth));
    }
}

// The whole part of BarStep, read back from its fixed-point text: its value
// in units of the tenth decimal, rounded, as digits with the decimal point
// before the last ten.
constexpr int CellsPerEntry() {
    char number[24] = {};
    char* end = number + sizeof number;
    char* digit = DecimalDigits(end, uint64_t(BarStep * BarStepScale + 0.5), BarStepDecimals);
    // Cut back to the decimal point, and the point too.
    while (end[-1] != '.') --end;
    --end;
    int cells = 0;
    while (digit < end) cells = cells * 10 + (*digit++ - '0');
    return cells;
}

// count times c from at on, in the strip's colours, black on red.
void DrawStrip(ScreenPosition at, char c, int count) {
    MoveCursor(at);
    SetColours(Black, Red);
    WriteRun(c, count);
}

// The percentage over the three dots of "[...%]", dots in front of a short number.
void ShowPercent(int percent) {
    MoveCursor({PercentColumn, BarRow});
    SetColours(LightRed, Black);
    Text number = NumberText(percent);
    WriteRun('.', 3 - number.length);
    ConsoleWrite(number);
}

}  // namespace

Text UpperText(const Text& text) {
    Text upper = text;
    RaiseLetters(upper);
    return upper;
}

void StartProgress() {
    CellsDrawn = 0;
    DrawStrip({BarColumn, BarRow}, ' ', BarCells);
    SetColours(Red, Black);
    ConsoleWrite("[...%]");
    memset(logLines, 0, sizeof logLines);
    nextLine = 0;
}

void ClearLogRows() { WriteLogRows(true); }

void ShowLog() { WriteLogRows(false); }

void LogEntry(const Text& destination, const ManifestEntry& entry) {
    Text shown;
    GetCurrentDir(shown);
    RaiseLetters(shown);
    // The destination's text comes off the front of the current directory one
    // character from each at a time, for as long as what is left of it occurs
    // in what is left of the directory. Once it occurs, what is left of it
    // occurs again one place further on, so either all of its length comes
    // off or, when it occurs nowhere, nothing does.
    int cut = Find(destination, shown) != 0 ? destination.length : 0;
    // A backslash that is left at the front goes too.
    if (cut < shown.length && shown.chars[cut] == '\\') ++cut;
    Delete(shown, 1, cut);
    if (shown.length) Append(shown, '\\');

    if (entry.kind == EntryFile) {
        Append(shown, entry.name);
    } else {
        Assign(shown, entry.name);
        Append(shown, '\\');
    }
    // Blanks up to 76 characters before the line cuts it to 78: the same line
    // as padding after the cut.
    while (shown.length < 76) shown.chars[shown.length++] = ' ';
    Assign(logLines[nextLine], shown);
    ShowLog();

    if (++nextLine == LogLines) ScrollLog();
}

void AdvanceProgress(int entryNumber) {
    constexpr int cells = CellsPerEntry();
    DrawStrip(BarPosition, BarCell, cells);
    CellsDrawn = int16_t(CellsDrawn + cells);
    SaveCursorPos(BarPosition.column, BarPosition.row);
    ShowPercent(cells * entryNumber * 4);
}

void FinishProgress() {
    DrawStrip(BarPosition, BarCell, BarCells - CellsDrawn);
    ShowPercent(100);
    // The log moves up a line whatever the next line is.
    ScrollLog();
    Assign(logLines[LogLines - 1], "done!  press any key to exit! ");
    ClearLogRows();
    ShowLog();
}
