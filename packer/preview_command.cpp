#include <ansilove.h>

#include <algorithm>

#include "packer/ansi_art.h"
#include "packer/arguments.h"
#include "packer/commands.h"
#include "packer/host_files.h"
#include "packer/host_input.h"
#include "packer/installer_warnings.h"
#include "packer/pack_error.h"
#include "packer/packed_installer.h"
#include "packer/picture.h"
#include "packer/sauce.h"

namespace {

// A 4,000-byte picture file as libansilove renders it: 640x400, IBM VGA font.
std::vector<uint8_t> RenderFile(const std::string& path) {
    ansilove_ctx context;
    ansilove_options options;
    if (ansilove_init(&context, &options) != 0) throw PackError("cannot start the renderer");
    options.columns = 80;
    options.font = ANSILOVE_FONT_CP437;
    options.bits = 8;
    std::vector<uint8_t> png;
    std::string name = path;
    if (ansilove_loadfile(&context, name.data()) == 0 && ansilove_binary(&context, &options) == 0)
        png.assign(context.png.buffer, context.png.buffer + context.png.length);
    const char* message = png.empty() ? ansilove_error(&context) : nullptr;
    std::string reason = message ? message : "unknown failure";
    ansilove_clean(&context);
    if (png.empty()) throw PackError("cannot render the picture: " + reason);
    return png;
}

// libansilove reads its input from a file, so the picture goes through one.
// Blinking cells are drawn as the text mode shows them while lit, on their
// dark background: libansilove would give attributes 80h-8Fh a grey one.
std::vector<uint8_t> RenderPicture(std::vector<uint8_t> picture) {
    for (size_t i = 1; i < picture.size(); i += 2) picture[i] &= 0x7F;
    std::vector<uint8_t> png;
    WithTemporaryFile(picture, [&](const std::string& path) { png = RenderFile(path); });
    return png;
}

}  // namespace

int PreviewCommand(const std::vector<std::string>& args, const InstallerStubs& stubs, std::ostream& out,
                   std::ostream& err) {
    Arguments arguments = ParseArguments(args, {"output", "rows"});
    if (arguments.operands.size() != 1) throw PackError("preview takes one picture or installer file");
    auto output = arguments.options.find("output");
    if (output == arguments.options.end()) throw PackError("option --output is missing");
    const std::string& path = arguments.operands[0];
    int firstRow = NumberOption(arguments, "rows", 1, MaxArtRows);

    // Pictures are read whole, up to their limit; of an installer only its program part.
    HostInput input(path, "input");
    std::vector<uint8_t> tail = input.Read(std::max<int64_t>(0, input.size() - int64_t(SauceSize)), SauceSize);
    bool small = input.size() <= LargestPictureFile;
    std::vector<uint8_t> file = small || IsAnsiArt(path, tail) ? input.ReadAll(LargestPictureFile)
                                                                : input.Read(0, ProgramPartSize(stubs));
    std::vector<uint8_t> picture;
    if (small && (IsAnsiArt(path, file) || StripSauce(file).size() == PictureSize)) {
        picture = InstallerPicture(PictureFromFile(path, file, firstRow, path), err);
    } else {
        auto package = ReadPackedPackage(file, stubs);
        if (!package) throw PackError(path + " is neither a 4000-byte picture nor a packed installer");
        if (firstRow != 1) throw PackError("--rows picks rows of a picture; " + path + " is an installer");
        if (!package->stub) err << "mox-pack: warning: " << UnknownProgram(path, stubs) << "\n";
        picture = package->picture;
    }
    if (output->second == "-") {
        std::vector<uint8_t> png = RenderPicture(picture);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        out.flush();
        return 0;
    }
    CheckOutput(output->second, {{path, "input"}});
    WriteFileReplacing(output->second, RenderPicture(picture), ModeFromUmask(0666));
    return 0;
}
