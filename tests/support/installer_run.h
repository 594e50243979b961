// Runs installers packed by the real mox-pack in the headless console, as a
// script or a test would.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "support/child.h"
#include "support/files.h"
#include "support/pack.h"
#include "support/palette.h"
#include "support/snapshots.h"
#include "support/temp_folder.h"

struct RunResult {
    int exitCode = -1;
    std::string out, err;
    std::vector<Snapshot> snapshots;
    const Snapshot& Last() const { return snapshots.back(); }
};

struct InstallerRun {
    fs::path installer;
    fs::path startDir;
    std::string keys;
    std::string drives;  // MOX_DRIVES; empty: C= the start folder's root given by root
    fs::path root;       // the folder mapped as C: when drives is empty
    // Called about every millisecond while the installer runs, with its process
    // id, until it returns true.
    std::function<bool(int)> watch = {};
    // The most bytes a file may hold (RLIMIT_FSIZE), as on a disk full beyond them.
    std::optional<rlim_t> fileSizeLimit = {};
};

RunResult RunInstaller(const InstallerRun& run);

// A picture of the test's own: the reserved cells and a pattern elsewhere.
std::string TestPicture();
