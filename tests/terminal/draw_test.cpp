#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/pc/bios.h"
#include "platform/glyphs.h"
#include "platform/linux/cp437.h"
#include "platform/pc/frontend.h"
#include "platform/linux/terminal/draw.h"
#include "platform/pc/ports.h"
#include "platform/pc/console.h"
#include "support/print.h"
#include "support/screen.h"

namespace {

// An in-process terminal that the frames are fed to.
class Terminal {
  public:
    Terminal(int rows, int columns) : vt(vterm_new(rows, columns)) {
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            auto* self = static_cast<Terminal*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean;
            if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = value->number;
            return 1;
        };
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_reset(screen, 1);
    }
    ~Terminal() { vterm_free(vt); }
    void Feed(const std::string& bytes) {
        vterm_input_write(vt, bytes.data(), bytes.size());
        vterm_screen_flush_damage(screen);
    }
    VTermScreenCell Cell(int row, int column) const {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
        return cell;
    }
    VTermPos Cursor() const {
        VTermPos position;
        vterm_state_get_cursorpos(vterm_obtain_state(vt), &position);
        return position;
    }
    bool cursorVisible = true;
    int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;

  private:
    VTerm* vt;
    VTermScreen* screen;
    VTermScreenCallbacks callbacks = {};
};

std::string Frame(TerminalView& view) {
    static std::vector<char> buffer(FrameBytes);
    return std::string(buffer.data(), DrawFrame(buffer.data(), view));
}

std::string Stream(TerminalView& view, const std::string& chars) {
    static std::vector<char> buffer(FrameBytes);
    return std::string(buffer.data(), DrawStream(buffer.data(), chars.data(), int(chars.size()), view));
}

std::string LineEnd(TerminalView& view) {
    static std::vector<char> buffer(FrameBytes);
    return std::string(buffer.data(), DrawStream(buffer.data(), nullptr, 0, view));
}

// The text of a frame without its escape sequences.
std::string Glyphs(const std::string& frame) {
    std::string text;
    for (size_t i = 0; i < frame.size(); ++i) {
        if (frame[i] != '\33') {
            text += frame[i];
            continue;
        }
        ++i;  // '[' and the parameters up to a final byte
        while (i + 1 < frame.size() && !(frame[i + 1] >= 0x40 && frame[i + 1] <= 0x7E)) ++i;
        ++i;
    }
    return text;
}

std::string Utf8(uint32_t point) {
    std::string bytes;
    if (point < 0x80) {
        bytes += char(point);
    } else if (point < 0x800) {
        bytes += char(0xC0 | point >> 6);
        bytes += char(0x80 | (point & 63));
    } else {
        bytes += char(0xE0 | point >> 12);
        bytes += char(0x80 | (point >> 6 & 63));
        bytes += char(0x80 | (point & 63));
    }
    return bytes;
}

