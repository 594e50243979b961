#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_console.h"
#include "support/temp_folder.h"
#include "platform/dos/dirs.h"
#include "platform/linux/dos/drives.h"
#include "screen/layout.h"
#include "screen/progress.h"
#include "support/print.h"

using namespace fake;
namespace fs = std::filesystem;

namespace {

// Zeroes the record first, so the fields these tests do not use have a fixed value.
ManifestEntry Entry(const std::string& name, uint8_t kind) {
    ManifestEntry entry = {};
    Assign(entry.name, name.data(), int(name.size()));
    entry.kind = kind;
    return entry;
}

// Drive X over a fresh host folder, current at its root.
class Progress : public testing::Test {
protected:
    // Must be declared before root, which is initialised from its path; members are constructed in
    // the order of declaration.
    TempFolder folder{"progress"};
    fs::path root = folder.path;

    void SetUp() override {
        Start();
        std::string setting = "X=" + root.string();
        ASSERT_TRUE(StartDrives(setting.c_str(), root.c_str()));
        // BarPosition is shared state that moves as the bar grows, so each test has to put it back
        // at the left end.
        BarPosition = {BarColumn, BarRow};
    }

    void MakeHostDir(const std::string& path) { fs::create_directories(root / path); }
    // Takes a DOS path, whose host folder must already exist. A failed ASSERT leaves only this
    // function, so the caller goes on after it.
    void ChangeTo(const std::string& dosPath) { ASSERT_EQ(ChangeDir(T(dosPath)), DosOk) << dosPath; }
};

// Only a to z change: the signs next to the letters, such as { and `, and codes above 127 come
// back as they were.
TEST(UpperText, RaisesOnlyAToZ) {
    const std::pair<std::string, std::string> cases[] = {
        {"ab1\\z", "AB1\\Z"}, {"", ""}, {"Mixed Case {}`@", "MIXED CASE {}`@"},
        {"\x81\xA4\xE0\xFF", "\x81\xA4\xE0\xFF"},
    };
    for (auto [text, upper] : cases) EXPECT_EQ(S(UpperText(T(text))), upper) << text;
}

// Old text is put into the log rows first, to show that StartProgress leaves them alone; clearing
// them is the separate job of ClearLogRows.
TEST_F(Progress, StartDrawsTheEmptyStripAndNoLog) {
    for (int row = LogFirstRow; row <= LogLastRow; ++row) {
        ConsoleMoveCursor(LogColumn, row);
        ConsoleWrite("old banner line");
    }
    StartProgress();
    EXPECT_EQ(Chars(BarColumn, BarRow, BarCells), std::string(BarCells, ' '));
    EXPECT_TRUE(AllAttr(BarColumn, BarRow, BarCells, 64));
    EXPECT_EQ(Chars(PercentFieldColumn, BarRow, 6), "[...%]");
    EXPECT_TRUE(AllAttr(PercentFieldColumn, BarRow, 6, 4));
    for (int row = LogFirstRow; row <= LogLastRow; ++row)
        EXPECT_EQ(Chars(LogColumn, row, 15), "old banner line") << row;
}

// The sample release's shape: three files, a directory, four files in it.
const std::vector<std::pair<std::string, uint8_t>> release = {
    {"README.TXT", EntryFile},  {"ORBIT.DAT", EntryFile},   {"SETUP.CFG", EntryFile},
    {"DOCS", EntryDirectory},   {"NOTES.TXT", EntryFile},   {"LICENSE.TXT", EntryFile},
    {"CHANGES.TXT", EntryFile}, {"MOX-INFO.EXE", EntryFile},
};
// The expected line for each release entry, in the same order. A directory ends in a backslash,
// and the files after it carry its name.
const std::vector<std::string> shownLines = {
    "README.TXT", "ORBIT.DAT", "SETUP.CFG", "DOCS\\", "DOCS\\NOTES.TXT", "DOCS\\LICENSE.TXT",
    "DOCS\\CHANGES.TXT", "DOCS\\MOX-INFO.EXE",
};

// Blanks up to the full log width, so a comparison also catches remains of an older, longer line.
// The line must not be longer than LogWidth, or the unsigned subtraction would wrap.
std::string LogRow(const std::string& line) { return line + std::string(LogWidth - line.size(), ' '); }

struct AfterCase {
    const char* name;
    int entries;
    std::vector<int> rows;  // entry shown on the log rows, 0 for blank
    std::string percent;
};
void PrintTo(const AfterCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("entries", c.entries), Field("rows", c.rows), Field("percent", c.percent));
}

