#include "packer/arguments.h"

#include <algorithm>

#include "packer/pack_error.h"

Arguments ParseArguments(const std::vector<std::string>& args, const std::vector<std::string>& known,
                         const std::vector<std::string>& switches) {
    Arguments parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            parsed.operands.insert(parsed.operands.end(), args.begin() + long(i) + 1, args.end());
            break;
        }
        if (arg.rfind("--", 0) != 0) {
            parsed.operands.push_back(arg);
            continue;
        }
        size_t equals = arg.find('=');
        std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        bool isSwitch = std::find(switches.begin(), switches.end(), name) != switches.end();
        if (!isSwitch && std::find(known.begin(), known.end(), name) == known.end())
            throw PackError("unknown option --" + name);
        std::string value;
        if (isSwitch) {
            if (equals != std::string::npos) throw PackError("option --" + name + " takes no value");
        } else if (equals != std::string::npos)
            value = arg.substr(equals + 1);
        else if (i + 1 < args.size())
            value = args[++i];
        else
            throw PackError("option --" + name + " needs a value");
        if (!parsed.options.emplace(name, value).second) throw PackError("option --" + name + " is given twice");
    }
    return parsed;
}

int NumberOption(const Arguments& arguments, const std::string& name, int fallback, int limit) {
    auto found = arguments.options.find(name);
    if (found == arguments.options.end()) return fallback;
    const std::string& text = found->second;
    bool digits = !text.empty() && text.size() <= 9 &&
                  std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    int value = digits ? std::stoi(text) : 0;
    if (value < 1 || value > limit)
        throw PackError("option --" + name + " \"" + text + "\" is not a number from 1 to " + std::to_string(limit));
    return value;
}