// The attribute colours' registers in the VGA's default text mode.
const int Registers[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// A colour register's six bits as eight, rounded to the nearest: 63 is 255.
int Eight(int six) { return (six * 255 + 31) / 63; }

int Distance(const VTermColor& a, int r, int g, int b) {
    return (a.rgb.red - r) * (a.rgb.red - r) + (a.rgb.green - g) * (a.rgb.green - g) +
           (a.rgb.blue - b) * (a.rgb.blue - b);
}

void SetCell(int column, int row, uint8_t c, uint8_t attribute) {
    ScreenMemory[CellOffset(column, row)] = c;
    ScreenMemory[CellOffset(column, row) + 1] = attribute;
}

class Drawing : public testing::Test {
  protected:
    void SetUp() override {
        ConsoleStart();
        PortsStart();
        BiosSetCursorType(6, 7);
    }
    TerminalView View(ColourDepth depth, int left = 0, int top = 0) {
        TerminalView view = {};
        view.depth = depth;
        view.left = left;
        view.top = top;
        view.pen = PlainPen;
        return view;
    }

    // Every cell of the 80x25 screen shows its glyph, colours and blink as
    // screen memory and the colour registers give them.
    void ExpectShows(const Terminal& terminal, const TerminalView& view) {
        int wrong = 0;
        for (int i = 0; i < 2000 && wrong < 5; ++i) {
            uint8_t c = ScreenMemory[2 * i], attribute = ScreenMemory[2 * i + 1];
            VTermScreenCell cell = terminal.Cell(view.top + i / 80, view.left + i % 80);
            uint32_t shown = cell.chars[0] ? cell.chars[0] : ' ';
            bool right = shown == Cp437Glyph(c) && bool(cell.attrs.blink) == bool(attribute & 0x80) &&
                         ShowsColour(terminal, cell.fg, attribute & 15, view.depth) &&
                         ShowsColour(terminal, cell.bg, attribute >> 4 & 7, view.depth);
            if (!right) {
                ++wrong;
                ADD_FAILURE() << "cell " << i % 80 + 1 << "," << i / 80 + 1 << ": byte " << int(c) << " attribute "
                              << int(attribute) << " shows U+" << std::hex << shown;
            }
        }
    }

    bool ShowsColour(const Terminal& terminal, VTermColor colour, int attributeColour, ColourDepth depth) {
        const uint8_t* value = ColourRegisters[Registers[attributeColour]];
        int r = Eight(value[0]), g = Eight(value[1]), b = Eight(value[2]);
        if (depth == Colours24Bit)
            return VTERM_COLOR_IS_RGB(&colour) && colour.rgb.red == r && colour.rgb.green == g && colour.rgb.blue == b;
        if (!VTERM_COLOR_IS_INDEXED(&colour)) return false;
        int index = colour.indexed.idx;
        if (depth == Colours16) return index < 16;  // which one: SixteenColours below
        // The nearest of xterm's colours 16-255 (the first 16 are the
        // terminal's own), found by trying them all.
        if (index < 16) return false;
        int best = 1 << 30;
        for (int other = 16; other < 256; ++other) best = std::min(best, Distance(Xterm256(other), r, g, b));
        return Distance(Xterm256(index), r, g, b) == best;
    }

    // xterm's colours: a 6x6x6 cube from 16, a grey ramp from 232.
    static VTermColor Xterm256(int index) {
        static const uint8_t levels[6] = {0, 95, 135, 175, 215, 255};
        VTermColor colour;
        if (index >= 232) {
            uint8_t grey = uint8_t(8 + 10 * (index - 232));
            vterm_color_rgb(&colour, grey, grey, grey);
        } else {
            index -= 16;
            vterm_color_rgb(&colour, levels[index / 36], levels[index / 6 % 6], levels[index % 6]);
        }
        return colour;
    }
};

struct WindowCase {
    const char* name;
    ColourDepth depth;
    int columns, rows;
};
void PrintTo(const WindowCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("depth", c.depth), Field("columns", c.columns), Field("rows", c.rows));
}

class FullFrame : public Drawing, public testing::WithParamInterface<WindowCase> {};

// Every byte and every attribute, under a palette part default and part
// changed as a fade leaves it, centred in the window.
TEST_P(FullFrame, ShowsEveryCellCentred) {
    const WindowCase& window = GetParam();
    for (int i = 0; i < 2000; ++i) {
        ScreenMemory[2 * i] = uint8_t(i * 13);
        ScreenMemory[2 * i + 1] = uint8_t(i);
    }
    for (int k : {2, 20, 57, 62}) {
        ColourRegisters[k][0] = uint8_t(k * 7 % 64);
        ColourRegisters[k][1] = uint8_t(k * 3 % 64);
        ColourRegisters[k][2] = uint8_t(63 - k);
    }
    // A mid grey that xterm's cube shows better than its grey ramp.
    ColourRegisters[3][0] = ColourRegisters[3][1] = ColourRegisters[3][2] = 33;
    Terminal terminal(window.rows, window.columns);
    terminal.Feed(std::string(window.rows * window.columns, 'x'));
    TerminalView view = View(window.depth, (window.columns - 80) / 2, (window.rows - 25) / 2);
    std::string frame = Frame(view);
    terminal.Feed(frame);

    ExpectShows(terminal, view);
    for (int row = 0; row < window.rows; ++row)
        for (int column = 0; column < window.columns; ++column) {
            bool inside = row >= view.top && row < view.top + 25 && column >= view.left && column < view.left + 80;
            if (!inside) EXPECT_EQ(terminal.Cell(row, column).chars[0], 0u) << "margin " << column << "," << row;
        }
    for (char c : frame) EXPECT_FALSE(uint8_t(c) < 0x20 && c != '\33') << "control byte " << int(c);
}

