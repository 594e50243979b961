// The manual page mox-pack(1): it renders without warnings, has the sections
// a reader looks for, and documents exactly the subcommands and options that
// --help shows, each under its own subcommand.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "installed/installed_tool.h"
#include "support/print.h"

namespace {

using Options = std::set<std::string>;

// Options as words of text: "-h", "--output"; not the dashes inside words
// such as DD-MM-YY or mox-pack.
Options OptionsIn(const std::string& text) {
    Options options;
    std::regex option(R"((?:^|[\s\[(|,])(--?[A-Za-z][A-Za-z0-9-]*))");
    for (std::sregex_iterator at(text.begin(), text.end(), option), end; at != end; ++at) options.insert((*at)[1]);
    return options;
}

struct HelpText {
    std::map<std::string, Options> commands;  // subcommand -> the options of its usage line
    Options general;                          // the options of a usage line without subcommand
    Options all;                              // every option the text names
};

HelpText ReadHelp(const std::string& help) {
    HelpText read;
    read.all = OptionsIn(help);
    std::istringstream lines(help);
    std::regex usage(R"((?:usage:|\s+) mox-pack (\S+)(.*))");
    std::smatch match;
    // The usage block ends at the first empty line; a line of it that names no
    // command goes on the usage of the command before it.
    std::string command;
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        if (!std::regex_match(line, match, usage)) {
            if (!command.empty())
                for (const std::string& option : OptionsIn(line)) read.commands[command].insert(option);
            continue;
        }
        std::string first = match[1], rest = match[2];
        command.clear();
        if (first[0] == '-' || first[0] == '(') {
            for (const std::string& option : OptionsIn(" " + first + rest)) read.general.insert(option);
        } else {
            read.commands[first] = OptionsIn(rest);
            command = first;
        }
    }
    return read;
}

// A roff line as plain text: no request name, quotes or font changes, and the
// escaped minus as "-".
std::string PlainRoff(const std::string& line) {
    std::string text = std::regex_replace(line, std::regex(R"(^\.[A-Z]+\s*)"), "");
    text = std::regex_replace(text, std::regex(R"(\\f[BIRP]|\\&|")"), "");
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

struct ManualText {
    std::vector<std::string> sections;        // .SH headings, in order
    std::map<std::string, Options> commands;  // .SS under COMMANDS -> the options of its .TP items
    Options general;                          // the options of the .TP items under OPTIONS
    Options all;                              // the options of every .TP item
};

ManualText ReadManual(const std::string& roff) {
    ManualText read;
    std::istringstream lines(roff);
    std::string section, command;
    bool tagNext = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".SH ", 0) == 0) {
            section = PlainRoff(line);
            read.sections.push_back(section);
            command.clear();
        } else if (line.rfind(".SS ", 0) == 0 && section == "COMMANDS") {
            command = PlainRoff(line);
            read.commands[command];
        } else if (line == ".TP") {
            tagNext = true;
        } else if (tagNext) {
            tagNext = false;
            Options tagged = OptionsIn(" " + PlainRoff(line));
            read.all.insert(tagged.begin(), tagged.end());
            if (section == "OPTIONS") read.general.insert(tagged.begin(), tagged.end());
            if (!command.empty()) read.commands[command].insert(tagged.begin(), tagged.end());
        }
    }
    return read;
}

std::string Help() {
    CommandRun run = RunIn("/", {MOX_PACK, "--help"});
    EXPECT_EQ(run.code, 0);
    return run.out;
}

TEST(Manual, EveryCommandAndOptionOfTheHelpIsDocumentedWhereItBelongs) {
    HelpText help = ReadHelp(Help());
    ManualText manual = ReadManual(ReadFile(MOX_MANUAL));
    // The help's own shape, so that a change to it cannot empty this test.
    ASSERT_TRUE(help.commands.count("build")) << Help();
    ASSERT_TRUE(help.commands["build"].count("--output"));
    ASSERT_TRUE(help.general.count("--version"));

    std::set<std::string> helpCommands, manualCommands;
    for (auto& [name, options] : help.commands) helpCommands.insert(name);
    for (auto& [name, options] : manual.commands) manualCommands.insert(name);
    EXPECT_EQ(manualCommands, helpCommands) << "each subcommand of --help is one .SS paragraph under COMMANDS";
    for (auto& [name, options] : help.commands)
        EXPECT_EQ(manual.commands[name], options) << "the options of " << name;
    for (const std::string& option : help.general) EXPECT_TRUE(manual.general.count(option)) << option;
    for (const std::string& option : help.all) EXPECT_TRUE(manual.all.count(option)) << option;
    for (const std::string& option : manual.all) EXPECT_TRUE(help.all.count(option)) << option << " is not in --help";
}

