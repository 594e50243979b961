#include "platform/cp437.h"
#include "platform/frontend.h"
#include "platform/terminal.h"

namespace {

// The attribute controller's default mapping of the 16 text colours to
// colour registers.
const uint8_t AttributeRegisters[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The 16 ANSI colours as a VGA shows them, in ANSI order (red is bit 0).
const uint8_t AnsiColours[16][3] = {{0, 0, 0},     {170, 0, 0},    {0, 170, 0},    {170, 85, 0},
                                    {0, 0, 170},   {170, 0, 170},  {0, 170, 170},  {170, 170, 170},
                                    {85, 85, 85},  {255, 85, 85},  {85, 255, 85},  {255, 255, 85},
                                    {85, 85, 255}, {255, 85, 255}, {85, 255, 255}, {255, 255, 255}};

constexpr uint8_t ShapeHidden = 0, ShapeBlock = 1, ShapeUnderline = 3, ShapeUnknown = 0xFF;

char* Append(char* out, const char* text) { return PutText(out, text); }

char* Number(char* out, unsigned value) { return PutNumber(out, value, 1, 10); }

char* Move(char* out, int row, int column) {
    out = Number(Append(out, "\33["), row);
    *out++ = ';';
    out = Number(out, column);
    *out++ = 'H';
    return out;
}

// xterm's colours 16-255: a 6x6x6 cube, then a grey ramp from 8 to 238. The
// first 16 are each terminal's own.
const uint8_t CubeLevels[6] = {0, 95, 135, 175, 215, 255};

// An attribute colour as the terminal is to show it: through its colour
// register, so that fades are seen; with fewer colours, the nearest.
uint32_t Resolve(int colour, ColourDepth depth) {
    const uint8_t* value = ColourRegisters[AttributeRegisters[colour]];
    int rgb[3];
    for (int i = 0; i < 3; ++i) rgb[i] = (value[i] * 259 + 33) >> 6;
    if (depth == Colours24Bit) return uint32_t(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    uint32_t best = 0;
    int bestDistance = 1 << 30;
    for (int index = depth == Colours16 ? 0 : 16; index < (depth == Colours16 ? 16 : 256); ++index) {
        int cube = index - 16, grey = 8 + 10 * (index - 232), distance = 0;
        for (int i = 0; i < 3; ++i) {
            int candidate = depth == Colours16 ? AnsiColours[index][i]
                            : index >= 232     ? grey
                                               : CubeLevels[i == 0 ? cube / 36 : i == 1 ? cube / 6 % 6 : cube % 6];
            distance += (rgb[i] - candidate) * (rgb[i] - candidate);
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = uint32_t(index);
        }
    }
    return best;
}

// base is 38 (foreground) or 48 (background).
char* Colour(char* out, unsigned base, uint32_t value, ColourDepth depth) {
    if (value == DefaultColour) return Number(out, base + 1);
    if (depth == Colours16) return Number(out, value < 8 ? base - 8 + value : base + 44 + value);
    out = Number(out, base);
    if (depth == Colours256) return Number(Append(out, ";5;"), value);
    out = Append(out, ";2;");
    for (int shift = 16; shift >= 0; shift -= 8) {
        out = Number(out, value >> shift & 255);
        if (shift) *out++ = ';';
    }
    return out;
}

// Blink and both colours in one sequence, whichever of them changed.
char* Attributes(char* out, TerminalView& view, uint32_t foreground, uint32_t background, bool blink) {
    if (foreground == view.foreground && background == view.background && blink == view.blink) return out;
    out = Append(out, blink ? "\33[5;" : "\33[25;");
    out = Colour(out, 38, foreground, view.depth);
    *out++ = ';';
    out = Colour(out, 48, background, view.depth);
    *out++ = 'm';
    view.foreground = foreground;
    view.background = background;
    view.blink = blink;
    return out;
}

// UTF-8 of what the screen shows for a byte; the table has no control codes.
char* Glyph(char* out, uint8_t c) {
    unsigned point = Cp437Unicode[c];
    if (point < 0x80) {
        *out++ = char(point);
    } else if (point < 0x800) {
        *out++ = char(0xC0 | point >> 6);
        *out++ = char(0x80 | (point & 63));
    } else {
        *out++ = char(0xE0 | point >> 12);
        *out++ = char(0x80 | (point >> 6 & 63));
        *out++ = char(0x80 | (point & 63));
    }
    return out;
}

// The BIOS shape in 8-line units: bit 5 of the start line, or a start past
// the end, hides it; starting in the upper half of the cell makes a block.
uint8_t Shape() {
    int start = CursorStartLine & 31, end = CursorEndLine & 31;
    if ((CursorStartLine & 0x20) || start > end) return ShapeHidden;
    return start < 4 ? ShapeBlock : ShapeUnderline;
}

}  // namespace

char* DrawFrame(char* out, TerminalView& view) {
    uint32_t colours[16];
    bool recoloured[16];
    for (int i = 0; i < 16; ++i) {
        colours[i] = Resolve(i, view.depth);
        recoloured[i] = !view.valid || colours[i] != view.colours[i];
        view.colours[i] = colours[i];
    }
    if (!view.valid) {
        out = Append(out, "\33[0m\33[2J");
        view.foreground = view.background = DefaultColour;
        view.blink = false;
        view.cursorShape = ShapeUnknown;
    }
    int row = -1, column = -1;
    for (int i = 0; i < ScreenColumns * ScreenRows; ++i) {
        uint8_t c = ScreenMemory[2 * i], attribute = ScreenMemory[2 * i + 1];
        int foreground = attribute & 15, background = attribute >> 4 & 7;
        if (view.valid && c == view.cells[2 * i] && attribute == view.cells[2 * i + 1] && !recoloured[foreground] &&
            !recoloured[background])
            continue;
        view.cells[2 * i] = c;
        view.cells[2 * i + 1] = attribute;
        int cellRow = view.top + i / ScreenColumns + 1, cellColumn = view.left + i % ScreenColumns + 1;
        if (cellRow != row) {
            out = Move(out, cellRow, cellColumn);
        } else if (cellColumn != column) {
            out = Number(Append(out, "\33["), cellColumn);
            *out++ = 'G';
        }
        out = Attributes(out, view, colours[foreground], colours[background], attribute & 0x80);
        out = Glyph(out, c);
        row = cellRow;
        column = cellColumn + 1;
    }
    view.valid = true;

    uint8_t shape = Shape();
    int cursorRow = view.top + ConsoleCursorRow(), cursorColumn = view.left + ConsoleCursorColumn();
    if (shape != view.cursorShape) {
        if (shape == ShapeHidden) {
            out = Append(out, "\33[?25l");
        } else {
            if (view.linuxConsole)
                out = Append(out, shape == ShapeBlock ? "\33[?8c" : "\33[?2c");
            else
                out = Append(out, shape == ShapeBlock ? "\33[1 q" : "\33[3 q");
            if (view.cursorShape == ShapeHidden || view.cursorShape == ShapeUnknown) out = Append(out, "\33[?25h");
        }
    }
    if (shape != ShapeHidden && (row >= 0 || shape != view.cursorShape || cursorRow != view.cursorRow ||
                                 cursorColumn != view.cursorColumn))
        out = Move(out, cursorRow, cursorColumn);
    view.cursorShape = shape;
    view.cursorRow = cursorRow;
    view.cursorColumn = cursorColumn;
    return out;
}

char* DrawStream(char* out, const char* chars, int count, TerminalView& view) {
    if (!chars) return Append(out, "\r\n");
    uint8_t attribute = ConsoleAttribute();
    int foreground = attribute & 15, background = attribute >> 4 & 7;
    out = Attributes(out, view, foreground == 7 ? DefaultColour : Resolve(foreground, view.depth),
                     background == 0 ? DefaultColour : Resolve(background, view.depth), attribute & 0x80);
    for (int i = 0; i < count; ++i) out = Glyph(out, uint8_t(chars[i]));
    return out;
}
