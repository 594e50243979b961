/*
 * Collects numbered pairs of files from a folder and turns each pair into a Snapshot, the .txt
 * giving the named values and the .bin the screen.
 */
#include "support/snapshots.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "support/files.h"

std::vector<SnapshotFiles> ReadSnapshots(const fs::path& dir) {
    std::vector<SnapshotFiles> shots;
    for (int i = 1;; ++i) {
        char base[16];
        std::snprintf(base, sizeof base, "%04d", i);
        fs::path txt = dir / (std::string(base) + ".txt");
        // The first missing number ends the list, so files after a gap are not read.
        if (!fs::exists(txt)) break;
        // A missing .bin comes back empty here and makes ParseSnapshot throw.
        shots.push_back({ReadFile(txt), ReadFile(dir / (std::string(base) + ".bin"))});
    }
    return shots;
}

std::string Snapshot::Text(int column, int row, int length) const {
    std::string text;
    // Past column 80 the text runs on into the next row: column 81 of row 1 is column 1 of row 2.
    for (int i = 0; i < length; ++i) text += char(Char(column + i, row));
    return text;
}

Snapshot ParseSnapshot(const SnapshotFiles& files) {
    Snapshot shot;
    std::istringstream lines(files.txt);
    std::string key;
    while (lines >> key) {
        if (key == "event") lines >> shot.event;
        else if (key == "cursor") lines >> shot.cursorColumn >> shot.cursorRow;
        else if (key == "cursor-lines") lines >> shot.cursorStart >> shot.cursorEnd;
        else if (key == "attribute") lines >> shot.attribute;
        else if (key == "retraces") lines >> shot.retraces;
        else if (key == "palette") lines >> shot.palette;
        else if (key == "exit-code") lines >> shot.exitCode;
        else throw std::runtime_error("unknown snapshot line " + key);
    }
    // That is 80 x 25 cells of two bytes, checked before the copy because a longer file would
    // overrun the fixed array.
    if (files.bin.size() != 4000) throw std::runtime_error("snapshot screen is not 4,000 bytes");
    std::copy(files.bin.begin(), files.bin.end(), shot.screen.begin());
    return shot;
}

std::vector<Snapshot> ReadParsedSnapshots(const fs::path& dir) {
    std::vector<Snapshot> shots;
    for (const SnapshotFiles& files : ReadSnapshots(dir)) shots.push_back(ParseSnapshot(files));
    return shots;
}
