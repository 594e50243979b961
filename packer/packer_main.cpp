#include "packer/commands.h"

#include "mox_version.h"
#include "packer/pack_error.h"

namespace {

constexpr char Usage[] =
    "usage: mox-pack build --output FILE --name NAME --date DD-MM-YY --time HH:MM\n"
    "                      [--screen PICTURE [--rows N]] [--target TARGET] ENTRY...\n"
    "       mox-pack list FILE\n"
    "       mox-pack extract FILE DIR\n"
    "       mox-pack preview (PICTURE|INSTALLER) [--rows N] --output PNG\n"
    "       mox-pack (--help|--version)\n"
    "\n"
    "build    packs eight entries, in manifest order, into an installer:\n"
    "           NAME=SOURCE  a file entry, the bytes of the host file SOURCE\n"
    "           NAME/        a directory entry; the file entries after it go into it\n"
    "         a file entry whose NAME ends in \"_\" is stored word-encoded and installed\n"
    "         with \"C\" in place of the \"_\"; the output's mode follows the umask\n"
    "         --screen  the picture: a 4,000-byte BIN, or ANSI art (.ANS, or SAUCE says\n"
    "                   ANSi); the installer's lamps, labels, log markers, field and\n"
    "                   free regions are stamped onto it\n"
    "         --rows N  the first row of taller ANSI art to show (default 1)\n"
    "         --target  the installer's program: linux-x86-64 (or linux) or linux-arm64\n"
    "                   the installer on its virtual DOS machine for x86-64 or arm64\n"
    "                   Linux (the default: this machine's), dos a real DOS program\n"
    "list     shows an installer's release record and entries, checks its length and\n"
    "         warns of entry names that build would refuse\n"
    "extract  unpacks an installer's entries into the new or empty folder DIR as the\n"
    "         installer lays them out, without running it\n"
    "preview  renders a picture as the installer shows it, or an installer's picture,\n"
    "         as a PNG\n"
    "\n"
    "-h, --help     shows this text\n"
    "-V, --version  shows the version\n"
    "\n"
    "mox-pack " MOX_VERSION "; the manual: man mox-pack\n";

}  // namespace

int PackerMain(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& out,
               std::ostream& err) {
    if (args.empty()) {
        err << Usage;
        return ExitBadInput;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << Usage;
        return 0;
    }
    if (args[0] == "--version" || args[0] == "-V") {
        out << "mox-pack " MOX_VERSION "\n";
        return 0;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (args[0] == "build") return BuildCommand(rest, stubs, err);
        if (args[0] == "list") return ListCommand(rest, out, err);
        if (args[0] == "extract") return ExtractCommand(rest, out);
        if (args[0] == "preview") return PreviewCommand(rest, err);
        throw PackError("unknown command \"" + args[0] + "\" (try mox-pack --help)");
    } catch (const PackError& error) {
        err << "mox-pack: " << error.what() << "\n";
        return ExitBadInput;
    }
}