INSTANTIATE_TEST_SUITE_P(Windows, FullFrame,
                         testing::Values(WindowCase{"TrueColourExact", Colours24Bit, 80, 25},
                                         WindowCase{"TrueColourLarger", Colours24Bit, 100, 30},
                                         WindowCase{"Colours256OddSize", Colours256, 121, 40},
                                         WindowCase{"Colours16", Colours16, 90, 27}),
                         [](const testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

// With 16 colours the VGA's own colours come out as the matching ANSI ones
// (ANSI has red in bit 0, the attribute blue), and others as the nearest.
TEST_F(Drawing, SixteenColoursAreTheNearestAnsiColours) {
    const int ansiOfDefault[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int colour = 0; colour < 16; ++colour) SetCell(colour + 1, 1, 'A', uint8_t(colour));
    struct {
        uint8_t red, green, blue;
        int ansi;
    } faded[] = {{21, 21, 21, 8}, {42, 0, 0, 1}, {63, 63, 0, 11}, {10, 10, 10, 0}, {0, 30, 40, 6}};
    for (int i = 0; i < 5; ++i) {
        SetCell(i + 1, 2, 'B', uint8_t(8 + i));
        ColourRegisters[Registers[8 + i]][0] = faded[i].red;
        ColourRegisters[Registers[8 + i]][1] = faded[i].green;
        ColourRegisters[Registers[8 + i]][2] = faded[i].blue;
    }
    Terminal terminal(25, 80);
    TerminalView view = View(Colours16);
    terminal.Feed(Frame(view));
    for (int colour = 0; colour < 8; ++colour)
        EXPECT_EQ(terminal.Cell(0, colour).fg.indexed.idx, ansiOfDefault[colour]) << "colour " << colour;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(terminal.Cell(1, i).fg.indexed.idx, faded[i].ansi) << "faded " << i;
}

TEST_F(Drawing, UnchangedScreenSendsNothing) {
    Terminal terminal(25, 80);
    TerminalView view = View(Colours24Bit);
    terminal.Feed(Frame(view));
    EXPECT_EQ(Frame(view), "");
}

struct ChangeCase {
    const char* name;
    void (*change)();
    std::string glyphs;  // the text that the next frame sends
};
void PrintTo(const ChangeCase& c, std::ostream* os) { PrintRow(os, c.name, Field("glyphs sent", c.glyphs)); }

// Any cell will do; the installer's lamps have no part here.
constexpr int ChangedColumn = 40, ChangedRow = 12;

const ChangeCase ChangeCases[] = {
    {"OneCell", [] { SetCell(ChangedColumn, ChangedRow, GlyphSmallSquare, 0x1E); }, "\u25A0"},
    {"OneAttribute", [] { SetCell(1, 25, ' ', 0x70); }, " "},
    {"TwoCellsOneRow",
     [] {
         SetCell(3, 5, 'a', 7);
         SetCell(70, 5, 'b', 7);
     },
     "ab"},
    // A colour register that no cell uses changes nothing on the terminal.
    {"UnusedRegister", [] { ColourRegisters[200][0] = 63; }, ""},
    // Blue is the foreground of one cell and the background of the other.
    {"RegisterOfTwoCells", [] { ColourRegisters[1][1] = 50; }, "yz"},
    {"CursorMove", [] { ConsoleMoveCursor(10, 10); }, ""},
};

class Changes : public Drawing, public testing::WithParamInterface<ChangeCase> {};

// Only cells whose glyph, attribute or colours changed are sent again, and
// afterwards the terminal shows the whole screen as it now stands.
TEST_P(Changes, SendOnlyWhatChanged) {
    SetCell(20, 3, 'y', 0x01);
    SetCell(21, 20, 'z', 0x90);
    Terminal terminal(30, 100);
    TerminalView view = View(Colours24Bit, 10, 2);
    terminal.Feed(Frame(view));
    GetParam().change();
    std::string frame = Frame(view);
    EXPECT_EQ(Glyphs(frame), GetParam().glyphs);
    terminal.Feed(frame);
    ExpectShows(terminal, view);
    EXPECT_EQ(terminal.Cursor().row, view.top + ConsoleCursorRow() - 1);
    EXPECT_EQ(terminal.Cursor().col, view.left + ConsoleCursorColumn() - 1);
}

INSTANTIATE_TEST_SUITE_P(Table, Changes, testing::ValuesIn(ChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// A fade seen frame by frame: every step's colours reach the terminal.
TEST_F(Drawing, FadeStepsAreShown) {
    for (int i = 0; i < 2000; ++i) ScreenMemory[2 * i + 1] = uint8_t(i % 128);
    Terminal terminal(25, 80);
    TerminalView view = View(Colours24Bit);
    terminal.Feed(Frame(view));
    for (int step = 0; step < 64; ++step) {
        for (int k = 1; k < 256; ++k)
            for (int c = 0; c < 3; ++c)
                if (ColourRegisters[k][c]) --ColourRegisters[k][c];
        terminal.Feed(Frame(view));
        if (step % 9 == 0 || step == 63) ExpectShows(terminal, view);
    }
}

struct CursorCase {
    const char* name;
    uint8_t start, end;
    bool visible;
    int shape;
};
void PrintTo(const CursorCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("start", c.start), Field("end", c.end), Field("visible", c.visible),
             Field("shape", c.shape));
}

class CursorShapes : public Drawing, public testing::WithParamInterface<CursorCase> {};

// Any cell will do; the installer's field has no part here.
constexpr int CursorColumn = 37, CursorRow = 8;

TEST_P(CursorShapes, FollowTheBiosShape) {
    const CursorCase& shape = GetParam();
    Terminal terminal(30, 100);
    TerminalView view = View(Colours24Bit, 10, 2);
    // From the shape shown before: hidden, or the opposite of the expected one.
    BiosSetCursorType(shape.visible ? CursorOff : 0, 7);
    terminal.Feed(Frame(view));
    BiosSetCursorType(shape.start, shape.end);
    ConsoleMoveCursor(CursorColumn, CursorRow);
    terminal.Feed(Frame(view));
    EXPECT_EQ(terminal.cursorVisible, shape.visible);
    if (shape.visible) {
        EXPECT_EQ(terminal.cursorShape, shape.shape);
        EXPECT_EQ(terminal.Cursor().row, view.top + CursorRow - 1);
        EXPECT_EQ(terminal.Cursor().col, view.left + CursorColumn - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CursorShapes,
    testing::Values(CursorCase{"Underline", 6, 7, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
                    CursorCase{"Block", 0, 7, true, VTERM_PROP_CURSORSHAPE_BLOCK},
                    CursorCase{"HalfStartsLow", 4, 7, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
                    CursorCase{"UpperHalf", 3, 7, true, VTERM_PROP_CURSORSHAPE_BLOCK},
                    CursorCase{"HiddenByBit5", CursorOff, 0, false, 0},
                    CursorCase{"HiddenByBit5WithLines", CursorOff | 6, 7, false, 0},
                    CursorCase{"HiddenStartPastEnd", 7, 6, false, 0}),
    [](const testing::TestParamInfo<CursorCase>& info) { return info.param.name; });

// The stream before the full screen: glyphs in UTF-8, light grey on black as
// the terminal's own colours, colours sent only when they change.
TEST_F(Drawing, StreamWritesTextWithColours) {
    Terminal terminal(5, 40);
    TerminalView view = View(Colours24Bit);
    ConsoleSetForeground(7);
    ConsoleSetBackground(0);
    std::string plain = Stream(view, "dir " + std::string{char(GlyphSmallSquare), char(GlyphLightShade)});
    EXPECT_EQ(plain, "dir " + Utf8(0x25A0) + Utf8(0x2591));
    ConsoleSetForeground(10);
    ConsoleSetBackground(1);
    std::string coloured = Stream(view, "g");
    std::string again = Stream(view, "h");
    EXPECT_EQ(again, "h");
    std::string lineEnd = LineEnd(view);
    EXPECT_EQ(lineEnd, "\r\n");
    terminal.Feed(plain + coloured + again + lineEnd + "x");

    VTermScreenCell first = terminal.Cell(0, 0), green = terminal.Cell(0, 6);
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&first.fg));
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&first.bg));
    EXPECT_EQ(green.chars[0], uint32_t('g'));
    EXPECT_TRUE(ShowsColour(terminal, green.fg, 10, Colours24Bit));
    EXPECT_TRUE(ShowsColour(terminal, green.bg, 1, Colours24Bit));
    EXPECT_EQ(terminal.Cell(0, 7).chars[0], uint32_t('h'));
    EXPECT_EQ(terminal.Cell(1, 0).chars[0], uint32_t('x'));
}

// The largest frame: every cell changes blink, foreground and background
// against its neighbour, in three-digit colours, far into a large window;
// then every other cell changes, each with a move of its own.
TEST_F(Drawing, WorstFramesFitTheirBuffer) {
    for (int k = 0; k < 256; ++k)
        for (int c = 0; c < 3; ++c) ColourRegisters[k][c] = uint8_t(30 + (k + c) % 34);
    for (int i = 0; i < 2000; ++i) {
        ScreenMemory[2 * i] = 0xDB;
        ScreenMemory[2 * i + 1] = i % 2 ? 0x61 : 0x9E;
    }
    TerminalView view = View(Colours24Bit, 9460, 9137);
    EXPECT_LE(Frame(view).size(), size_t(FrameBytes));
    for (int i = 0; i < 2000; i += 2) ScreenMemory[2 * i + 1] = 0xA7;
    EXPECT_LE(Frame(view).size(), size_t(FrameBytes));
}

}  // namespace
