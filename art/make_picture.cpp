// Draws the default screen picture and writes it as a 4,000-byte file.
//
// The art is drawn on a canvas of 80x50 square pixels, two to a cell, and
// each cell is then made of half blocks; shaded surfaces (the planet, the
// comet's tail, the top of the sunset glow) are drawn cell by cell with the
// shade characters.
// The reserved cells of art/reserved_cells.h are laid over everything.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "art/reserved_cells.h"

namespace {

constexpr int Columns = 80, Rows = 25, PixelRows = 50;

enum Colour : uint8_t {
    Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
    DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};

constexpr uint8_t FullBlock = 219, LowerHalf = 220, UpperHalf = 223, LeftHalf = 221, RightHalf = 222;
constexpr uint8_t LightShade = GlyphLightShade, DarkShade = 178;

struct Cell {
    uint8_t character, attribute;
};

uint8_t pixels[PixelRows][Columns];
// Cells drawn whole (shades, thin poles) instead of from the pixels.
bool drawnWhole[Rows][Columns];
Cell cells[Rows][Columns];

uint8_t Attr(uint8_t foreground, uint8_t background) { return uint8_t(foreground | (background & 7) << 4); }

void Pixel(int x, int y, uint8_t colour) {
    if (x >= 0 && x < Columns && y >= 0 && y < PixelRows) pixels[y][x] = colour;
}

void Whole(int column, int row, uint8_t character, uint8_t attribute) {
    if (column < 0 || column >= Columns || row < 0 || row >= Rows) return;
    cells[row][column] = {character, attribute};
    drawnWhole[row][column] = true;
}

// A tone ramp: from dark to light, each step a cell look.
struct Tone {
    uint8_t character, foreground, background;
};

Cell ToneCell(const Tone* ramp, int steps, double level) {
    int i = int(std::lround(level * (steps - 1)));
    if (i < 0) i = 0;
    if (i >= steps) i = steps - 1;
    return {ramp[i].character, Attr(ramp[i].foreground, ramp[i].background)};
}

// The one colour that stands for a ramp cell on the planet's half-block rim.
uint8_t ToneColour(const Tone& tone) { return tone.character == LightShade ? tone.background : tone.foreground; }

// Stars scattered over the night, the same ones on every build.
uint32_t seed = 20261222;
uint32_t Random() {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

bool NearPlanet(int x, int y);

void DrawStars() {
    const uint8_t tints[] = {DarkGrey, DarkGrey, LightGrey, LightGrey, White, LightCyan, LightBlue, Yellow};
    for (int i = 0; i < 150; ++i) {
        int x = int(Random() % Columns), y = int(Random() % PixelRows);
        uint8_t tint = tints[Random() % 8];
        if (!NearPlanet(x, y)) Pixel(x, y, tint);
    }
}

// The title band, rows 2-5: MOX in block letters on a deep blue strip.
const char* const LetterM[8] = {
    "###......###", "####....####", "#####..#####", "##.######.##",
    "##..####..##", "##...##...##", "##........##", "##........##",
};
const char* const LetterO[8] = {
    "..########..", ".##########.", "###......###", "##........##",
    "##........##", "###......###", ".##########.", "..########..",
};
const char* const LetterX[8] = {
    "###......###", ".###....###.", "..###..###..", "...######...",
    "...######...", "..###..###..", ".###....###.", "###......###",
};

void DrawLetter(const char* const* rows, int left, int top) {
    // Light from above: white tops, cyan towards the foot, and a shadow one
    // pixel down and right.
    const uint8_t shades[8] = {White, White, LightCyan, LightCyan, LightCyan, Cyan, Cyan, Cyan};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; rows[y][x]; ++x)
            if (rows[y][x] == '#' && y < 7) Pixel(left + x + 1, top + y + 1, Black);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; rows[y][x]; ++x)
            if (rows[y][x] == '#') Pixel(left + x, top + y, shades[y]);
}

