#include "packer/dos_names.h"

#include <map>

#include "packer/cp437_text.h"

namespace {

constexpr size_t BaseLength = 8, ExtensionLength = 3;

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

bool IsDevice(const std::string& component) {
    std::string base = Upper(component.substr(0, component.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CLOCK$") return true;
    return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

// The component as DOS makes it: upper case, spaces dropped, the base cut to
// 8 characters and the extension to 3; empty when DOS refuses it.
std::string DosMade(const std::string& component) {
    std::string made;
    for (char c : Upper(component))
        if (c != ' ') made += c;
    size_t dot = made.find('.');
    if (dot == 0 || (dot != std::string::npos && made.find('.', dot + 1) != std::string::npos)) return {};
    std::string base = made.substr(0, dot).substr(0, BaseLength);
    std::string extension = dot == std::string::npos ? "" : made.substr(dot + 1).substr(0, ExtensionLength);
    return extension.empty() ? base : base + "." + extension;
}

// Why DOS would not make the component as written; empty when it would.
std::string ComponentProblem(const std::string& component) {
    std::string shown = ShownText(component);
    if (IsDevice(component)) return shown + " is a DOS device; DOS would open the device, not make a file";
    std::string made = DosMade(component);
    if (made.empty())
        return shown + " has " + (component[0] == '.' ? "nothing before its dot" : "more than one dot") +
               "; DOS refuses it";
    if (component.find(' ') != std::string::npos)
        return shown + " holds a space, which DOS drops or refuses; DOS would make it " + ShownText(made);
    if (made != Upper(component))
        return shown + " is no 8.3 name (at most 8 characters, one dot and at most 3 after it); DOS would make it " +
               ShownText(made);
    return {};
}

std::string DosPath(const std::string& path) {
    std::string made;
    for (size_t start = 0; start <= path.size();) {
        size_t end = std::min(path.find('\\', start), path.size());
        made += (made.empty() ? "" : "\\") + DosMade(path.substr(start, end - start));
        start = end + 1;
    }
    return made;
}

std::string Label(const std::vector<EntryArgument>& entries, size_t i) {
    return "entry " + std::to_string(i + 1) + " \"" + ShownText(entries[i].name) + "\"";
}

// The paths of the entries as DOS makes them, empty for an entry DOS refuses
// or makes a device of.
std::vector<std::string> DosPaths(const std::vector<EntryArgument>& entries) {
    std::vector<std::string> paths;
    std::string current;
    for (const EntryArgument& entry : entries) {
        std::string path = entry.directory || current.empty() ? entry.name : current + "\\" + entry.name;
        if (entry.directory) current = path;
        bool makes = true;
        for (size_t start = 0; start <= path.size();) {
            size_t end = std::min(path.find('\\', start), path.size());
            std::string component = path.substr(start, end - start);
            makes = makes && !IsDevice(component) && !DosMade(component).empty();
            start = end + 1;
        }
        paths.push_back(makes ? DosPath(path) : std::string());
    }
    return paths;
}

}  // namespace

std::vector<std::string> DosNameRefusals(const std::vector<EntryArgument>& entries) {
    std::vector<std::string> refusals;
    // Two names that DOS makes one lose an entry; names that differ only in
    // case are refused for every target already.
    std::vector<std::string> paths = DosPaths(entries);
    std::map<std::string, size_t> made;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (paths[i].empty()) continue;
        auto [found, added] = made.emplace(paths[i], i);
        if (!added && Upper(entries[found->second].name) != Upper(entries[i].name))
            refusals.push_back(Label(entries, i) + " and " + Label(entries, found->second) + " both become " +
                               ShownText(paths[i]) + " under DOS; the installer would keep only one");
    }
    // A word-encoded entry's installed name differs only in its last character, which DOS keeps.
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i].name;
        std::string problem;
        for (size_t start = 0; start <= name.size() && problem.empty();) {
            size_t end = std::min(name.find('\\', start), name.size());
            problem = ComponentProblem(name.substr(start, end - start));
            start = end + 1;
        }
        if (!problem.empty()) refusals.push_back(Label(entries, i) + ": " + problem);
    }
    return refusals;
}

std::string NoDosProgram(const std::vector<uint8_t>& first) {
    if (first.size() >= 2 && first[0] == '#' && first[1] == '!') return "a script (it begins with \"#!\")";
    if (first.size() >= 4 && first[0] == 0x7F && first[1] == 'E' && first[2] == 'L' && first[3] == 'F')
        return "an ELF program";
    return {};
}
