#include "packer/ansi_art.h"

#include <algorithm>
#include <vterm.h>

namespace {

constexpr uint8_t BlankAttribute = 0x07;  // light grey on black
constexpr uint8_t Escape = 0x1B, CarriageReturn = 0x0D, LineFeed = 0x0A, Tab = 0x09;
constexpr int TabWidth = 8;

// ANSI numbers its colours black, red, green, yellow, blue, magenta, cyan,
// white; the PC black, blue, green, cyan, red, magenta, brown, light grey.
constexpr uint8_t PcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Pen {
    uint8_t foreground = 7, background = 0;
    bool bold = false, blink = false, reverse = false;
};

// Bold is the bright foreground and blink bit 7, after reverse has swapped
// the two colours, as ANSI.SYS composes the attribute.
uint8_t AttributeOf(const Pen& pen) {
    uint8_t foreground = pen.reverse ? pen.background : pen.foreground;
    uint8_t background = pen.reverse ? pen.foreground : pen.background;
    return uint8_t(foreground | (pen.bold ? 0x08 : 0) | background << 4 | (pen.blink ? 0x80 : 0));
}

struct Drawing {
    ArtCanvas canvas;
    int row = 0, column = 0;
    int savedRow = 0, savedColumn = 0;
    Pen pen;

    // Nothing is drawn below MaxArtRows, so that no file makes the canvas huge.
    uint8_t* Cell(int atRow, int atColumn) {
        if (atRow >= MaxArtRows) return nullptr;
        size_t rowBytes = 2 * ArtColumns;
        while (canvas.cells.size() < size_t(atRow + 1) * rowBytes) {
            canvas.cells.resize(canvas.cells.size() + rowBytes, ' ');
            for (size_t i = canvas.cells.size() - rowBytes + 1; i < canvas.cells.size(); i += 2)
                canvas.cells[i] = BlankAttribute;
        }
        return canvas.cells.data() + size_t(atRow) * rowBytes + 2 * size_t(atColumn);
    }

    // A character written in the last column sends the cursor to the start
    // of the next row at once, so a line break right after it leaves a blank row.
    void Put(uint8_t character) {
        if (uint8_t* cell = Cell(row, column)) cell[0] = character, cell[1] = AttributeOf(pen);
        if (++column == ArtColumns) column = 0, ++row;
    }

    void EraseToEndOfLine() {
        for (int c = column; c < ArtColumns; ++c)
            if (uint8_t* cell = Cell(row, c)) cell[0] = ' ', cell[1] = BlankAttribute;
    }

    void Select(const long args[], int count) {
        for (int i = 0; i < count; ++i) {
            long code = CSI_ARG_OR(args[i], 0);
            if (code == 0)
                pen = Pen{};
            else if (code == 1)
                pen.bold = true;
            else if (code == 5)
                pen.blink = true;
            else if (code == 7)
                pen.reverse = true;
            else if (code >= 30 && code <= 37)
                pen.foreground = PcColour[code - 30];
            else if (code >= 40 && code <= 47)
                pen.background = PcColour[code - 40];
        }
    }

    void Sequence(const long args[], int count, char command) {
        auto countArg = [&](int i) { return i < count ? long(CSI_ARG_COUNT(args[i])) : 1L; };
        switch (command) {
            case 'm':
                return Select(args, count);
            case 'H':
            case 'f':
                row = int(std::min(countArg(0), long(MaxArtRows))) - 1;
                column = int(std::min(countArg(1), long(ArtColumns))) - 1;
                return;
            case 'A':
                row = int(std::max(0L, row - countArg(0)));
                return;
            case 'B':
                row = int(std::min(row + countArg(0), long(MaxArtRows)));
                return;
            case 'C':
                column = int(std::min(column + countArg(0), long(ArtColumns - 1)));
                return;
            case 'D':
                column = int(std::max(0L, column - countArg(0)));
                return;
            case 's':
                savedRow = row, savedColumn = column;
                return;
            case 'u':
                row = savedRow, column = savedColumn;
                return;
            case 'J':
                if (count >= 1 && CSI_ARG_OR(args[0], 0) == 2) canvas.cells.clear(), row = 0, column = 0;
                return;
            case 'K':
                if (CSI_ARG_OR(args[0], 0) == 0) EraseToEndOfLine();
                return;
            default:
                return;
        }
    }

    // Control codes other than the few that move the cursor are glyphs of
    // code page 437 (the smileys, card suits, arrows), as art uses them.
    void Control(uint8_t code) {
        if (code == CarriageReturn)
            column = 0;
        else if (code == LineFeed)
            column = 0, ++row;
        else if (code == Tab)
            column = std::min(column + TabWidth, ArtColumns - 1);
        else if (code != Escape)
            Put(code);
    }
};

int OnText(const char* bytes, size_t length, void* user) {
    auto& drawing = *static_cast<Drawing*>(user);
    size_t taken = 0;
    while (taken < length && uint8_t(bytes[taken]) >= 0x20) drawing.Put(uint8_t(bytes[taken++]));
    return int(taken);
}

int OnControl(unsigned char code, void* user) {
    static_cast<Drawing*>(user)->Control(code);
    return 1;
}

int OnSequence(const char* leader, const long args[], int count, const char* intermediates, char command, void* user) {
    // Private sequences (ESC[?7h and the like) are no ANSI.SYS drawing.
    if ((leader && *leader) || (intermediates && *intermediates)) return 1;
    static_cast<Drawing*>(user)->Sequence(args, count, command);
    return 1;
}

int OnOther(const char*, size_t, void*) { return 1; }

}  // namespace

ArtCanvas DrawAnsiArt(const std::vector<uint8_t>& text) {
    Drawing drawing;
    VTerm* parser = vterm_new(25, ArtColumns);
    // The parser hands bytes 80h-FFh over as text only in its UTF-8 mode;
    // otherwise it takes 80h-9Fh for control codes, which in art are letters.
    vterm_set_utf8(parser, 1);
    VTermParserCallbacks callbacks{};
    callbacks.text = OnText;
    callbacks.control = OnControl;
    callbacks.escape = OnOther;
    callbacks.csi = OnSequence;
    callbacks.osc = OnOther;
    callbacks.dcs = OnOther;
    vterm_parser_set_callbacks(parser, &callbacks, &drawing);
    // The parser drops NUL and DEL, which art draws as glyphs (a blank, a house).
    auto dropped = [](uint8_t byte) { return byte == 0x00 || byte == 0x7F; };
    for (size_t start = 0; start < text.size();) {
        size_t end = size_t(std::find_if(text.begin() + long(start), text.end(), dropped) - text.begin());
        vterm_input_write(parser, reinterpret_cast<const char*>(text.data()) + start, end - start);
        if (end < text.size()) drawing.Put(text[end]);
        start = end + 1;
    }
    vterm_free(parser);
    drawing.Cell(0, 0);
    return drawing.canvas;
}
