// What the tests of mox-pack as installed share: commands run in a folder of
// their own, and a release maker's round with a given copy of the tool.
#pragma once
#include <string>
#include <vector>

#include "support/installer_run.h"

struct CommandRun {
    int code = -1;
    std::string out, err;
};

// Runs argv (argv[0] looked up in PATH) with dir as its current folder, in the
// harness's plain environment; "NAME=VALUE" words before argv[0] add to it.
CommandRun RunIn(const fs::path& dir, const std::vector<std::string>& argv);

// Every file below root, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& root);

// Copies the sample release into a release maker's folder, packs it there with
// tool, with relative sources and the given picture, and installs the result
// in the headless console into C:\DEST of a drive of its own; every installed
// file must hold its source's bytes and the information program must have run.
void ExpectSampleRoundWith(const fs::path& tool, const fs::path& picture);
