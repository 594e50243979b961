// Texts read from outside (the package block) may claim more characters than
// their type holds: every copy takes no more than the capacity.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/text.h"
#include "support/print.h"

namespace {

// A five-character text claiming 255, with other bytes right behind it, as
// in a hostile package record.
struct __attribute__((packed)) Claiming {
    ShortText<5> text;
    char behind[300];
};

Claiming Hostile() {
    Claiming c;
    c.text.length = 255;
    std::string("ABCDE").copy(c.text.chars, 5);
    std::fill(std::begin(c.behind), std::end(c.behind), 'x');
    return c;
}

struct ClampCase {
    const char* name;
    std::function<std::string(const ShortText<5>&)> use;
    std::string expected;
};
void PrintTo(const ClampCase& c, std::ostream* os) { PrintRow(os, c.name, Field("expected", c.expected)); }

class Clamping : public testing::TestWithParam<ClampCase> {};

TEST_P(Clamping, TakesNoMoreThanTheCapacity) {
    Claiming hostile = Hostile();
    EXPECT_EQ(GetParam().use(hostile.text), GetParam().expected);
}

std::string Of(const Text& t) { return std::string(t.chars, t.length); }

INSTANTIATE_TEST_SUITE_P(
    Text, Clamping,
    testing::Values(
        ClampCase{"Length", [](const ShortText<5>& t) { return std::to_string(Length(t)); }, "5"},
        ClampCase{"Assign", [](const ShortText<5>& t) {
                      Text copy;
                      Assign(copy, t);
                      return Of(copy);
                  }, "ABCDE"},
        ClampCase{"Append", [](const ShortText<5>& t) {
                      Text copy;
                      Assign(copy, "12");
                      Append(copy, t);
                      return Of(copy);
                  }, "12ABCDE"},
        ClampCase{"LastChar", [](const ShortText<5>& t) { return std::string(1, LastChar(t)); }, "E"},
        ClampCase{"FindInIt", [](const ShortText<5>& t) {
                      Text pattern;
                      Assign(pattern, "xx");
                      return std::to_string(Find(pattern, t));
                  }, "0"},
        ClampCase{"FindIt", [](const ShortText<5>& t) {
                      Text text;
                      Assign(text, "--ABCDExx");
                      return std::to_string(Find(t, text));
                  }, "3"}),
    [](const testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

}  // namespace