TEST(Manual, ReadersFindTheSectionsTheyLookFor) {
    std::vector<std::string> sections = ReadManual(ReadFile(MOX_MANUAL)).sections;
    std::vector<std::string> expected = {"NAME",          "SYNOPSIS",    "DESCRIPTION", "COMMANDS", "OPTIONS",
                                         "PACKAGE RULES", "EXIT STATUS", "ENVIRONMENT", "FILES",    "EXAMPLES",
                                         "SEE ALSO"};
    EXPECT_EQ(sections, expected);
}

TEST(Manual, CarriesTheVersionAndTheHelpPointsToIt) {
    std::string roff = ReadFile(MOX_MANUAL);
    std::smatch title;
    ASSERT_TRUE(std::regex_search(roff, title, std::regex(R"re(\n\.TH MOX\\-PACK 1 \S+ "mox ([^"]+)")re")));
    EXPECT_EQ(title[1], MOX_VERSION);
    std::string help = Help();
    EXPECT_NE(help.find("mox-pack " MOX_VERSION ";"), std::string::npos) << help;
    EXPECT_NE(help.find("man mox-pack"), std::string::npos) << help;
}

// The installers' settings, from the README's table of the virtual machine.
std::set<std::string> ReadmeSettings() {
    std::set<std::string> names;
    std::string readme = ReadFile(MOX_SOURCE_DIR "/README.md");
    std::regex row(R"(\n\| `(MOX_[A-Z_]+)` \|)");
    for (std::sregex_iterator at(readme.begin(), readme.end(), row), end; at != end; ++at) names.insert((*at)[1]);
    return names;
}

TEST(Manual, EnvironmentHasEverySettingOfTheInstallers) {
    std::string roff = ReadFile(MOX_MANUAL);
    size_t start = roff.find("\n.SH ENVIRONMENT"), end = roff.find("\n.SH ", start + 1);
    ASSERT_NE(start, std::string::npos);
    std::string environment = roff.substr(start, end - start);
    std::set<std::string> settings = ReadmeSettings();
    EXPECT_GE(settings.size(), 4u) << "the README's table of settings was not found";
    for (const std::string& name : settings)
        EXPECT_NE(environment.find("\n.TP\n.B " + name + "\n"), std::string::npos) << name;
}

struct RenderCase {
    std::string name;
    std::vector<std::string> command;  // the page's path follows
};
void PrintTo(const RenderCase& c, std::ostream* os) { PrintRow(os, c.name, Field("command", c.command)); }

class ManualRendering : public ::testing::TestWithParam<RenderCase> {};

CommandRun Render(const RenderCase& how, const fs::path& page) {
    std::vector<std::string> command = {"LC_ALL=C.UTF-8", "MANWIDTH=80", "MANPAGER=cat"};
    command.insert(command.end(), how.command.begin(), how.command.end());
    command.push_back(page.string());
    return RunIn("/", command);
}

TEST_P(ManualRendering, WithoutWarnings) {
    CommandRun run = Render(GetParam(), MOX_MANUAL);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
}

// The same renderer does warn about a page with faults, so the check above can fail.
TEST_P(ManualRendering, WarnsOfAFaultyPage) {
    fs::path dir = MakeTempDir("manual");
    WriteFile(dir / "faulty.1", ReadFile(MOX_MANUAL) + ".XY undefined\n\\fQ\n");
    CommandRun run = Render(GetParam(), dir / "faulty.1");
    EXPECT_NE(run.err, "");
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ManualRendering,
                         ::testing::Values(RenderCase{"Groff", {"groff", "-man", "-ww", "-z"}},
                                           RenderCase{"Man", {"man", "--warnings", "-l"}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
