#include "support/installer_run.h"

#include "art/reserved_cells.h"
#include "platform/pc/console.h"
#include "support/target.h"

RunResult RunInstaller(const InstallerRun& run) {
    TempFolder shots("snapshots");
    ChildOptions options;
    options.environment = BaseEnvironment();
    options.environment->push_back("MOX_CONSOLE=headless");
    options.environment->push_back("MOX_KEYS=" + run.keys);
    options.environment->push_back("MOX_SNAPSHOTS=" + shots.path.string());
    options.environment->push_back("MOX_DRIVES=" + (run.drives.empty() ? "C=" + run.root.string() : run.drives));
    options.dir = run.startDir;
    options.newSession = true;  // no controlling terminal: the installer must not reach one
    options.watch = run.watch;
    options.fileSizeLimit = run.fileSizeLimit;
    options.deadlineSeconds = 60;
    std::vector<std::string> argv = CurrentTarget().runner;
    argv.push_back(run.installer.string());
    ChildResult child = RunProgram(argv, options);
    RunResult result;
    result.exitCode = child.exitCode;
    result.out = child.out;
    result.err = child.err;
    for (const SnapshotFiles& files : ReadSnapshots(shots.path)) result.snapshots.push_back(ParseSnapshot(files));
    return result;
}

std::string TestPicture() {
    std::string picture(ScreenBytes, '\0');
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            // Cell 1,1 starts as 'a' + 2 = 'c' in attribute 2; the pattern's attributes stay
            // within 1 to 7, so it is never black on black.
            std::uint8_t character = std::uint8_t('a' + (column + row) % 26), attribute = std::uint8_t(1 + row % 7);
            ReservedCellAt(column, row, character, attribute);
            picture[((row - 1) * ScreenColumns + column - 1) * 2] = char(character);
            picture[((row - 1) * ScreenColumns + column - 1) * 2 + 1] = char(attribute);
        }
    return picture;
}
