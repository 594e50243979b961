#include "packer/commands.h"

#include <algorithm>

#include "mox_version.h"
#include "packer/pack_error.h"

namespace {

struct CommandHelp {
    const char* name;
    const char* usage;  // its lines of the usage, then what it does
};

const CommandHelp Commands[] = {
    {"build",
     "usage: mox-pack build --output FILE --name NAME --date DD-MM-YY --time HH:MM\n"
     "                      [--screen PICTURE [--rows N]] [--target TARGET] ENTRY...\n"
     "\n"
     "build    packs eight entries, in manifest order, into an installer:\n"
     "           NAME=SOURCE  a file entry, the bytes of the host file SOURCE\n"
     "           NAME/        a directory entry; the file entries after it go into it\n"
     "         a file entry whose NAME ends in \"_\" is stored word-encoded and installed\n"
     "         with \"C\" in place of the \"_\"; the output's mode follows the umask\n"
     "         --screen  the picture: a 4,000-byte BIN, or ANSI art (.ANS, or SAUCE says\n"
     "                   ANSi) of at most 16 MiB; the installer's lamps, labels, log\n"
     "                   markers, field and free regions are stamped onto it\n"
     "         --rows N  the first row of taller ANSI art to show (default 1)\n"
     "         --target  linux-x86-64 (or linux) and linux-arm64 make the installer on its\n"
     "                   virtual DOS machine for x86-64 or arm64 Linux (the default:\n"
     "                   this machine's); dos a real DOS program, whose names must be\n"
     "                   8.3 names and no devices and whose MOX-INFO.EXE a DOS program\n"},
    {"list",
     "usage: mox-pack list FILE\n"
     "\n"
     "list     shows an installer's release record, which stub its program is, and its\n"
     "         entries, checks its length and warns of what build would not write:\n"
     "         a program none of the stubs, names build would refuse for its target\n"},
    {"extract",
     "usage: mox-pack extract [--any-program] FILE DIR\n"
     "\n"
     "extract  unpacks an installer's entries into the new or empty folder DIR as the\n"
     "         installer lays them out, without running it; it refuses an installer\n"
     "         whose program is none of the stubs, unless --any-program is given\n"},
    {"preview",
     "usage: mox-pack preview (PICTURE|INSTALLER) [--rows N] --output PNG\n"
     "\n"
     "preview  renders a picture as the installer shows it, or an installer's picture,\n"
     "         as a PNG; --output - writes it to standard output\n"},
};

std::string Usage() {
    std::string usage = "usage: ";
    for (const CommandHelp& command : Commands) {
        std::string lines = command.usage;
        lines = lines.substr(7, lines.find("\n\n") - 7 + 1);  // without "usage: "
        usage += (usage.size() > 7 ? "       " : "") + lines;
    }
    usage += "       mox-pack (--help|--version|help COMMAND)\n\n";
    for (const CommandHelp& command : Commands) {
        std::string text = command.usage;
        usage += text.substr(text.find("\n\n") + 2);
    }
    return usage +
           "\n"
           "COMMAND --help shows that command's usage\n"
           "-h, --help     shows this text\n"
           "-V, --version  shows the version\n"
           "\n"
           "mox-pack " MOX_VERSION "; the manual: man mox-pack\n";
}

const CommandHelp* FindCommand(const std::string& name) {
    for (const CommandHelp& command : Commands)
        if (name == command.name) return &command;
    return nullptr;
}

// --help or -h among a command's arguments, before any "--".
bool AsksForHelp(const std::vector<std::string>& args) {
    auto end = std::find(args.begin(), args.end(), "--");
    return std::find(args.begin(), end, "--help") != end || std::find(args.begin(), end, "-h") != end;
}

}  // namespace

int PackerMain(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& out,
               std::ostream& err) {
    if (args.empty()) {
        err << Usage();
        return ExitBadInput;
    }
    if (args[0] == "--help" || args[0] == "-h" || (args[0] == "help" && args.size() == 1)) {
        out << Usage();
        return 0;
    }
    if (args[0] == "--version" || args[0] == "-V") {
        out << "mox-pack " MOX_VERSION "\n";
        return 0;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        const CommandHelp* command = FindCommand(args[0] == "help" ? args[1] : args[0]);
        if (args[0] == "help" || (command && AsksForHelp(rest))) {
            if (!command || (args[0] == "help" && args.size() > 2)) throw PackError("help takes one command: build, list, extract or preview");
            out << command->usage;
            return 0;
        }
        if (args[0] == "build") return BuildCommand(rest, stubs, err);
        if (args[0] == "list") return ListCommand(rest, stubs, out, err);
        if (args[0] == "extract") return ExtractCommand(rest, stubs, out, err);
        if (args[0] == "preview") return PreviewCommand(rest, stubs, out, err);
        throw PackError("unknown command \"" + args[0] + "\" (try mox-pack --help)");
    } catch (const PackError& error) {
        err << "mox-pack: " << error.what() << "\n";
        return ExitBadInput;
    }
}
