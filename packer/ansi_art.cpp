#include "packer/ansi_art.h"

#include <algorithm>
#include <array>
#include <map>

#include "packer/pack_error.h"

namespace {

constexpr uint8_t BlankAttribute = 0x07;  // light grey on black
constexpr uint8_t Escape = 0x1B, CarriageReturn = 0x0D, LineFeed = 0x0A, Tab = 0x09;
constexpr int TabWidth = 8;
constexpr long Missing = -1;              // a parameter left out, as in ESC[;5H
constexpr long LargestNumber = 1L << 20;  // more than any row or count means
constexpr size_t MostNumbers = 4096;      // numbers kept of one sequence, so no file makes it huge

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
    explicit Drawing(int width) : width(width) {}

    using Row = std::array<uint8_t, 2 * ArtColumns>;
    int width;
    std::map<int, Row> drawn;  // the rows drawn on since the last clear, by index
    int height = 0;            // the rows the canvas has: up to the lowest one drawn on
    int64_t rowsGrown = 0;
    int row = 0, column = 0;
    int savedRow = 0, savedColumn = 0;
    Pen pen;

    static Row BlankRow() {
        Row blank;
        for (size_t i = 0; i < blank.size(); i += 2) blank[i] = ' ', blank[i + 1] = BlankAttribute;
        return blank;
    }

    // Columns past the 80th are drawn nowhere: the picture shows the first 80.
    uint8_t* Cell(int atRow, int atColumn) {
        if (atRow >= MaxArtRows)
            throw PackError("the art draws below row " + std::to_string(MaxArtRows) + "; at most " +
                            std::to_string(MaxArtRows) + " rows are drawn");
        auto [found, added] = drawn.try_emplace(atRow);
        if (added) found->second = BlankRow(), ++rowsGrown;
        height = std::max(height, atRow + 1);
        return atColumn < ArtColumns ? found->second.data() + 2 * size_t(atColumn) : nullptr;
    }

    ArtCanvas Canvas() {
        ArtCanvas canvas{{}, rowsGrown};
        canvas.cells.reserve(size_t(height) * sizeof(Row));
        Row blank = BlankRow();
        for (int at = 0; at < height; ++at) {
            auto found = drawn.find(at);
            if (found == drawn.end()) ++canvas.rowsGrown;
            const Row& source = found == drawn.end() ? blank : found->second;
            canvas.cells.insert(canvas.cells.end(), source.begin(), source.end());
        }
        return canvas;
    }

    // A character written in the last column sends the cursor to the start
    // of the next row at once, so a line break right after it leaves a blank row.
    void Put(uint8_t character) {
        if (uint8_t* cell = Cell(row, column)) cell[0] = character, cell[1] = AttributeOf(pen);
        if (++column == width) column = 0, NextRow();
    }

    void NextRow() { row = std::min(row + 1, MaxArtRows); }

    void EraseToEndOfLine() {
        for (int c = column; c < std::min(width, ArtColumns); ++c)
            if (uint8_t* cell = Cell(row, c)) cell[0] = ' ', cell[1] = BlankAttribute;
    }

    void Select(const std::vector<long>& args) {
        for (long arg : args) {
            long code = arg == Missing ? 0 : arg;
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

    void Sequence(const std::vector<long>& args, char command) {
        auto arg = [&](size_t i) { return i < args.size() && args[i] != Missing ? args[i] : 0L; };
        auto countArg = [&](size_t i) { return std::max(arg(i), 1L); };
        switch (command) {
            case 'm':
                return Select(args);
            case 'H':
            case 'f':
                row = int(std::min(countArg(0), long(MaxArtRows))) - 1;
                column = int(std::min(countArg(1), long(width))) - 1;
                return;
            case 'A':
                row = int(std::max(0L, row - countArg(0)));
                return;
            case 'B':
                row = int(std::min(row + countArg(0), long(MaxArtRows)));
                return;
            case 'C':
                column = int(std::min(column + countArg(0), long(width - 1)));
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
                if (arg(0) == 2) drawn.clear(), height = 0, row = 0, column = 0;
                return;
            case 'K':
                if (arg(0) == 0) EraseToEndOfLine();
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
            column = 0, NextRow();
        else if (code == Tab)
            column = std::min(column + TabWidth, width - 1);
        else if (code != Escape)
            Put(code);
    }
};

// ESC [, numbers separated by ';', and a final byte from 40h to 7Eh. A
// sequence with a private leader ('<' to '?') or intermediate bytes (20h to
// 2Fh) is no ANSI.SYS drawing and is skipped; control codes inside one act
// as they do outside it.
class SequenceReader {
public:
    explicit SequenceReader(Drawing& drawing) : drawing(drawing) {}

    void Take(uint8_t byte) {
        if (state == State::Text) return Text(byte);
        if (byte == Escape) return Begin();
        if (byte < 0x20) return drawing.Control(byte);
        if (state == State::Escape) {
            state = byte == '[' ? State::Sequence : State::Text;
            return;
        }
        if (byte >= '0' && byte <= '9') {
            long& number = args.back();
            number = std::min((number == Missing ? 0 : number) * 10 + (byte - '0'), LargestNumber);
        } else if (byte == ';' || byte == ':') {
            if (args.size() < MostNumbers) args.push_back(Missing);
        } else if (byte >= '<' && byte <= '?') {
            skipped = true;
        } else if (byte >= 0x20 && byte <= 0x2F) {
            skipped = true;
        } else {
            if (byte >= 0x40 && byte <= 0x7E && !skipped) drawing.Sequence(args, char(byte));
            state = State::Text;
        }
    }

private:
    enum class State { Text, Escape, Sequence };

    void Text(uint8_t byte) {
        if (byte == Escape) return Begin();
        if (byte < 0x20) return drawing.Control(byte);
        drawing.Put(byte);
    }
    void Begin() {
        state = State::Escape;
        args.assign(1, Missing);
        skipped = false;
    }

    Drawing& drawing;
    State state = State::Text;
    std::vector<long> args;
    bool skipped = false;
};

}  // namespace

ArtCanvas DrawAnsiArt(const std::vector<uint8_t>& text, int width) {
    Drawing drawing(std::max(width, ArtColumns));
    SequenceReader reader(drawing);
    for (uint8_t byte : text) reader.Take(byte);
    drawing.Cell(0, 0);
    return drawing.Canvas();
}
