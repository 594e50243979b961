// Every kind of bad input to build: one line on standard error that says
// what is wrong, exit code 2, and nothing written.
#include <functional>

#include "pack_fixture.h"
#include "platform/pc/console.h"
#include "screen/layout.h"
#include "support/print.h"

namespace packtest {
namespace {

// Runs the packer's build command on argument lists that start out valid and are then changed by
// one small function per table row. A refused row must give exit code 2, one prefixed line on
// standard error and an unchanged folder, while an accepted row must give silence and an OUT.EXE.
// The changes are stored as functions that receive the fixture, because the refusal table is built
// before a test object or its scratch folder exists. When a test runs, it builds fresh arguments,
// applies the change, which may also write source files, and only then starts the packer.
class BadInputTest;
using Spoil = std::function<void(BadInputTest&, std::vector<std::string>& args)>;

// One refusal: the change that spoils a valid argument list, and a piece of the error line
// expected from it. The message is matched as a substring, so a row quotes just the part that
// tells its refusal from others.
struct BadInput {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    std::string name;
    // Gets the running test's fixture, so that files it creates land in that test's own folder.
    Spoil spoil;
    std::string message;  // must stand in the line
};
// googletest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of BadInput. Without it the parameter would be dumped as raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) { PrintRow(os, c.name, Field("message", c.message)); }

// The helpers edit the argument list by position or by option name. EntryArg counts from 1, so
// entry 1 is args[9] and entry 4 is args[12], which holds only while nothing has been inserted or
// removed ahead of the entries.
class BadInputTest : public ScratchTest, public ::testing::WithParamInterface<BadInput> {
public:
    // Entries start at index 9 of BuildArgs.
    static std::string& EntryArg(std::vector<std::string>& args, int number) { return args[8 + size_t(number)]; }
    // Inserts right behind args[0], so everything after it moves up by two. A later EntryArg(args,
    // 1) would still pick args[9], though entry 1 is then at args[11]; a change that needs both
    // has to edit the entries first.
    void AddOption(std::vector<std::string>& args, const std::string& option, const std::string& value) {
        args.insert(args.begin() + 1, {option, value});
    }
    // Overwrites the argument after the first match. The option must already be in the list, since
    // the result of the search is used unchecked; for options that BuildArgs does not give, use
    // AddOption.
    void SetOption(std::vector<std::string>& args, const std::string& option, const std::string& value) {
        *(std::find(args.begin(), args.end(), option) + 1) = value;
    }
    // Each call writes the same file name, so one test can hold one picture at a time.
    std::string Picture(const std::vector<uint8_t>& bytes) { return File("picture.bin", bytes); }
};

// Replaces the whole argument, so the caller chooses its form: \"DOCS/\" for a directory,
// \"NAME=path\" for a file, or something that is neither. The lambda copies its captures, because
// the arguments passed here are gone by the time the test runs.
Spoil Entry(int number, const std::string& argument) {
    return [=](BadInputTest&, std::vector<std::string>& args) { BadInputTest::EntryArg(args, number) = argument; };
}
// Gives the entry a real three-byte source, so that the name is the one thing the packer can
// object to. The file is written when the change is applied, not when the row is built.
Spoil FileEntryNamed(int number, const std::string& name) {
    return [=](BadInputTest& t, std::vector<std::string>& args) {
        BadInputTest::EntryArg(args, number) = name + "=" + t.File("named", {1, 2, 3});
    };
}
// Works for options already in BuildArgs, such as --name, --date, --time and --output.
Spoil Option(const std::string& option, const std::string& value) {
    return [=](BadInputTest& t, std::vector<std::string>& args) { t.SetOption(args, option, value); };
}
// Takes a function rather than bytes, so that a picture's contents are made only when its own test
// runs instead of being held in the table.
Spoil Screen(std::function<std::vector<uint8_t>()> picture) {
    return
        [=](BadInputTest& t, std::vector<std::string>& args) { t.AddOption(args, "--screen", t.Picture(picture())); };
}
// ANSI art of the given rows as --screen, with --rows value when it is not empty.
Spoil AnsiScreen(int rows, const std::string& firstRow) {
    // The first row to show is passed as text, because some rows need values that are no number,
    // such as \"2x\".
    return [=](BadInputTest& t, std::vector<std::string>& args) {
        std::string art;
        // The last row ends in a line break too. With 30 rows the cursor finishes on row 31, yet
        // the art must count as 30, which is why --rows 31 is expected to be refused.
        for (int i = 1; i <= rows; ++i) art += "row " + std::to_string(i) + "\r\n";
        // Since AddOption inserts at the front, the --rows added next ends up before --screen on
        // the command line.
        t.AddOption(args, "--screen", t.File("art.ans", std::vector<uint8_t>(art.begin(), art.end())));
        if (!firstRow.empty()) t.AddOption(args, "--rows", firstRow);
    };
}
// Entry 1 replaced by a sparse file of the given size, named name.
Spoil Sparse(const std::string& name, uintmax_t size) {
    // Growing an empty file with resize_file makes it read as zeros without writing them, so a
    // source near 2 GiB takes next to no disk space or time on file systems with sparse files.
    return [=](BadInputTest& t, std::vector<std::string>& args) {
        std::string path = t.File("sparse", {});
        fs::resize_file(path, size);
        BadInputTest::EntryArg(args, 1) = name + "=" + path;
    };
}

// The entries other than the first hold 65 bytes.
constexpr uintmax_t LargestFirstEntry = 2147483647u - uintmax_t(ArchiveOffset) - 65u;

// The positions matter to the rows: entries 1 to 3 lie in the top folder, entry 4 makes the
// directory DOCS, and entries 5 to 7 are files inside it although their names carry no folder.
// That is why entry 6 named notes.txt collides with entry 5 as DOCS\\notes.txt.
std::vector<BadInput> Rows() {
    // The two size rows come at the limit from different sides. LargestFirstEntry + 1 makes a
    // total of 2147483647 + 1 = 2147483648 bytes, one too many. The word-encoded source has only 1
    // << 30 bytes, but its expected total counts 1 << 31 for it, two bytes for each one, so a
    // check of the source size alone would let it pass.
    std::vector<BadInput> rows = {
        {"SevenEntries", [](BadInputTest&, std::vector<std::string>& a) { a.pop_back(); },
         "exactly 8 entries; 7 given"},
        {"NineEntries", [](BadInputTest&, std::vector<std::string>& a) { a.push_back("MORE/"); },
         "exactly 8 entries; 9 given"},
        {"EmptyFileName", FileEntryNamed(1, ""), "entry 1 \"\": the name is empty"},
        {"EmptyDirectoryName", Entry(4, "/"), "entry 4 \"\": the name is empty"},
        {"NameOf80Characters", FileEntryNamed(2, std::string(80, 'N')), "is 80 characters long; at most 79 fit"},
        {"NameNotUtf8", FileEntryNamed(2, "\xFF.TXT"), "the name is not valid UTF-8"},
        {"NameOutsideCodePage", FileEntryNamed(2, "\xE2\x82\xAC.TXT"),
         "the name holds U+20AC, which code page 437 lacks"},
        {"NameWithDrive", FileEntryNamed(2, "C:README.TXT"), "holds a drive"},
        {"NameWithLeadingBackslash", FileEntryNamed(2, "\\README.TXT"), "starts with a backslash"},
        {"NameWithLeadingSlash", FileEntryNamed(2, "/README.TXT"), "starts with a backslash"},
        {"DotComponent", Entry(4, "./DOCS/"), "has a '.' component"},
        {"DotDotComponent", FileEntryNamed(6, "..\\LICENSE.TXT"), "has a '..' component"},
        {"EmptyComponent", Entry(4, "DOCS//"), "has an empty component"},
        {"StarWildcard", FileEntryNamed(2, "*.DAT"), "holds the wildcard '*'"},
        {"QuestionWildcard", FileEntryNamed(2, "ORBIT.DA?"), "holds the wildcard '?'"},
        {"ControlCode", FileEntryNamed(2, "OR\tBIT.DAT"), "holds control code 9"},
        {"DirectoryBelowMissingDirectory", Entry(4, "DATA\\SUB/"),
         "a directory below DATA, which no earlier entry makes"},
        {"FileInMissingDirectory", FileEntryNamed(2, "SUB/ORBIT.DAT"), "a file in SUB, which no earlier entry makes"},
        {"DirectoryWhereAFileIs", Entry(4, "readme.txt/"), "an earlier entry makes readme.txt a file"},
        {"NeitherFileNorDirectory", Entry(3, "SETUP.CFG"), "entry 3 \"SETUP.CFG\" is neither NAME=SOURCE"},
        {"FileWithoutSource", Entry(3, "SETUP.CFG="), "entry 3 \"SETUP.CFG\": no source file after '='"},
        {"SourceMissing", Entry(2, "ORBIT.DAT=/nonexistent/orbit"),
         "source of entry 2 /nonexistent/orbit: No such file"},
        {"SourceIsADirectory", Entry(2, "ORBIT.DAT=/tmp"), "source of entry 2 /tmp is a directory"},
        // A regular file whose reading fails for every user, root included.
        {"SourceUnreadable", Entry(2, "ORBIT.DAT=/proc/self/mem"),
         "source of entry 2 /proc/self/mem: Input/output error"},
        {"InstallerOver2GiB", Sparse("BIG.DAT", LargestFirstEntry + 1), "the installer would be 2147483648 bytes"},
        {"WordEncodedOver2GiB", Sparse("BIG.DA_", 1u << 30),
         "the installer would be " + std::to_string((1ull << 31) + ArchiveOffset + 65) + " bytes"},
        {"ReleaseNameOf11", Option("--name", "ORBIT RINGS"),
         "the release name \"ORBIT RINGS\" is 11 characters long; at most 10"},
        {"ReleaseNameOutsideCodePage", Option("--name", "ORBIT\xE2\x82\xAC"),
         "the release name \"ORBIT\xE2\x82\xAC\" holds U+20AC"},
        {"DateWithSlashes", Option("--date", "22/12/26"), "the date \"22/12/26\" is not DD-MM-YY"},
        {"DateShortDay", Option("--date", "2-12-26"), "the date \"2-12-26\" is not DD-MM-YY"},
        {"DateLongYear", Option("--date", "22-12-2026"), "is not DD-MM-YY"},
        {"DateLetters", Option("--date", "ab-cd-ef"), "is not DD-MM-YY"},
        {"TimeShortHour", Option("--time", "1:56"), "the time \"1:56\" is not HH:MM"},
        {"TimeWithDash", Option("--time", "10-56"), "is not HH:MM"},
        {"TimeLetter", Option("--time", "10:5x"), "is not HH:MM"},
        // Fields that mean what they say.
        {"DateNoMonth", Option("--date", "99-99-99"), "the date \"99-99-99\" has no month 99"},
        {"DateMonthZero", Option("--date", "01-00-26"), "has no month 00"},
        {"Date31April", Option("--date", "31-04-26"),
         "the date \"31-04-26\" is no calendar date: month 04 of year 26 has 30 days"},
        {"Date29FebruaryOutsideALeapYear", Option("--date", "29-02-26"), "month 02 of year 26 has 28 days"},
        {"Date30FebruaryInALeapYear", Option("--date", "30-02-24"), "month 02 of year 24 has 29 days"},
        {"DateDayZero", Option("--date", "00-01-26"), "month 01 of year 26 has 31 days"},
        {"Time2561", Option("--time", "25:61"), "the time \"25:61\" is not between 00:00 and 23:59"},
        {"Time2400", Option("--time", "24:00"), "is not between 00:00 and 23:59"},
        {"Time1260", Option("--time", "12:60"), "is not between 00:00 and 23:59"},
        {"ReleaseNameBell", Option("--name", "OR\aBIT"), "the release name \"OR\aBIT\" holds control code 7"},
        {"ReleaseNameEscape", Option("--name", "\x1b[2J"), "holds control code 27"},
        // U+263A is code page 437's glyph for code 1, which the console acts on.
        {"ReleaseNameSmiley", Option("--name", "\xE2\x98\xBA"), "holds control code 1"},
        // Packages that cannot lose entries.
        {"SameNameTwice", Entry(2, "README.TXT=/dev/null"),
         "entry 2 \"README.TXT\" and entry 1 \"README.TXT\" are the same name README.TXT in one folder; the "
         "installer would keep only one"},
        {"SameNameInAnotherCase", FileEntryNamed(2, "readme.txt"),
         "entry 2 \"readme.txt\" and entry 1 \"README.TXT\" are the same name readme.txt in one folder"},
        {"WordEncodedOntoAnEarlierFile",
         [](BadInputTest& t, std::vector<std::string>& a) {
             // The names differ as typed and meet only once installed: the trailing underscore of
             // A.DO_ becomes a C, giving A.DOC. The sources need different file names, or the
             // second would replace the first.
             BadInputTest::EntryArg(a, 1) = "A.DOC=" + t.File("a", {1});
             BadInputTest::EntryArg(a, 2) = "A.DO_=" + t.File("b", {2});
         },
         "entry 2 \"A.DO_\" (installed as A.DOC) and entry 1 \"A.DOC\" are the same name A.DOC in one folder"},
        {"FileOntoAnEarlierWordEncoded",
         [](BadInputTest& t, std::vector<std::string>& a) {
             // The same clash in the other order, with a lower-case name and an entry in between.
             // The message names the later entry first and uses its spelling of the shared name.
             BadInputTest::EntryArg(a, 1) = "A.DO_=" + t.File("a", {1});
             BadInputTest::EntryArg(a, 3) = "a.doc=" + t.File("b", {2});
         },
         "entry 3 \"a.doc\" and entry 1 \"A.DO_\" (installed as A.DOC) are the same name a.doc in one folder"},
        {"SameNameInTheDirectory", FileEntryNamed(6, "notes.txt"),
         "entry 6 \"notes.txt\" and entry 5 \"NOTES.TXT\" are the same name DOCS\\notes.txt in one folder"},
        {"DirectoryTwice", Entry(3, "docs/"),
         "entry 4 \"DOCS\" and entry 3 \"docs\" are the same name DOCS in one folder; give each directory once"},
        {"TempArchiveInTheTopFolder", FileEntryNamed(2, "TEMPINST.MOX"),
         "entry 2 \"TEMPINST.MOX\": the installer's temporary archive TEMPINST.MOX lies in the folder it starts "
         "from"},
        {"TempArchiveInAnotherCase", FileEntryNamed(3, "TempInst.Mox"), "entry 3 \"TempInst.Mox\": the installer's"},
        {"TempArchiveAsADirectory", Entry(4, "TEMPINST.MOX/"), "entry 4 \"TEMPINST.MOX\": the installer's"},
        {"DecodeTempBeforeAWordEncodedEntry",
         [](BadInputTest& t, std::vector<std::string>& a) {
             // Order decides here. Entry 1 is already installed as TEMPUNP.TMP when entry 3 is
             // decoded through a file of that name, so its contents would be lost; GoodInputTest
             // holds the reverse order, which must build.
             BadInputTest::EntryArg(a, 1) = "TEMPUNP.TMP=" + t.File("a", {1});
             BadInputTest::EntryArg(a, 3) = "SETUP.CF_=" + t.File("b", {2});
         },
         "entry 1 \"TEMPUNP.TMP\": entry 3 \"SETUP.CF_\" (installed as SETUP.CFC) is decoded through a temporary "
         "file TEMPUNP.TMP in the same folder, which would overwrite it"},
        {"DecodeTempInTheDirectory",
         [](BadInputTest& t, std::vector<std::string>& a) {
             // Both entries are in DOCS, so the clash must be found below the top folder as well,
             // and in lower case.
             BadInputTest::EntryArg(a, 5) = "tempunp.tmp=" + t.File("a", {1});
             BadInputTest::EntryArg(a, 7) = "CHANGES.TX_=" + t.File("b", {2});
         },
         "entry 5 \"tempunp.tmp\": entry 7 \"CHANGES.TX_\" (installed as CHANGES.TXC) is decoded"},
        {"RowsZero", AnsiScreen(30, "0"), "option --rows \"0\" is not a number from 1 to 65536"},
        {"RowsNotANumber", AnsiScreen(30, "2x"), "option --rows \"2x\" is not a number from 1 to 65536"},
        {"RowsNegative", AnsiScreen(30, "-3"), "option --rows \"-3\" is not a number from 1 to 65536"},
        {"RowsBeyondTheArt", AnsiScreen(30, "31"), "art.ans has 30 rows"},
        {"RowsWithoutAPicture", [](BadInputTest& t, std::vector<std::string>& a) { t.AddOption(a, "--rows", "2"); },
         "--rows picks rows of the --screen picture, and none is given"},
        {"RowsOfABin",
         [](BadInputTest& t, std::vector<std::string>& a) {
             // A picture of the valid 4000 bytes, so that --rows is the only thing left to refuse.
             t.AddOption(a, "--screen",
                         t.Picture(std::vector<uint8_t>(PackageData.ScreenImage, PackageData.ScreenImage + 4000)));
             t.AddOption(a, "--rows", "2");
         },
         "--rows picks rows of ANSI art; picture "},
        {"PictureTooShort", Screen([] { return std::vector<uint8_t>(3999, 0); }), "is 3999 bytes; a picture is 4000"},
        {"PictureTooLong", Screen([] { return std::vector<uint8_t>(4002, 0); }), "is 4002 bytes; a picture is 4000"},
        {"PictureMissing",
         [](BadInputTest& t, std::vector<std::string>& a) { t.AddOption(a, "--screen", "/nonexistent.bin"); },
         "picture /nonexistent.bin: No such file"},
        {"UnknownOption", [](BadInputTest& t, std::vector<std::string>& a) { t.AddOption(a, "--colour", "red"); },
         "unknown option --colour"},
        {"OptionGivenTwice", [](BadInputTest& t, std::vector<std::string>& a) { t.AddOption(a, "--time", "11:00"); },
         "option --time is given twice"},
        {"OptionWithoutValue", [](BadInputTest&, std::vector<std::string>& a) { a.push_back("--screen"); },
         "option --screen needs a value"},
        {"OutputMissing", [](BadInputTest&, std::vector<std::string>& a) { a.erase(a.begin() + 1, a.begin() + 3); },
         "option --output is missing"},
        {"OutputFolderMissing", Option("--output", "/nonexistent/OUT.EXE"), "cannot write /nonexistent/OUT.EXE"},
    };
    // These characters cannot stand in a test name, so the row is named by the character code: the
    // double quote gives RefusedCharacter34 and the comma RefusedCharacter44.
    for (char c : std::string("\"[]|<>+;,")) {
        std::string name = std::string("OR") + c + "BIT.DAT";
        std::string row = "RefusedCharacter" + std::to_string(int(c));
        rows.push_back({row, FileEntryNamed(2, name), std::string("holds '") + c + "', which DOS refuses in names"});
    }
    // The colon stands after five letters on purpose. As the second character, as in C:README.TXT,
    // it is reported as a drive instead.
    rows.push_back({"RefusedColon", FileEntryNamed(2, "ORBIT:DAT"), "holds ':', which DOS refuses in names"});
    return rows;
}

// The checks are EXPECT rather than ASSERT, so one failing run shows the exit code, the output and
// the folder together.
TEST_P(BadInputTest, OneLineExitTwoNothingWritten) {
    std::vector<std::string> args = BuildArgs(ValidEntries());
    GetParam().spoil(*this, args);
    // Taken after the change, because the change itself may write source files; taken earlier,
    // those would count as written by the packer.
    std::vector<std::string> before = FolderContents();
    PackRun run = Pack(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(run.err.rfind("mox-pack: ", 0), 0u) << run.err;
    // Exactly one newline rules out both silence and a second complaint about the same input.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // The folder holds the output path of the unchanged arguments, so a half-written OUT.EXE would
    // show up here.
    EXPECT_EQ(FolderContents(), before);
}

// Rows() is called while googletest registers the tests. The last argument names each test after
// its row instead of by index, so adding a row does not rename the others.
INSTANTIATE_TEST_SUITE_P(Build, BadInputTest, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return info.param.name; });

// A class of its own, because googletest does not allow TEST_F and TEST_P on one fixture class. It
// inherits the parameter interface but has no parameter, so GetParam must not be called in its
// tests.
class ValidInputTest : public BadInputTest {};

// The control for the refusal table: the same arguments build when nothing is changed, so a
// refusal there comes from the row's change.
TEST_F(ValidInputTest, TheUnspoiledEntriesBuildWithoutAWord) {
    PackRun run = Pack(BuildArgs(ValidEntries()));
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::exists(dir / "OUT.EXE"));
}

// The counterpart of BadInput for changes that must be accepted. It has no message, since silence
// is expected, and its name may contain spaces because it is used only as a trace text.
struct GoodInput {
    std::string name;
    Spoil change;
};

// Derives from BadInputTest because a Spoil takes that type, which lets both tables share the same
// helpers.
class GoodInputTest : public BadInputTest {};

// Inputs close to the refused ones that lose nothing and mean what they say.
TEST_F(GoodInputTest, BuildWithoutAWord) {
    // The code page name shows how length is counted: it takes 11 bytes in UTF-8 but is 8
    // characters long, so it fits the limit of 10. Year 00 has to count as a leap year, as 2000
    // was.
    const GoodInput rows[] = {
        {"29 February in a leap year", Option("--date", "29-02-24")},
        {"29 February in year 00", Option("--date", "29-02-00")},
        {"the last day of a year", Option("--date", "31-12-99")},
        {"midnight", Option("--time", "00:00")},
        {"the last minute", Option("--time", "23:59")},
        {"a name in code page 437", Option("--name", "\xC3\x89T\xC3\x89 \xC2\xBD 94")},
        {"one name in two folders", FileEntryNamed(5, "README.TXT")},
        {"the temporary archive's name below the top folder", FileEntryNamed(6, "TEMPINST.MOX")},
        {"the decoding's temporary name after the word-encoded entry",
         [](BadInputTest& t, std::vector<std::string>& a) {
             // Mirrors DecodeTempBeforeAWordEncodedEntry: the decoding of entry 1 is over before
             // entry 3 puts its own TEMPUNP.TMP there, so nothing is lost.
             BadInputTest::EntryArg(a, 1) = "SETUP.CF_=" + t.File("a", {1});
             BadInputTest::EntryArg(a, 3) = "TEMPUNP.TMP=" + t.File("b", {2});
         }},
        {"the decoding's temporary name in another folder",
         [](BadInputTest& t, std::vector<std::string>& a) {
             // Entry 6 is decoded in DOCS, where its temporary file lies too, so the TEMPUNP.TMP
             // in the top folder is not touched.
             BadInputTest::EntryArg(a, 1) = "TEMPUNP.TMP=" + t.File("a", {1});
             BadInputTest::EntryArg(a, 6) = "LICENSE.TX_=" + t.File("b", {2});
         }},
    };
    // The rows share one test and therefore one scratch folder, unlike the refusal rows, which
    // each get a test of their own.
    for (const GoodInput& row : rows) {
        // Adds the row's name to any failure below, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(row.name);
        // Without this, the OUT.EXE of the row before would satisfy the last check even if this
        // build wrote nothing. On the first pass there is no file, and fs::remove then just
        // returns false.
        fs::remove(dir / "OUT.EXE");
        // Built anew for each row, so that one row's change does not carry over into the next.
        std::vector<std::string> args = BuildArgs(ValidEntries());
        row.change(*this, args);
        PackRun run = Pack(args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(fs::exists(dir / "OUT.EXE"));
    }
}

}  // namespace
}  // namespace packtest