void DrawTitleBand() {
    for (int x = 0; x < Columns; ++x) {
        Pixel(x, 1, Cyan);
        for (int y = 2; y <= 9; ++y) Pixel(x, y, Blue);
        Pixel(x, 10, Cyan);
    }
    DrawLetter(LetterM, 4, 2);
    DrawLetter(LetterO, 19, 2);
    DrawLetter(LetterX, 34, 2);
}

// A comet crossing the right of the band, its tail streaming to the left
// and fading through the shades into the band's blue.
void DrawComet() {
    const int head = 74, row = 3;  // 0-based cell
    const Tone core[] = {
        {DarkShade, White, Cyan},      {DarkShade, White, Cyan},      {FullBlock, LightCyan, Blue},
        {FullBlock, LightCyan, Blue},  {DarkShade, LightCyan, Blue},  {DarkShade, LightCyan, Blue},
        {DarkShade, LightCyan, Blue},  {LightShade, LightCyan, Blue}, {LightShade, LightCyan, Blue},
        {LightShade, LightCyan, Blue}, {DarkShade, Cyan, Blue},       {DarkShade, Cyan, Blue},
        {DarkShade, Cyan, Blue},       {LightShade, Cyan, Blue},      {LightShade, Cyan, Blue},
        {LightShade, Cyan, Blue},      {LightShade, LightBlue, Blue}, {LightShade, LightBlue, Blue},
    };
    const int length = sizeof core / sizeof core[0];
    for (int i = 0; i < length; ++i)
        Whole(head - 1 - i, row, core[i].character, Attr(core[i].foreground, core[i].background));
    for (int i = 2; i < 12; ++i) Whole(head - 1 - i, row - 1, LightShade, Attr(i < 6 ? LightCyan : Cyan, Blue));
    for (int i = 3; i < 9; ++i) Whole(head - 1 - i, row + 1, LightShade, Attr(Cyan, Blue));
    Whole(head, row, FullBlock, Attr(White, Blue));
    Whole(head + 1, row, LeftHalf, Attr(White, Blue));
    Whole(head, row - 1, LowerHalf, Attr(LightCyan, Blue));
    Whole(head, row + 1, UpperHalf, Attr(LightCyan, Blue));
}

// The ringed planet in the left part.
constexpr double PlanetX = 17.0, PlanetY = 25.0, PlanetRadius = 9.2;
constexpr double RingA = 16.5, RingB = 5.2, RingTilt = -0.24;

// The point in the ring's own frame: u along it, v across it.
void RingFrame(double x, double y, double& u, double& v) {
    double dx = x - PlanetX, dy = y - PlanetY;
    u = dx * std::cos(RingTilt) + dy * std::sin(RingTilt);
    v = -dx * std::sin(RingTilt) + dy * std::cos(RingTilt);
}

double RingDistance(double x, double y) {
    double u, v;
    RingFrame(x, y, u, v);
    return std::sqrt((u / RingA) * (u / RingA) + (v / RingB) * (v / RingB));
}

bool RingFront(double x, double y) {
    double u, v;
    RingFrame(x, y, u, v);
    return v > 0;
}

bool NearPlanet(int x, int y) { return RingDistance(x + 0.5, y + 0.5) < 1.15; }

bool InPlanet(double x, double y) {
    double dx = x - PlanetX, dy = y - PlanetY;
    return dx * dx + dy * dy <= PlanetRadius * PlanetRadius;
}

// Lit from the upper right, with the bands of a gas giant.
double PlanetLight(double x, double y) {
    double dx = (x - PlanetX) / PlanetRadius, dy = (y - PlanetY) / PlanetRadius;
    double dz2 = 1 - dx * dx - dy * dy;
    double dz = dz2 > 0 ? std::sqrt(dz2) : 0;
    double light = 0.5 * dx - 0.45 * dy + 0.74 * dz;
    light = 0.12 + 0.88 * light + 0.06 * std::sin(dy * 8.0 + 0.4);
    return light < 0 ? 0 : light > 1 ? 1 : light;
}