class ProgressAfter : public Progress, public testing::WithParamInterface<AfterCase> {
protected:
    // Logs and advances as the extraction does, with the directory entry
    // entered after its line.
    void RunEntries(int count) {
        // Made beforehand, since nothing below creates folders and ChangeTo needs them to exist.
        MakeHostDir("DEST/DOCS");
        ChangeTo("X:\\DEST");
        Text destination = T("X:\\DEST");
        StartProgress();
        ClearLogRows();
        // Entry numbers start at 1, while release is indexed from 0. After the directory entry the
        // current directory stays in DOCS, which is where the later lines get their "DOCS\".
        for (int n = 1; n <= count; ++n) {
            LogEntry(destination, Entry(release[n - 1].first, release[n - 1].second));
            if (release[n - 1].second == EntryDirectory) ChangeTo("X:\\DEST\\" + release[n - 1].first);
            AdvanceProgress(n);
        }
    }
};

TEST_P(ProgressAfter, ShowsBarFieldAndLog) {
    const AfterCase& c = GetParam();
    RunEntries(c.entries);
    // With eight entries each one adds three cells and 12 percent, so five entries give 15 cells
    // and ".60". Eight reach only 24 cells and ".96"; the rest is left to FinishProgress.
    int cells = 3 * c.entries;
    EXPECT_EQ(Chars(BarColumn, BarRow, cells), std::string(cells, BarCell));
    EXPECT_EQ(Chars(BarColumn + cells, BarRow, BarCells - cells), std::string(BarCells - cells, ' '));
    EXPECT_TRUE(AllAttr(BarColumn, BarRow, BarCells, 64));
    EXPECT_EQ(Chars(PercentFieldColumn, BarRow, 6), "[" + c.percent + "%]");
    // Only the three figures are in 12; the brackets and the percent sign keep the 4 they were
    // drawn with.
    EXPECT_TRUE(AllAttr(PercentColumn, BarRow, 3, 12));
    EXPECT_EQ(AttrAt(PercentFieldColumn, BarRow), 4);
    EXPECT_TRUE(AllAttr(PercentColumn + 3, BarRow, 2, 4));
    EXPECT_EQ(BarPosition.column, BarColumn + cells);
    EXPECT_EQ(BarPosition.row, BarRow);
    for (int k = 0; k < LogLines; ++k) {
        int entry = c.rows[k];
        EXPECT_EQ(Chars(LogColumn, LogFirstRow + k, LogWidth), LogRow(entry ? shownLines[entry - 1] : ""))
            << "row " << LogFirstRow + k;
        EXPECT_TRUE(AllAttr(LogColumn, LogFirstRow + k, LogWidth, 15)) << "row " << LogFirstRow + k;
        EXPECT_EQ(AttrAt(LogColumn + LogWidth, LogFirstRow + k), 7) << "nothing right of the log";
    }
}

// The log has five rows. The first five entries fill it from the top, and each later one pushes
// the oldest line out, so six entries show 2 to 6 and eight show 4 to 8.
const AfterCase afterCases[] = {
    {"OneEntry", 1, {1, 0, 0, 0, 0}, ".12"},
    {"TwoEntries", 2, {1, 2, 0, 0, 0}, ".24"},
    {"FiveEntries", 5, {1, 2, 3, 4, 5}, ".60"},
    {"SixEntriesScroll", 6, {2, 3, 4, 5, 6}, ".72"},
    {"EightEntries", 8, {4, 5, 6, 7, 8}, ".96"},
};
INSTANTIATE_TEST_SUITE_P(Entries, ProgressAfter, testing::ValuesIn(afterCases),
                         [](const testing::TestParamInfo<AfterCase>& info) { return info.param.name; });

