#include "screen/progress.h"

#include <stdio.h>

#include "platform/console.h"
#include "platform/dirs.h"
#include "screen/console_helpers.h"

ScreenPosition BarPosition;

namespace {

constexpr int LogLines = 5;
constexpr int LogColumn = 47, LogWidth = 32;
constexpr int BarColumn = 43, BarRow = 8, BarCells = 25;
constexpr int PercentColumn = 69;
constexpr char BarCell = char(176);
constexpr double BarStep = 3.0;

// ActivityLog: the line type cuts every stored text to 78 characters.
ShortText<78> logLines[LogLines];
int nextLine = 1;
int16_t CellsDrawn;

void WriteRun(char c, int count) {
    while (count-- > 0) ConsoleWriteChar(c);
}

// Line k takes line k + 1 for k from 1 to 4; line 5 is left to the caller.
void ShiftLogUp() {
    for (int k = 0; k < LogLines - 1; ++k) logLines[k] = logLines[k + 1];
}

// The whole part of BarStep, read back from its fixed-point text.
int CellsPerEntry() {
    char number[48];
    int length = snprintf(number, sizeof number, "%.10f", BarStep);
    if (length >= int(sizeof number)) length = int(sizeof number) - 1;
    while (length > 0 && number[length - 1] != '.') --length;
    if (length > 0) --length;
    int cells = 0;
    for (int i = 0; i < length; ++i) cells = cells * 10 + (number[i] - '0');
    return cells;
}

}  // namespace

Text UpperText(const Text& text) {
    Text upper;
    Assign(upper, text);
    for (int i = 0; i < upper.length; ++i)
        if (upper.chars[i] >= 'a' && upper.chars[i] <= 'z') upper.chars[i] = char(upper.chars[i] - 32);
    return upper;
}

void StartProgress() {
    CellsDrawn = 0;
    MoveCursor(BarColumn, BarRow);
    SetColours(0, 4);
    WriteRun(' ', BarCells);
    SetColours(4, 0);
    ConsoleWrite("[...%]");
    for (ShortText<78>& line : logLines) line.length = 0;
    nextLine = 1;
}

void ClearLogRows() {
    for (int k = 1; k <= LogLines; ++k) {
        MoveCursor(LogColumn, uint8_t(13 + k));
        SetColours(15, 0);
        WriteRun(' ', LogWidth);
    }
}

void ShowLog() {
    for (int k = 1; k <= LogLines; ++k) {
        MoveCursor(LogColumn, uint8_t(13 + k));
        SetColours(15, 0);
        Text line;
        Assign(line, logLines[k - 1]);
        ConsoleWrite(PadText(line, ' ', LogWidth));
    }
}

void LogEntry(const Text& destination, const ManifestEntry& entry) {
    Text current;
    GetCurrentDir(current);
    Text shown = UpperText(current);
    Text rest;
    Assign(rest, destination);
    // Takes the destination's text off the front of the current directory,
    // one character from each at a time.
    while (Find(rest, shown) != 0) {
        Delete(shown, 1, 1);
        Delete(rest, 1, 1);
    }
    if (shown.length && shown.chars[0] == '\\') Delete(shown, 1, 1);
    if (shown.length) Append(shown, '\\');

    ShortText<78>& line = logLines[nextLine - 1];
    if (entry.kind == EntryFile) {
        Assign(line, shown);
        Append(line, entry.name);
    } else {
        Assign(line, entry.name);
        Append(line, '\\');
    }
    while (line.length < 76) Append(line, ' ');
    ShowLog();

    if (++nextLine == LogLines + 1) {
        ShiftLogUp();
        logLines[LogLines - 1].length = 0;
        nextLine = LogLines;
    }
}

void AdvanceProgress(int entryNumber) {
    MoveCursor(BarPosition.column, BarPosition.row);
    SetColours(0, 4);
    int cells = CellsPerEntry();
    WriteRun(BarCell, cells);
    CellsDrawn = int16_t(CellsDrawn + cells);
    SaveCursorPos(BarPosition.column, BarPosition.row);

    MoveCursor(PercentColumn, BarRow);
    SetColours(12, 0);
    Text number = NumberText(cells * entryNumber * 4);
    if (number.length == 1) ConsoleWrite("..");
    if (number.length == 2) ConsoleWrite(".");
    ConsoleWrite(number);
}

void FinishProgress() {
    MoveCursor(BarPosition.column, BarPosition.row);
    SetColours(0, 4);
    if (BarCells - CellsDrawn > 0) WriteRun(BarCell, BarCells - CellsDrawn);
    MoveCursor(PercentColumn, BarRow);
    SetColours(12, 0);
    ConsoleWrite("100");

    ShiftLogUp();
    Assign(logLines[LogLines - 1], "done!  press any key to exit! ");
    nextLine = LogLines;
    ClearLogRows();
    ShowLog();
}