const Tone PlanetRamp[] = {
    {LightShade, Blue, Black},     {DarkShade, Blue, Black},      {FullBlock, Blue, Black},
    {LightShade, Cyan, Blue},      {DarkShade, Cyan, Blue},       {FullBlock, Cyan, Black},
    {LightShade, LightCyan, Cyan}, {DarkShade, LightCyan, Cyan},  {FullBlock, LightCyan, Black},
    {DarkShade, White, Cyan},
};
constexpr int PlanetSteps = sizeof PlanetRamp / sizeof PlanetRamp[0];

bool OnRing(double x, double y) {
    double d = RingDistance(x, y);
    return d > 0.70 && d < 1.0 && !(d > 0.84 && d < 0.89);
}

uint8_t RingColour(double x, double y) {
    double d = RingDistance(x, y);
    if (!RingFront(x, y)) return d < 0.84 ? Brown : Red;
    return d < 0.84 ? Yellow : Brown;
}

void DrawPlanet() {
    // Behind the planet: the far half of the ring.
    for (int y = 10; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            double px = x + 0.5, py = y + 0.5;
            if (OnRing(px, py) && !RingFront(px, py)) Pixel(x, y, RingColour(px, py));
        }
    // The planet: shaded cells inside, half blocks on its rim.
    for (int row = 5; row < 20; ++row)
        for (int column = 0; column < 40; ++column) {
            double x = column + 0.5, top = 2 * row + 0.5, bottom = 2 * row + 1.5;
            bool inTop = InPlanet(x, top), inBottom = InPlanet(x, bottom);
            if (!inTop && !inBottom) continue;
            if (inTop && inBottom) {
                Cell c = ToneCell(PlanetRamp, PlanetSteps, PlanetLight(x, 2 * row + 1.0));
                Whole(column, row, c.character, c.attribute);
                continue;
            }
            double level = PlanetLight(x, inTop ? top : bottom);
            int i = int(std::lround(level * (PlanetSteps - 1)));
            Pixel(column, inTop ? 2 * row : 2 * row + 1, ToneColour(PlanetRamp[i]));
        }
    // In front: the near half of the ring, over the planet.
    for (int row = 5; row < 20; ++row)
        for (int column = 0; column < 40; ++column) {
            double x = column + 0.5;
            bool top = OnRing(x, 2 * row + 0.5) && RingFront(x, 2 * row + 0.5);
            bool bottom = OnRing(x, 2 * row + 1.5) && RingFront(x, 2 * row + 1.5);
            if (!top && !bottom) continue;
            if (drawnWhole[row][column]) {
                // Over a shaded planet cell: the ring takes its half, the
                // planet's shade the other.
                uint8_t ringTop = RingColour(x, 2 * row + 0.5), ringBottom = RingColour(x, 2 * row + 1.5);
                uint8_t behind = (cells[row][column].attribute >> 4) & 7;
                if (top && bottom)
                    Whole(column, row, UpperHalf, Attr(ringTop, ringBottom < 8 ? ringBottom : behind));
                else
                    Whole(column, row, top ? UpperHalf : LowerHalf, Attr(top ? ringTop : ringBottom, behind));
            } else {
                if (top) Pixel(column, 2 * row, RingColour(x, 2 * row + 0.5));
                if (bottom) Pixel(column, 2 * row + 1, RingColour(x, 2 * row + 1.5));
            }
        }
    // A small moon further out on its orbit.
    Pixel(28, 12, LightGrey);
    Pixel(29, 12, White);
    Pixel(28, 13, DarkGrey);
    Pixel(29, 13, LightGrey);
}

// The horizon band, rows 19-23: mountains against a sunset.
struct Peak {
    double column, height, slope;
};

// The top of a range of peaks at a column, in pixel rows from the ground.
double RangeTop(const Peak* peaks, int count, double ground, int x) {
    double top = 0;
    for (int i = 0; i < count; ++i) {
        double dx = x - peaks[i].column;
        double h = peaks[i].height - (dx < 0 ? -dx : dx) * peaks[i].slope;
        if (h > top) top = h;
    }
    return ground - top;
}

