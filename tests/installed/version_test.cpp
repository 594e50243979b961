// mox-pack's version and help options, in the tool itself.
#include <gtest/gtest.h>

#include <sstream>

#include "packer/commands.h"
#include "support/print.h"

namespace {

struct OptionCase {
    std::string name;
    std::vector<std::string> args;
    std::string sameAs;  // the option whose output this one prints
};
void PrintTo(const OptionCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("args", c.args), Field("same as", c.sameAs));
}

class ShortAndLongOptions : public ::testing::TestWithParam<OptionCase> {};

// Runs the packer in this process with its streams caught, and expects nothing on the error
// stream. args needs at least one element, as the first labels a failure; code is filled in only
// when given.
std::string Output(const std::vector<std::string>& args, int* code = nullptr) {
    std::ostringstream out, err;
    int exit = PackerMain(args, {}, out, err);
    if (code) *code = exit;
    EXPECT_EQ(err.str(), "") << args[0];
    return out.str();
}

TEST_P(ShortAndLongOptions, PrintTheSameToStandardOutput) {
    // -1 is not a success code, so the check below holds only if Output stored the packer's.
    int code = -1;
    std::string out = Output(GetParam().args, &code);
    EXPECT_EQ(code, 0);
    // Only likeness is checked here; the Version tests below pin the wording.
    EXPECT_EQ(out, Output({GetParam().sameAs}));
}

INSTANTIATE_TEST_SUITE_P(Options, ShortAndLongOptions,
                         ::testing::Values(OptionCase{"ShortHelp", {"-h"}, "--help"},
                                           OptionCase{"HelpCommand", {"help"}, "--help"},
                                           OptionCase{"ShortVersion", {"-V"}, "--version"}),
                         [](const auto& info) { return info.param.name; });

TEST(Version, IsOneLineWithTheProjectVersion) {
    EXPECT_EQ(Output({"--version"}), "mox-pack " MOX_VERSION "\n");
}

TEST(Version, AppearsInTheHelp) {
    std::string help = Output({"--help"});
    // The leading newline asks for the version at the start of a line, after at least one other
    // line.
    EXPECT_NE(help.find("\nmox-pack " MOX_VERSION ";"), std::string::npos) << help;
    EXPECT_NE(help.find("-V, --version"), std::string::npos) << help;
    EXPECT_NE(help.find("-h, --help"), std::string::npos) << help;
}

}  // namespace
