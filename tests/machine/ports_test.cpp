#include <gtest/gtest.h>

#include "platform/pc/frontend.h"
#include "platform/pc/ports.h"

namespace {

void SetRegister(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    PortWrite(PortColourWriteIndex, index);
    PortWrite(PortColourData, red);
    PortWrite(PortColourData, green);
    PortWrite(PortColourData, blue);
}

std::array<int, 3> ReadRegister(uint8_t index) {
    PortWrite(PortColourReadIndex, index);
    int red = PortRead(PortColourData), green = PortRead(PortColourData);
    return {red, green, PortRead(PortColourData)};
}

class ColourRegisterPorts : public testing::Test {
protected:
    void SetUp() override { PortsStart(); }
};

struct DefaultColour {
    int reg;
    std::array<int, 3> rgb;
};

TEST_F(ColourRegisterPorts, TextModeDefaults) {
    // The registers behind the sixteen attribute colours.
    const DefaultColour defaults[] = {
        {0, {0x00, 0x00, 0x00}},  {1, {0x00, 0x00, 0x2A}},  {2, {0x00, 0x2A, 0x00}},  {3, {0x00, 0x2A, 0x2A}},
        {4, {0x2A, 0x00, 0x00}},  {5, {0x2A, 0x00, 0x2A}},  {20, {0x2A, 0x15, 0x00}}, {7, {0x2A, 0x2A, 0x2A}},
        {56, {0x15, 0x15, 0x15}}, {57, {0x15, 0x15, 0x3F}}, {58, {0x15, 0x3F, 0x15}}, {59, {0x15, 0x3F, 0x3F}},
        {60, {0x3F, 0x15, 0x15}}, {61, {0x3F, 0x15, 0x3F}}, {62, {0x3F, 0x3F, 0x15}}, {63, {0x3F, 0x3F, 0x3F}},
    };
    for (const DefaultColour& colour : defaults) EXPECT_EQ(ReadRegister(uint8_t(colour.reg)), colour.rgb) << colour.reg;
    EXPECT_EQ(ReadRegister(6), (std::array<int, 3>{0x2A, 0x2A, 0x00}));
}

TEST_F(ColourRegisterPorts, WriteAdvancesAndWrapsAt256) {
    PortWrite(PortColourWriteIndex, 255);
    for (uint8_t value : {1, 2, 3, 4, 5, 6, 7}) PortWrite(PortColourData, value);
    EXPECT_EQ(PortRead(PortColourWriteIndex), 1) << "the index after two registers";
    EXPECT_EQ(ReadRegister(255), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(ReadRegister(0), (std::array<int, 3>{4, 5, 6}));
    EXPECT_EQ(ReadRegister(1), (std::array<int, 3>{7, 0, 0x2A})) << "only red of register 1 written";
}

TEST_F(ColourRegisterPorts, ReadAdvancesAndWrapsAt256) {
    SetRegister(255, 10, 11, 12);
    SetRegister(0, 13, 14, 15);
    PortWrite(PortColourReadIndex, 255);
    int values[6];
    for (int& value : values) value = PortRead(PortColourData);
    EXPECT_EQ(std::vector<int>(values, values + 6), (std::vector<int>{10, 11, 12, 13, 14, 15}));
}

TEST_F(ColourRegisterPorts, ValuesKeepSixBits) {
    SetRegister(9, 0xFF, 0x40, 0x7F);
    EXPECT_EQ(ReadRegister(9), (std::array<int, 3>{63, 0, 63}));
}

TEST_F(ColourRegisterPorts, IndexWriteRestartsAtRed) {
    PortWrite(PortColourWriteIndex, 30);
    PortWrite(PortColourData, 9);
    PortWrite(PortColourWriteIndex, 31);
    PortWrite(PortColourData, 1);
    PortWrite(PortColourData, 2);
    PortWrite(PortColourData, 3);
    EXPECT_EQ(ReadRegister(31), (std::array<int, 3>{1, 2, 3}));
    PortWrite(PortColourReadIndex, 31);
    PortRead(PortColourData);
    PortWrite(PortColourReadIndex, 31);
    EXPECT_EQ(PortRead(PortColourData), 1);
}

TEST_F(ColourRegisterPorts, ReadIndexPortTellsTheState) {
    PortWrite(PortColourReadIndex, 4);
    EXPECT_EQ(PortRead(PortColourReadIndex), 3);
    PortWrite(PortColourWriteIndex, 4);
    EXPECT_EQ(PortRead(PortColourReadIndex), 0);
    EXPECT_EQ(PortRead(PortColourWriteIndex), 4);
}

TEST(Ports, OthersReadFFAndIgnoreWrites) {
    PortsStart();
    for (uint16_t port : {0x3C6, 0x3CA, 0x3D4, 0x60}) {
        PortWrite(port, 0);
        EXPECT_EQ(PortRead(port), 0xFF) << std::hex << port;
    }
    EXPECT_EQ(ColourRegisters[0][0], 0);
    EXPECT_EQ(ColourRegisters[63][2], 63);
}

// The fades' wait: until a retrace in progress has ended, then until one begins.
void WaitRetrace() {
    while (PortRead(PortInputStatus) & StatusRetrace) {
    }
    while (!(PortRead(PortInputStatus) & StatusRetrace)) {
    }
}

TEST(VirtualRetrace, EachWaitBeginsExactlyOne) {
    for (int waits : {1, 2, 64, 128}) {
        uint32_t before = RetracesBegun;
        for (int i = 0; i < waits; ++i) WaitRetrace();
        EXPECT_EQ(RetracesBegun - before, uint32_t(waits)) << waits << " waits";
    }
}

TEST(VirtualRetrace, ReadsAlternateOutsideAndANewRetrace) {
    WaitRetrace();
    uint32_t before = RetracesBegun;
    EXPECT_EQ(PortRead(PortInputStatus) & StatusRetrace, 0);
    EXPECT_EQ(RetracesBegun, before);
    EXPECT_EQ(PortRead(PortInputStatus) & StatusRetrace, StatusRetrace);
    EXPECT_EQ(RetracesBegun, before + 1);
}

}  // namespace
