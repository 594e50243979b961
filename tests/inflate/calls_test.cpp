// The call targets that the build makes absolute before compressing the
// program and the inflater makes relative again: two calls of one function
// become the same bytes, and any bytes at all come back as they were.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/linux/inflate/calls.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Convert = void (*)(uint8_t*, unsigned long, bool);

struct Processor {
    const char* name;
    Convert convert;
    Bytes twoCalls;  // two calls of one function, at different places
    size_t second;   // where the second call starts
    size_t length;   // of one call
};

const Processor processors[] = {
    // call +10 at 0, and at 5 call +5: both reach 15.
    {"X86_64", ConvertCallsX86_64, {0xE8, 10, 0, 0, 0, 0xE8, 5, 0, 0, 0}, 5, 5},
    // bl +3 words at word 0, and bl +2 at word 1: both reach word 3.
    {"Aarch64", ConvertCallsAarch64, {3, 0, 0, 0x94, 2, 0, 0, 0x94}, 4, 4},
};

class Calls : public testing::TestWithParam<Processor> {};

TEST_P(Calls, OfOneFunctionBecomeTheSameBytes) {
    Bytes code = GetParam().twoCalls;
    GetParam().convert(code.data(), code.size(), true);
    EXPECT_EQ(Bytes(code.begin(), code.begin() + GetParam().length),
              Bytes(code.begin() + GetParam().second, code.begin() + GetParam().second + GetParam().length));
    GetParam().convert(code.data(), code.size(), false);
    EXPECT_EQ(code, GetParam().twoCalls);
}

// Random bytes, and bytes dense with call opcodes, cut at every length near
// a call's: the scan both ways finds the same places.
TEST_P(Calls, ComeBackAsTheyWereWhateverTheBytes) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        Bytes original(size_t(random() % 64));
        for (uint8_t& byte : original) {
            unsigned pick = random() % 4;
            byte = pick == 0 ? 0xE8 : pick == 1 ? 0x94 : uint8_t(random());
        }
        Bytes code = original;
        GetParam().convert(code.data(), code.size(), true);
        GetParam().convert(code.data(), code.size(), false);
        ASSERT_EQ(code, original) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Processors, Calls, testing::ValuesIn(processors),
                         [](const testing::TestParamInfo<Processor>& info) { return std::string(info.param.name); });

}  // namespace