double FarRidge(int x) {
    static const Peak peaks[] = {
        {2, 4.5, 0.7}, {13, 3.2, 0.6}, {24, 6.2, 0.8}, {36, 3.6, 0.55}, {47, 5.4, 0.75},
        {58, 3.0, 0.6}, {69, 5.8, 0.7}, {78, 4.0, 0.65},
    };
    return RangeTop(peaks, sizeof peaks / sizeof peaks[0], 44.0, x);
}

double NearRidge(int x) {
    static const Peak peaks[] = {{8, 1.8, 0.16}, {30, 1.2, 0.14}, {52, 2.0, 0.18}, {75, 1.5, 0.15}};
    return RangeTop(peaks, sizeof peaks / sizeof peaks[0], 45.2, x);
}

void DrawHorizon() {
    // A sunset behind the mountains, one colour a pixel row.
    const uint8_t sky[10] = {Black, Magenta, Magenta, Red, LightRed, LightRed, Yellow, Yellow, Yellow, Yellow};
    for (int y = 36; y < 46; ++y)
        for (int x = 0; x < Columns; ++x) Pixel(x, y, sky[y - 36]);
    // The far range dark against it, the near hills black.
    for (int x = 0; x < Columns; ++x)
        for (int y = 34; y < 46; ++y) {
            if (y >= FarRidge(x)) Pixel(x, y, Blue);
            if (y >= NearRidge(x)) Pixel(x, y, Black);
        }
    // The top of the glow fades into the night, where no peak stands in it.
    for (int column = 0; column < Columns; ++column)
        if (FarRidge(column) > 37) Whole(column, 18, LightShade, Attr(Magenta, Black));
    // An antenna on a far peak, listening to the sky: a black mast of
    // half-width blocks under a dish, with its light on top.
    const int mast = 69;
    for (int row = 19; row <= 21; ++row) {
        uint8_t sky = pixels[2 * row][mast];
        if (sky == Black || sky == Blue) break;
        Whole(mast, row, RightHalf, Attr(sky, Black));
    }
    Whole(mast - 1, 18, LowerHalf, Attr(LightGrey, Black));
    Whole(mast, 18, LowerHalf, Attr(White, Black));
    Whole(mast + 1, 18, RightHalf, Attr(Black, LightGrey));
    Whole(mast - 2, 18, RightHalf, Attr(DarkGrey, Black));
}

void Compose() {
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            if (drawnWhole[row][column]) continue;
            uint8_t top = pixels[2 * row][column], bottom = pixels[2 * row + 1][column];
            Cell& c = cells[row][column];
            if (top == bottom)
                c = top < 8 ? Cell{' ', Attr(LightGrey, top)} : Cell{FullBlock, Attr(top, Black)};
            else if (bottom < 8)
                c = {UpperHalf, Attr(top, bottom)};
            else if (top < 8)
                c = {LowerHalf, Attr(bottom, top)};
            else
                c = {UpperHalf, Attr(top, bottom & 7)};
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-picture OUTPUT\n");
        return 2;
    }
    DrawStars();
    DrawTitleBand();
    DrawComet();
    DrawPlanet();
    DrawHorizon();
    Compose();

    uint8_t picture[4000];
    for (int row = 1; row <= Rows; ++row)
        for (int column = 1; column <= Columns; ++column) {
            uint8_t character = cells[row - 1][column - 1].character;
            uint8_t attribute = cells[row - 1][column - 1].attribute & 0x7F;
            uint8_t reservedCharacter, reservedAttribute;
            if (ReservedCellAt(column, row, reservedCharacter, reservedAttribute)) {
                character = reservedCharacter;
                attribute = reservedAttribute;
            }
            picture[((row - 1) * Columns + column - 1) * 2] = character;
            picture[((row - 1) * Columns + column - 1) * 2 + 1] = attribute;
        }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(picture, 1, sizeof picture, out) != sizeof picture || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
