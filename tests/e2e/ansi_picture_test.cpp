// An installer packed with ANSI art shows the art as drawn, with its
// reserved cells stamped, in the headless console.
#include <gtest/gtest.h>

#include <set>

#include "art/reserved_cells.h"
#include "support/installer_run.h"
#include "packer/picture.h"
#include "support/screen.h"

namespace {

// Packs an installer with the sample ANSI picture, ends it with Esc at the first prompt and
// compares the first snapshot with the same art converted directly by PictureFromFile. Each screen
// cell is either drawn by the prompt and skipped, reserved and expected as ReservedCellAt gives
// it, or expected as in the art.
TEST(AnsiPicture, TheInstallerShowsTheArtWithTheReservedCellsStamped) {
    fs::path root = MakeTempDir("ansi"), work = root / "WORK", installer = work / "INSTALL.EXE";
    fs::create_directories(work);
    std::vector<std::string> entries;
    for (const char* name :
         {"ONE.DAT", "TWO.DAT", "THREE.DAT", "DOCS/", "FOUR.DAT", "FIVE.DAT", "SIX.DAT", "MOX-INFO.EXE"}) {
        // A name with a closing slash is a directory entry and takes no source file.
        if (std::string(name) == "DOCS/") {
            entries.push_back(name);
            continue;
        }
        WriteFile(root / name, PatternBytes(300, 1));
        entries.push_back(std::string(name) + "=" + (root / name).string());
    }
    std::string art = std::string(MOX_SOURCE_DIR) + "/sample/ORBIT.ANS";
    Pack(installer, entries, "RELEASE", art);
    std::string bytes = ReadFile(art);
    ArtPicture drawn = PictureFromFile(art, std::vector<uint8_t>(bytes.begin(), bytes.end()), 1, "art");

    RunResult r = RunInstaller({installer, work, "{Esc}", "", root});
    ASSERT_GE(r.snapshots.size(), 1u);
    // Taken as the installer reads its first key, so the screen is still as it was before Esc took
    // effect.
    const Snapshot& prompt = r.snapshots[0];
    // The prompt draws the field's label and line and lights the first lamp.
    std::set<std::pair<int, int>> drawnByThePrompt{{LampUserInputColumn, LampUserInputRow}};
    for (int column = FieldColumn; column < FieldColumn + FieldWidth; ++column)
        drawnByThePrompt.insert({column, FieldRow});
    const std::string label = "destination";
    for (int column = PromptColumn; column < PromptColumn + int(label.size()); ++column)
        drawnByThePrompt.insert({column, PromptRow});
    int artCells = 0;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            if (drawnByThePrompt.count({column, row})) continue;
            // A cell is two bytes, the character and then its attribute.
            size_t at = CellOffset(column, row);
            uint8_t character, attribute;
            // On true the call has filled in both values; on false they must come from the art.
            if (!ReservedCellAt(column, row, character, attribute)) {
                character = drawn.cells[at], attribute = drawn.cells[at + 1];
                ++artCells;
            }
            EXPECT_EQ(prompt.Char(column, row), character) << column << "," << row;
            EXPECT_EQ(prompt.Attr(column, row), attribute) << column << "," << row;
        }
    // Keeps the test from passing on the skipped and reserved cells alone.
    EXPECT_GT(artCells, 1000);
    fs::remove_all(root);
}

}  // namespace
