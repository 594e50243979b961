// Command-line options of the form "--name VALUE" or "--name=VALUE", mixed
// with operands; "--" makes every later argument an operand.
#pragma once
#include <map>
#include <string>
#include <vector>

struct Arguments {
    std::map<std::string, std::string> options;  // without the leading "--"
    std::vector<std::string> operands;
};

// Throws PackError for an option not in `known` or `switches`, one given
// twice or one of `known` without a value. A switch ("--name" alone) gets
// the value "".
Arguments ParseArguments(const std::vector<std::string>& args, const std::vector<std::string>& known,
                         const std::vector<std::string>& switches = {});

// The value of a numeric option, 1 to limit, or fallback when it is not
// given. Throws PackError for anything else.
int NumberOption(const Arguments& arguments, const std::string& name, int fallback, int limit);
