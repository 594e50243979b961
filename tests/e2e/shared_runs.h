// The runs that both builds of the installer must go through alike, each on a
// machine of the build's kind: a ReleaseDrive with PackEntries (mox-pack
// build's entries, packed for the build), PackRelease, Run(keys) and Archive.
// A build's test calls them and adds what only that build can show.
#pragma once
#include <gtest/gtest.h>

#include "e2e/release_drive.h"
#include "platform/pc/bios.h"
#include "platform/pc/console.h"
#include "support/palette.h"

// No key at all: the separation's byte-exact copy stays, and the run ends at
// the first key read.
template <typename Machine>
void ExpectEmptyKeyScriptKeepsTheTempArchive() {
    Machine m;
    m.PackRelease();
    RunResult r = m.Run("");
    EXPECT_EQ(r.exitCode, 254);
    EXPECT_NE(r.err.find("out of keys"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(m.work / "TEMPINST.MOX"), m.Archive());
}

// Esc at the first prompt: nothing left behind, the screen cleared white on
// black, the cursor top left, the standard palette. Returns the run.
template <typename Machine>
RunResult ExpectEscLeavesAClearedScreen() {
    Machine m;
    m.PackRelease();
    auto before = Listing(m.root);
    RunResult r = m.Run("{Esc}");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(Listing(m.root), before);
    if (r.snapshots.empty()) {
        ADD_FAILURE() << "no snapshot";
        return r;
    }
    const Snapshot& end = r.Last();
    EXPECT_EQ(end.event, "exit");
    EXPECT_EQ(end.exitCode, 0);
    std::string notBlank;  // the cells that are not blank white on black
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column)
            if (end.Char(column, row) != ' ' || end.Attr(column, row) != 15)
                notBlank += " " + std::to_string(column) + "," + std::to_string(row);
    EXPECT_EQ(notBlank, "");
    EXPECT_EQ(end.cursorColumn, 1);
    EXPECT_EQ(end.cursorRow, 1);
    EXPECT_EQ(Lower(end.palette), StandardPalette());
    return r;
}

// Esc in overwrite mode leaves the block cursor.
template <typename Machine>
void ExpectEscInOverwriteModeLeavesABlockCursor() {
    Machine m;
    m.PackRelease();
    RunResult r = m.Run("{Ins}{Esc}");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_FALSE(r.snapshots.empty());
    EXPECT_EQ(r.Last().cursorStart, 0);
    EXPECT_EQ(r.Last().cursorEnd, 7);
}

// An archive of empty entries ends after the separation's message, without
// asking for a key.
template <typename Machine>
void ExpectAnEmptyArchiveEndsAfterTheFirstMessage() {
    Machine m;
    m.PackEntries({m.FileEntry("A", ""), m.FileEntry("B", ""), m.FileEntry("C", ""), "DOCS/", m.FileEntry("D", ""),
                   m.FileEntry("E", ""), m.FileEntry("F", ""), m.FileEntry("MOX-INFO.EXE", "")});
    RunResult r = m.Run("");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "") << "no key may be asked for";
    ASSERT_TRUE(fs::exists(m.work / "TEMPINST.MOX"));
    EXPECT_EQ(fs::file_size(m.work / "TEMPINST.MOX"), 0u);
    ASSERT_FALSE(r.snapshots.empty());
    const Snapshot& end = r.Last();
    // The line end of the start moves the message to row 2; initials in light green.
    EXPECT_EQ(end.Text(1, 2, 10), "separated ");
    EXPECT_EQ(end.Attr(1, 2), 10);
    EXPECT_EQ(end.Attr(2, 2), 2);
    EXPECT_EQ(end.Attr(11, 2), 10);
    EXPECT_EQ(end.Text(1, 3, 4), "    ") << "the second message must not be shown";
    EXPECT_EQ(end.cursorStart & CursorOff, CursorOff) << "the cursor stays hidden";
}

// Ctrl-Break at the field ends the program with 255 and the break notice,
// and no clean-up runs.
template <typename Machine>
void ExpectCtrlBreakAtTheFieldEndsWith255() {
    Machine m;
    m.PackRelease();
    RunResult r = m.Run("ab{Break}");
    EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
    EXPECT_NE(r.out.find("^C"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(m.work / "TEMPINST.MOX")) << "no clean-up runs";
}
