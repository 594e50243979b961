#include "platform/linux/terminal/ask.h"

#include <errno.h>

#include "platform/linux/host.h"
#include "platform/linux/terminal/device.h"
#include "platform/linux/terminal/keys.h"

namespace {

// A cursor position report, then DECRQSS for the cursor style (DECSCUSR),
// which the Linux console would print; then a character of three UTF-8 bytes
// between a save and a restore of the cursor, a second report, and the
// character erased: a terminal that takes UTF-8 moves one column. The
// character (U+283F) has its last two bytes in 0xA0-0xBF, printable in every
// 8-bit set, where 0x80-0x9F would act as C1 controls (0x88 sets a tab stop).
constexpr ControlString Position = Control("\33[6n");
constexpr ControlString AskCursorStyle = Control("\33P$q q\33\\");
constexpr ControlString TestCharacter = Control("\0337\342\240\277\33[6n\0338\33[K");
// How long an answer may take; a terminal silent that long does not answer.
constexpr int AnswerMilliseconds = 500;

// The column of a cursor position report (ESC [ row ; column R), else 0.
int ReportedColumn(const uint8_t* at, int count) {
    if (count < 6 || at[1] != '[' || at[count - 1] != 'R') return 0;
    int column = 0, i = 2;
    while (i < count && at[i] != ';') ++i;
    while (++i < count - 1) column = column * 10 + at[i] - '0';
    return column;
}

// A DECRQSS answer for the cursor style: ESC P 1 $ r Ps SP q ESC \.
void KeepCursorStyle(const uint8_t* at, int count) {
    for (int i = 2; i + 4 < count; ++i)
        if (at[i] == '$' && at[i + 1] == 'r' && unsigned(at[i + 2] - '0') < 10 && at[i + 3] == ' ' && at[i + 4] == 'q')
            TerminalKeepCursorStyle(char(at[i + 2]));
}

}  // namespace

bool AskTerminal(uint8_t* keys, int& length, int capacity) {
    TerminalWrite(Position);
    if (!View.linuxConsole) TerminalWrite(AskCursorStyle);
    TerminalWrite(TestCharacter);
    // What comes in goes to keys, and each answer, once whole, is taken out
    // again; looked: where the bytes not yet taken apart begin.
    int looked = length, reports = 0, columns[2];
    while (reports < 2 && length < capacity) {
        int ready = HostPoll(TerminalInputs, 1, AnswerMilliseconds);
        if (ready == -EINTR) continue;
        long count = ready > 0 ? HostRead(TerminalFd(), keys + length, capacity - length) : 0;
        if (count <= 0) break;
        length += int(count);
        int size, key;
        while (looked < length && (size = DecodeKey(keys + looked, length - looked, false, key))) {
            uint8_t* at = keys + looked;
            int column = at[0] == KeyEsc ? ReportedColumn(at, size) : 0;
            bool style = at[0] == KeyEsc && at[1] == 'P';
            if (style) KeepCursorStyle(at, size);
            if (column && reports < 2) columns[reports++] = column;
            if (!column && !style) {
                looked += size;
                continue;
            }
            length -= size;
            for (int i = looked; i < length; ++i) keys[i] = keys[i + size];
        }
    }
    return reports < 2 || columns[1] - columns[0] == 1;
}
