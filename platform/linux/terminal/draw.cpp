#include "platform/linux/cp437.h"
#include "platform/linux/utf8.h"
#include "platform/messages.h"
#include "platform/pc/bios.h"
#include "platform/pc/ports.h"
#include "platform/linux/terminal/draw.h"

namespace {

// The tables here are read a byte at a time by this file alone: alignas(1)
// spares them the padding to 16 bytes that large arrays get otherwise.

// The attribute controller's default mapping of the 16 text colours to
// colour registers.
alignas(1) const uint8_t AttributeRegisters[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// The 16 ANSI colours as a VGA shows them, in ANSI order (red is bit 0): red,
// green and blue two bits each, in steps of 85.
alignas(1) const uint8_t AnsiColours[16] = {0, 2, 8, 6, 32, 34, 40, 42, 21, 23, 29, 31, 53, 55, 61, 63};

// xterm's colours 16-255: a 6x6x6 cube, then a grey ramp from 8 to 238. The
// first 16 are each terminal's own.
constexpr int CubeFirst = 16, GreyRampFirst = 232;
const uint8_t CubeLevels[6] = {0, 95, 135, 175, 215, 255};

// A colour register's 6-bit component as the 8-bit level a VGA shows:
// 0-63 scaled to 0-255, rounded.
constexpr int VgaLevel(int sixBits) { return (sixBits * 259 + 33) >> 6; }

// Component i (0 blue, 1 green, 2 red) of ANSI colour index as a VGA shows it.
int AnsiLevel(int index, int i) { return 85 * (AnsiColours[index] >> 2 * i & 3); }

// The level of all three components of a colour of xterm's grey ramp.
constexpr int GreyRampLevel(int index) { return 8 + 10 * (index - GreyRampFirst); }

// The SGR parameter of ANSI colour 0-15 for the foreground (base 38) or the
// background (base 48): 30-37 and 90-97, or 40-47 and 100-107.
constexpr unsigned AnsiColourParameter(unsigned base, unsigned colour) {
    return colour < 8 ? base - 8 + colour : base + 52 + (colour - 8);
}

constexpr uint8_t ShapeHidden = 0, ShapeBlock = 1, ShapeUnderline = 3, ShapeUnknown = 0xFF;

// The block and the underline cursor, in xterm's form and the Linux console's.
alignas(1) const char CursorShapes[2][2][6] = {{"\33[1 q", "\33[3 q"}, {"\33[?8c", "\33[?2c"}};

char* Number(char* out, unsigned value) { return PutNumber(out, value, 1, 10); }

char* Move(char* out, int row, int column) {
    out = Number(PutText(out, "\33["), unsigned(row));
    *out++ = ';';
    out = Number(out, unsigned(column));
    *out++ = 'H';
    return out;
}

// TerminalColour: an attribute colour as the terminal is to show it: through its colour
// register, so that fades are seen; with fewer colours, the nearest of the
// 16 ANSI colours or of xterm's colours 16-255.
uint32_t TerminalColour(int colour, ColourDepth depth) {
    const uint8_t* value = ColourRegisters[AttributeRegisters[colour]];
    int rgb[3];
    uint32_t exact = 0;
    for (int i = 0; i < 3; ++i) exact = exact << 8 | (rgb[i] = VgaLevel(value[i]));
    if (depth == Colours24Bit) return exact;
    int first = depth == Colours256 ? CubeFirst : 0, best = 0, bestDistance = 1 << 30;
    for (int index = first; index < (first ? 256 : CubeFirst); ++index) {
        int distance = 0, cube = index - CubeFirst;
        for (int i = 2; i >= 0; --i) {
            int candidate = index < CubeFirst        ? AnsiLevel(index, i)
                            : index >= GreyRampFirst ? GreyRampLevel(index)
                                                     : CubeLevels[cube % 6];
            cube /= 6;
            distance += (rgb[i] - candidate) * (rgb[i] - candidate);
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return uint32_t(best);
}

// Blink and both colours of pen in one sequence, unless the terminal draws
// in them already. In the stream light grey on black are the terminal's
// own colours; the frame has its colours resolved.
char* Pen(char* out, TerminalView& view, unsigned pen) {
    if (pen == view.pen) return out;
    view.pen = pen;
    out = PutText(out, pen & 0x80 ? "\33[5" : "\33[25");
    for (unsigned base = 38, colour = pen & 15, own = 7; base <= 48; base += 10, colour = pen >> 4 & 7, own = 0) {
        *out++ = ';';
        if (pen & StreamPen && colour == own) {
            out = Number(out, base + 1);
            continue;
        }
        uint32_t value = pen & StreamPen ? TerminalColour(int(colour), view.depth) : view.colours[colour];
        if (view.depth == Colours16) {
            out = Number(out, AnsiColourParameter(base, value));
            continue;
        }
        out = PutText(Number(out, base), view.depth == Colours256 ? ";5" : ";2");
        for (int shift = view.depth == Colours256 ? 0 : 16; shift >= 0; shift -= 8) {
            *out++ = ';';
            out = Number(out, value >> shift & 255);
        }
    }
    *out++ = 'm';
    return out;
}

}  // namespace

char* DrawFrame(char* out, TerminalView& view) {
    // Bit n: attribute colour n looks different now, or nothing is known.
    unsigned recoloured = view.valid ? 0 : 0xFFFF;
    for (int i = 0; i < 16; ++i) {
        uint32_t colour = TerminalColour(i, view.depth);
        if (colour != view.colours[i]) recoloured |= 1u << i;
        view.colours[i] = colour;
    }
    // The terminal may draw in one of the colours that changed.
    if (recoloured) view.pen = NoPen;
    // The window is cleared in black, the VGA border's colour, so that the
    // margins around the screen show it (colour 16 of 256 is black).
    if (!view.valid) {
        out = PutText(out, view.depth == Colours16 ? "\33[0;40m\33[2J" : "\33[0;48;5;16m\33[2J");
        view.pen = NoPen;
        view.cursorShape = ShapeUnknown;
        view.valid = true;
    }
    // The cell after the last one sent, where the terminal's cursor stands.
    int next = -1;
    for (int i = 0; i < ScreenColumns * ScreenRows; ++i) {
        uint8_t c = ScreenMemory[2 * i], attribute = ScreenMemory[2 * i + 1];
        int foreground = attribute & 15, background = attribute >> 4 & 7;
        uint8_t* shown = view.cells + 2 * i;
        if (c == shown[0] && attribute == shown[1] && !((recoloured >> foreground | recoloured >> background) & 1))
            continue;
        shown[0] = c;
        shown[1] = attribute;
        // A new row starts with a move, since the window may be wider.
        if (i != next || i % ScreenColumns == 0)
            out = Move(out, view.top + i / ScreenColumns + 1, view.left + i % ScreenColumns + 1);
        out = Pen(out, view, attribute);
        out = Cp437Utf8(out, c);
        next = i + 1;
        view.cursorAt = -1;
    }

    // The BIOS shape: bit 5 of the start line, or a start past the end,
    // hides it; starting in the upper half of the cell makes a block.
    unsigned start = CursorStartLine;
    uint8_t shape = (start & 0x3F) > (CursorEndLine & 31u) ? ShapeHidden : start & 0x1C ? ShapeUnderline : ShapeBlock;
    if (shape != view.cursorShape)
        out = shape ? PutText(PutText(out, CursorShapes[view.linuxConsole][shape == ShapeUnderline]), "\33[?25h")
                    : PutText(out, "\33[?25l");
    view.cursorShape = shape;
    // A hidden cursor is not moved; where it stands then is not known.
    int row = view.top + ConsoleCursorRow(), column = view.left + ConsoleCursorColumn();
    int at = shape ? row << 16 | column : -1;
    if (at != view.cursorAt && shape) out = Move(out, row, column);
    view.cursorAt = at;
    return out;
}

char* DrawStream(char* out, const char* chars, int count, TerminalView& view) {
    if (!chars) return PutText(out, "\r\n");
    out = Pen(out, view, StreamPen | ConsoleAttribute());
    while (count-- > 0) out = Cp437Utf8(out, uint8_t(*chars++));
    return out;
}
