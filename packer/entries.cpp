#include "packer/entries.h"

#include <cctype>
#include <cstring>
#include <map>

#include "packer/cp437_text.h"
#include "packer/dos_names.h"
#include "packer/pack_error.h"
#include "packer/word_encoding.h"
#include "format/package_block.h"

namespace {

constexpr size_t NameCapacity = sizeof(ManifestEntry::name.chars);
// The installer's own temporary files: the archive copy in the folder it
// starts from, and the file a word-encoded entry is decoded into.
constexpr char TempArchiveName[] = "TEMPINST.MOX";
constexpr char DecodeTempName[] = "TEMPUNP.TMP";

std::string Quoted(char c) { return std::string("'") + c + "'"; }

// DOS matches names without regard to the case of a-z.
std::string PathKey(const std::string& path) {
    std::string key = path;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return key;
}

std::string ParentOf(const std::string& path) {
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string CheckEntryName(std::string_view utf8) { return CheckStoredName(Cp437FromUtf8(utf8, "the name")); }

std::string CheckStoredName(std::string name) {
    if (name.empty()) throw PackError("the name is empty");
    for (char& c : name)
        if (c == '/') c = '\\';
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(uint8_t(name[0])))
        throw PackError("the name holds a drive; entries are relative to the destination");
    if (name[0] == '\\') throw PackError("the name starts with a backslash; entries are relative to the destination");
    for (char c : name) {
        if (uint8_t(c) < 0x20) throw PackError("the name holds control code " + std::to_string(uint8_t(c)));
        if (c == '*' || c == '?') throw PackError("the name holds the wildcard " + Quoted(c));
        if (std::strchr("\"[]:|<>+=;,", c))
            throw PackError("the name holds " + Quoted(c) + ", which DOS refuses in names");
    }
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('\\', start);
        if (end == std::string::npos) end = name.size();
        std::string component = name.substr(start, end - start);
        if (component.empty()) throw PackError("the name has an empty component");
        if (component == "." || component == "..") throw PackError("the name has a '" + component + "' component");
        start = end + 1;
    }
    if (name.size() > NameCapacity)
        throw PackError("the name is " + std::to_string(name.size()) + " characters long; at most " +
                        std::to_string(NameCapacity) + " fit");
    return name;
}

EntryArgument ParseEntry(const std::string& argument, int number) {
    EntryArgument entry;
    std::string typed;
    size_t equals = argument.find('=');
    if (equals != std::string::npos) {
        typed = argument.substr(0, equals);
        entry.directory = false;
        entry.source = argument.substr(equals + 1);
    } else if (!argument.empty() && (argument.back() == '/' || argument.back() == '\\')) {
        typed = argument.substr(0, argument.size() - 1);
        entry.directory = true;
    } else {
        throw PackError("entry " + std::to_string(number) + " \"" + argument +
                        "\" is neither NAME=SOURCE (a file) nor NAME/ (a directory)");
    }
    std::string label = "entry " + std::to_string(number) + " \"" + typed + "\": ";
    try {
        entry.name = CheckEntryName(typed);
    } catch (const PackError& error) {
        throw PackError(label + error.what());
    }
    if (!entry.directory && entry.source.empty()) throw PackError(label + "no source file after '='");
    return entry;
}

void CheckEntryOrder(const std::vector<EntryArgument>& entries) {
    struct Made {
        size_t entry;  // index into entries
        bool directory;
    };
    std::map<std::string, Made> made;  // path key -> the entry that makes it
    auto label = [&](size_t i) {
        std::string text = "entry " + std::to_string(i + 1) + " \"" + ShownText(entries[i].name) + "\"";
        if (!entries[i].directory && IsWordEncodedName(entries[i].name))
            text += " (installed as " + ShownText(DecodedName(entries[i].name)) + ")";
        return text;
    };
    std::vector<std::string> paths(entries.size());
    std::string current;
    for (size_t i = 0; i < entries.size(); ++i) {
        const EntryArgument& entry = entries[i];
        std::string path = entry.directory || current.empty() ? entry.name : current + "\\" + entry.name;
        paths[i] = path;
        std::string parent = ParentOf(path);
        if (!parent.empty()) {
            auto found = made.find(PathKey(parent));
            if (found == made.end() || !found->second.directory)
                throw PackError(label(i) + ": " + (entry.directory ? "a directory below " : "a file in ") +
                                ShownText(parent) + ", which no earlier entry makes");
        }
        if (PathKey(path) == TempArchiveName)
            throw PackError(label(i) + ": the installer's temporary archive " + std::string(TempArchiveName) +
                            " lies in the folder it starts from, which may be the destination; the entry would "
                            "cut it short");
        std::vector<std::string> names{path};
        if (!entry.directory && IsWordEncodedName(path)) names.push_back(DecodedName(path));
        for (const std::string& each : names) {
            auto [found, added] = made.emplace(PathKey(each), Made{i, entry.directory});
            if (added) continue;
            const Made& earlier = found->second;
            if (earlier.directory != entry.directory)
                throw PackError(label(i) + ": an earlier entry makes " + ShownText(each) + " a " +
                                (earlier.directory ? "directory" : "file") + " (" + label(earlier.entry) + ")");
            throw PackError(label(i) + " and " + label(earlier.entry) + " are the same name " + ShownText(each) +
                            " in one folder; " +
                            (entry.directory ? "give each directory once" : "the installer would keep only one"));
        }
        if (entry.directory) current = path;
    }
    // Decoding a word-encoded entry writes its folder's TEMPUNP.TMP, so no
    // earlier entry may be installed there under that name.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].directory || !IsWordEncodedName(entries[i].name)) continue;
        std::string folder = ParentOf(paths[i]);
        auto found = made.find(PathKey(folder.empty() ? DecodeTempName : folder + "\\" + DecodeTempName));
        if (found != made.end() && found->second.entry < i)
            throw PackError(label(found->second.entry) + ": " + label(i) + " is decoded through a temporary file " +
                            DecodeTempName + " in the same folder, which would overwrite it");
    }
}

std::vector<std::string> RefusalsOf(std::vector<EntryArgument>& entries, bool dosNames) {
    std::vector<std::string> refusals;
    for (size_t i = 0; i < entries.size(); ++i) {
        try {
            entries[i].name = CheckStoredName(entries[i].name);
        } catch (const PackError& error) {
            refusals.push_back("entry " + std::to_string(i + 1) + " \"" + ShownText(entries[i].name) +
                               "\": " + error.what());
        }
    }
    try {
        CheckEntryOrder(entries);
    } catch (const PackError& error) {
        refusals.push_back(error.what());
    }
    if (dosNames)
        for (const std::string& refusal : DosNameRefusals(entries)) refusals.push_back(refusal);
    return refusals;
}

size_t InformationProgramEntry(const std::vector<EntryArgument>& entries) {
    std::string current;
    for (size_t i = 0; i < entries.size(); ++i) {
        const EntryArgument& entry = entries[i];
        if (entry.directory)
            current = entry.name;
        else if (PathKey(current.empty() ? entry.name : current + "\\" + entry.name) == "DOCS\\MOX-INFO.EXE")
            return i;
    }
    return entries.size();
}
