/*
 * Checks the palette fades on simulated VGA colour registers. A test loads registers, runs
 * SavePalette, FadeOut or FadeIn, and compares the registers with a copy or with worked values.
 * FadeIn works towards the palette last saved, so SavePalette has to run before the registers are
 * darkened. Two hooks of the fake measure time: a callback at each retrace shows the steps one by
 * one, and a counter gives the length of a whole fade.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "support/fake_console.h"
#include "support/palette.h"
#include "screen/fades.h"
#include "platform/pc/ports.h"
#include "support/print.h"

using namespace fake;

namespace {

using Palette = std::array<std::array<uint8_t, 3>, 256>;

Palette Registers() {
    Palette palette;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) palette[i][c] = ColourRegisters[i][c];
    return palette;
}

void SetRegister(int index, uint8_t red, uint8_t green, uint8_t blue) {
    ColourRegisters[index][0] = red;
    ColourRegisters[index][1] = green;
    ColourRegisters[index][2] = blue;
}

// Every register a colour of its own, register 0 not black.
void SetBusyPalette() {
    // Components stay within 0 to 63, the range of a VGA colour register. Red and blue always add
    // up to 63, so no register starts black and each has something to fade.
    for (int i = 0; i < 256; ++i) SetRegister(i, uint8_t(i % 64), uint8_t((i * 7) % 64), uint8_t(63 - i % 64));
    SetRegister(0, 5, 10, 20);
}

class Fades : public testing::Test {
protected:
    void SetUp() override { Start(); }
};

TEST_F(Fades, FadeOutBlacksOutAllButRegister0) {
    SetBusyPalette();
    FadeOut();
    Palette after = Registers();
    for (int i = 1; i < 256; ++i) EXPECT_EQ(after[i], (std::array<uint8_t, 3>{0, 0, 0})) << "register " << i;
    EXPECT_EQ(after[0], (std::array<uint8_t, 3>{5, 10, 20}));
}

TEST_F(Fades, SaveOutInRestoresEveryRegister) {
    SetBusyPalette();
    Palette before = Registers();
    SavePalette();
    FadeOut();
    // Shows that the fade really changed something; otherwise the comparison after FadeIn could
    // pass with both fades doing nothing.
    ASSERT_NE(Registers(), before);
    FadeIn();
    EXPECT_EQ(Registers(), before);
}

TEST_F(Fades, FadeInRaisesTowardsTheSavedPaletteOnly) {
    SetRegister(7, 20, 20, 20);
    SetRegister(8, 40, 0, 63);
    SavePalette();
    SetRegister(7, 30, 5, 20);   // red above its saved value
    SetRegister(8, 0, 0, 0);
    // A component already above its saved value is left alone, so red in register 7 stays at 30
    // while green climbs from 5 to 20.
    FadeIn();
    EXPECT_EQ(Registers()[7], (std::array<uint8_t, 3>{30, 20, 20}));
    EXPECT_EQ(Registers()[8], (std::array<uint8_t, 3>{40, 0, 63}));
}

TEST_F(Fades, EveryComponentMovesOneStepPerRetrace) {
    SetRegister(5, 10, 63, 0);
    std::vector<std::array<uint8_t, 3>> atRetraceStart;  // [k]: after k steps
    // Called as a retrace starts, before that step's change, so the first record is the untouched
    // colour. 64 retraces and the extra record after the fade make 65.
    atRetrace = [&] { atRetraceStart.push_back(Registers()[5]); };
    FadeOut();
    atRetraceStart.push_back(Registers()[5]);
    ASSERT_EQ(atRetraceStart.size(), 65u);
    const struct {
        int steps;
        std::array<uint8_t, 3> colour;
    } expected[] = {{0, {10, 63, 0}}, {1, {9, 62, 0}}, {9, {1, 54, 0}}, {10, {0, 53, 0}},
                    {62, {0, 1, 0}}, {63, {0, 0, 0}}, {64, {0, 0, 0}}};
    for (auto e : expected) EXPECT_EQ(atRetraceStart[e.steps], e.colour) << "after " << e.steps << " steps";


    SetRegister(5, 10, 63, 0);
    SavePalette();
    SetRegister(5, 0, 0, 0);
    atRetraceStart.clear();
    FadeIn();
    atRetraceStart.push_back(Registers()[5]);
    ASSERT_EQ(atRetraceStart.size(), 65u);
    // A component stops at its saved value while the others go on: after 11 steps red still stands
    // at 10 and green has reached 11.
    const struct {
        int steps;
        std::array<uint8_t, 3> colour;
    } rising[] = {{0, {0, 0, 0}}, {1, {1, 1, 0}}, {10, {10, 10, 0}}, {11, {10, 11, 0}}, {63, {10, 63, 0}}};
    for (auto e : rising) EXPECT_EQ(atRetraceStart[e.steps], e.colour) << "after " << e.steps << " steps in";
}

// A fade with the registers it starts from. Both members are plain function pointers, so the
// lambdas in the table cannot capture anything.
struct RetraceCase {
    const char* name;
    void (*prepare)();
    void (*fade)();
};
void PrintTo(const RetraceCase& c, std::ostream* os) { PrintRow(os, c.name); }

class FadeLength : public Fades, public testing::WithParamInterface<RetraceCase> {};

TEST_P(FadeLength, IsExactly64Retraces) {
    GetParam().prepare();
    // Reset after prepare, because a preparation may itself run a fade and its retraces must not
    // count.
    RetracesBegun = 0;
    GetParam().fade();
    EXPECT_EQ(RetracesBegun, 64u);
}

// The VGA's text-mode colours, from numbers of the tests' own rather than the
// machine's start.
void LoadStandardColours() {
    std::string hex = StandardPalette();
    // The text holds six hex digits for a register, two for each component, so green of register 2
    // starts at 6 * 2 + 2 * 1 = 14.
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) ColourRegisters[i][c] = uint8_t(std::stoi(hex.substr(size_t(6 * i + 2 * c), 2), nullptr, 16));
}

// The length must not depend on the colours, so two cases have nothing to change and still have to
// take the full 64 retraces.
const RetraceCase retraceCases[] = {
    {"OutOfTheStandardColours", LoadStandardColours, FadeOut},
    {"OutOfBlack", [] { std::memset(ColourRegisters, 0, sizeof ColourRegisters); }, FadeOut},
    {"InWithNothingToRaise", [] { LoadStandardColours(); SavePalette(); }, FadeIn},
    {"InFromBlack", [] { LoadStandardColours(); SavePalette(); FadeOut(); }, FadeIn},
};
INSTANTIATE_TEST_SUITE_P(Fades, FadeLength, testing::ValuesIn(retraceCases),
                         [](const testing::TestParamInfo<RetraceCase>& info) { return info.param.name; });

}  // namespace