// A plain TEST_F on the parameterised fixture: it borrows RunEntries and must not call GetParam,
// which has no value here. From a full log, entries 4 to 8, the lines move up by two rows, which
// leaves 6 to 8, a blank row and the closing line.
TEST_F(ProgressAfter, FinishFillsTheStripAndEndsTheLog) {
    RunEntries(8);
    FinishProgress();
    EXPECT_EQ(Chars(BarColumn, BarRow, BarCells), std::string(BarCells, BarCell));
    EXPECT_TRUE(AllAttr(BarColumn, BarRow, BarCells, 64));
    EXPECT_EQ(Chars(PercentFieldColumn, BarRow, 6), "[100%]");
    EXPECT_TRUE(AllAttr(PercentColumn, BarRow, 3, 12));
    const std::string rows[] = {shownLines[5], shownLines[6], shownLines[7], "", "done!  press any key to exit! "};
    for (int k = 0; k < LogLines; ++k) {
        EXPECT_EQ(Chars(LogColumn, LogFirstRow + k, LogWidth), LogRow(rows[k])) << "row " << LogFirstRow + k;
        EXPECT_TRUE(AllAttr(LogColumn, LogFirstRow + k, LogWidth, 15));
    }
}

// The strip is filled to its end although two entries drew only six cells. The log was not full,
// so it moves up by just one row: entry 1 is lost, entry 2 is now on top, and the closing line is
// still on the last row.
TEST_F(ProgressAfter, FinishAfterFewEntriesShiftsWhateverIsThere) {
    RunEntries(2);
    FinishProgress();
    EXPECT_EQ(Chars(BarColumn, BarRow, BarCells), std::string(BarCells, BarCell));
    const std::string rows[] = {shownLines[1], "", "", "", "done!  press any key to exit! "};
    for (int k = 0; k < LogLines; ++k)
        EXPECT_EQ(Chars(LogColumn, LogFirstRow + k, LogWidth), LogRow(rows[k])) << "row " << LogFirstRow + k;
}

// The folders to create, the destination, the directory that is current when the entry is logged,
// and the line expected before it is cut to the log width.
struct LineCase {
    const char* name;
    std::string hostDirs, destination, current;
    std::string entry;
    uint8_t kind;
    std::string shown;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("host folders", c.hostDirs), Field("destination", c.destination),
             Field("current", c.current), Field("entry", c.entry), Field("kind", c.kind), Field("shown", c.shown));
}

class LogLine : public Progress, public testing::WithParamInterface<LineCase> {};

TEST_P(LogLine, ShowsThePathBelowTheDestination) {
    const LineCase& c = GetParam();
    MakeHostDir(c.hostDirs);
    ChangeTo(c.current);
    StartProgress();
    LogEntry(T(c.destination), Entry(c.entry, c.kind));
    // The cut has to come before LogRow, which cannot take a line longer than the log.
    EXPECT_EQ(Chars(LogColumn, LogFirstRow, LogWidth), LogRow(c.shown.substr(0, LogWidth)));
    for (int row = LogFirstRow + 1; row <= LogLastRow; ++row)
        EXPECT_EQ(Chars(LogColumn, row, LogWidth), std::string(LogWidth, ' '));
}

// Defined above the table that copies it, because objects in one source file are initialised from
// top to bottom.
const std::string longName(40, 'N');
// The destination is taken off the front of the current directory, so X:\A\B below X:\A leaves
// "B\F". If the current directory does not begin with the destination, as with X:\LONGNAME and
// X:\LONGNAMES, the whole path is shown. A directory entry shows its own name alone, even when it
// is already the current directory.
const LineCase lineCases[] = {
    {"FileInADirectoryBelow", "A/B", "X:\\A", "X:\\A\\B", "F", EntryFile, "B\\F"},
    {"FileInTheDestination", "A", "X:\\A", "X:\\A", "F", EntryFile, "F"},
    {"DirectoryEntry", "A/B", "X:\\A", "X:\\A\\B", "B", EntryDirectory, "B\\"},
    {"ShortenedDirectoryShownInFull", "LONGNAME", "X:\\LONGNAMES", "X:\\LONGNAME", "F", EntryFile, "X:\\LONGNAME\\F"},
    {"DestinationAtTheRoot", "DOCS", "X:\\", "X:\\DOCS", "F", EntryFile, "DOCS\\F"},
    {"DestinationEndsInsideADirectoryName", "AB", "X:\\A", "X:\\AB", "F", EntryFile, "B\\F"},
    {"LongLineShowsItsFirst32", "A", "X:\\A", "X:\\A", longName, EntryFile, longName},
};
INSTANTIATE_TEST_SUITE_P(Paths, LogLine, testing::ValuesIn(lineCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

}  // namespace
