#include "packer/commands.h"

#include "packer/pack_error.h"

namespace {

constexpr char Usage[] =
    "usage: mox-pack build --output FILE --name NAME --date DD-MM-YY --time HH:MM [--screen PICTURE]\n"
    "                      [--target linux|dos] ENTRY...\n"
    "       mox-pack list FILE\n"
    "       mox-pack preview (PICTURE|INSTALLER) --output PNG\n"
    "\n"
    "build    packs eight entries, in manifest order, into an installer:\n"
    "           NAME=SOURCE  a file entry, the bytes of the host file SOURCE\n"
    "           NAME/        a directory entry; the file entries after it go into it\n"
    "         a file entry whose NAME ends in \"_\" is stored word-encoded and installed\n"
    "         with \"C\" in place of the \"_\"; --screen gives a 4,000-byte picture;\n"
    "         --target dos makes a real DOS program (default: linux, the installer\n"
    "         on its virtual DOS machine)\n"
    "list     shows an installer's release record and entries and checks its length\n"
    "preview  renders a picture, or an installer's picture, as a PNG\n";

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
    std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (args[0] == "build") return BuildCommand(rest, stubs, err);
        if (args[0] == "list") return ListCommand(rest, out);
        if (args[0] == "preview") return PreviewCommand(rest, err);
        throw PackError("unknown command \"" + args[0] + "\" (try mox-pack --help)");
    } catch (const PackError& error) {
        err << "mox-pack: " << error.what() << "\n";
        return ExitBadInput;
    }
}
