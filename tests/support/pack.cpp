#include "support/pack.h"

#include <stdexcept>

#include "support/child.h"
#include "support/files.h"
#include "support/target.h"

void Pack(const fs::path& output, const std::vector<std::string>& entries, const std::string& name,
          const std::string& screen, const std::string& target) {
    std::vector<std::string> argv = {MOX_PACK, "build", "--output", output.string(), "--name", name,
                                     "--date", "22-12-26", "--time", "10:56"};
    argv.push_back("--target");
    argv.push_back(target.empty() ? CurrentTarget().name : target);
    if (!screen.empty()) {
        argv.push_back("--screen");
        argv.push_back(screen);
    }
    argv.insert(argv.end(), entries.begin(), entries.end());
    ChildOptions options;
    options.environment = BaseEnvironment();
    ChildResult run = RunProgram(argv, options);
    if (run.exitCode != 0) throw std::runtime_error("mox-pack build failed: " + run.err);
}

std::vector<std::string> SmallReleaseEntries(const fs::path& folder) {
    std::vector<std::string> entries;
    auto add = [&](const char* name, std::size_t size, unsigned seed) {
        WriteFile(folder / name, PatternBytes(size, seed));
        entries.push_back(std::string(name) + "=" + (folder / name).string());
    };
    for (const char* name : {"ONE.DAT", "TWO.DAT", "THREE.DAT"}) add(name, 300, 1);
    entries.push_back("DOCS/");
    for (const char* name : {"FOUR.DAT", "FIVE.DAT", "SIX.DAT", "MOX-INFO.EXE"}) add(name, 700, 2);
    return entries;
}
