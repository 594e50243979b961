#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_console.h"
#include "editor/editor.h"
#include "platform/pc/bios.h"
#include "platform/pc/keyboard_buffer.h"
#include "screen/layout.h"
#include "support/print.h"

using namespace fake;

namespace {

// Builds a set with one bit per code, starting from all zero. Code 'M' is 77, so it sets bit 5 of
// byte 9, as 77 = 9 * 8 + 5. Codes have to lie in 0 to 255; naming one twice changes nothing.
TerminatorKeys Keys(std::initializer_list<int> codes) {
    TerminatorKeys keys = {};
    for (int code : codes) keys.bits[code / 8] |= uint8_t(1 << (code % 8));
    return keys;
}

// The codes in a terminator set, as a failing row shows them.
std::vector<int> Codes(const TerminatorKeys& keys) {
    std::vector<int> codes;
    // The inverse of Keys: the codes come out in rising order and once each, whatever order the
    // set was built in.
    for (int code = 0; code < 256; ++code)
        if (keys.bits[code / 8] >> (code % 8) & 1) codes.push_back(code);
    return codes;
}

// This has to stand above the tables: objects in one source file are initialised from top to
// bottom, and the table rows copy it as their default.
const TerminatorKeys enterOrEsc = Keys({KeyEnter, KeyEsc});

// The field at the installer's place in its colours; width, mode and keys vary.
struct Call {
    std::string text;
    uint8_t width = FieldWidth;
    DisplayMode displayMode = DisplayTyped;
    TerminatorKeys terminators = enterOrEsc;
};

// What the caller of EditField gets, together with the cursor and colour it leaves on the console.
// When returned is false the keys ran out before a terminator, and key is still 0.
struct Result {
    bool returned;
    uint8_t key;
    std::string text;
    int column, row;
    uint8_t startLine, attribute;
};

Result Edit(const Call& call, const std::vector<int>& keys) {
    // The lambda captures nothing and reaches the call through these statics. They outlive a call,
    // so they are set anew below; a key left over from an earlier run could otherwise pass for
    // this one's result.
    static Text text;
    static uint8_t key;
    static Call current;
    current = call;
    text = T(call.text);
    key = 0;
    bool returned = WithKeys(keys, [] {
        key = EditField(FieldColumn, FieldRow, current.width, FieldFillColour, FieldTextColour, FieldBackground,
                        FieldFill, current.terminators, current.displayMode, text);
    });
    // The console is read only after WithKeys is done, so these values are the state in which
    // editing ended.
    return {returned, key, S(text), ConsoleCursorColumn(), ConsoleCursorRow(), CursorStartLine, ConsoleAttribute()};
}

// The field as it must stand: what is shown of the text in white on red, the
// empty cells light shade in light grey on red.
void ExpectField(const std::string& shown, int width = FieldWidth) {
    // A text longer than the field is compared over its first width cells only, which leaves no
    // empty cells to check after it.
    int length = int(shown.size()) < width ? int(shown.size()) : width;
    EXPECT_EQ(Chars(FieldColumn, FieldRow, length), shown.substr(0, size_t(length)));
    EXPECT_TRUE(AllAttr(FieldColumn, FieldRow, length, 79));
    EXPECT_EQ(Chars(FieldColumn + length, FieldRow, width - length), std::string(size_t(width - length), FieldFill));
    EXPECT_TRUE(AllAttr(FieldColumn + length, FieldRow, width - length, 71));
}

class Editor : public testing::Test {
protected:
    void SetUp() override {
        Start();
        // A marker right of the field, where a field of ordinary text must
        // not write.
        ConsoleMoveCursor(ScreenColumns, FieldRow);
        // Writing the marker changes the console's state, so the cursor is put back at the top
        // left afterwards; EditField then has to place it by itself.
        ConsoleWriteChar('|');
        ConsoleMoveCursor(1, 1);
    }
};

// One row of the editing table: the text before, the keys and what must stand afterwards. The last
// two members have defaults, so a row names them only when it ends in overwrite mode or uses
// another terminator set.
struct KeyCase {
    const char* name;
    std::string before;
    std::vector<int> keys;  // Enter follows them
    std::string after;
    int column;  // of the cursor when editing ended
    bool insertMode = true;
    TerminatorKeys terminators = enterOrEsc;
};
// GoogleTest finds this overload by the type of its argument and uses it to print a failing row in
// readable form.
void PrintTo(const KeyCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("before", c.before), Field("keys", c.keys), Field("after", c.after),
             Field("column", c.column), Field("insert mode", c.insertMode), Field("terminators", Codes(c.terminators)));
}

class EditorKeys : public Editor, public testing::WithParamInterface<KeyCase> {};

TEST_P(EditorKeys, EditTheText) {
    const KeyCase& c = GetParam();
    std::vector<int> keys = c.keys;
    // Enter is added here, so a row's own terminator set has to contain KeyEnter, or the keys
    // would run out.
    keys.push_back(KeyEnter);
    Call call;
    call.text = c.before;
    call.terminators = c.terminators;
    Result r = Edit(call, keys);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.key, KeyEnter);
    EXPECT_EQ(r.text, c.after);
    // For these rows the screen must agree with the returned text, which catches an edit that
    // changes one but not the other.
    ExpectField(c.after);
    EXPECT_EQ(r.column, c.column);
    EXPECT_EQ(r.row, FieldRow);
    EXPECT_EQ(r.startLine, c.insertMode ? 6 : 0) << "underline in insert mode, block in overwrite mode";
    EXPECT_EQ(CursorEndLine, 7);
    EXPECT_EQ(r.attribute, 79) << "text colour on the background";
    EXPECT_EQ(CharAt(ScreenColumns, FieldRow), '|');
}

// A text that just fills the field. It is defined before the table because the rows copy it while
// they are initialised.
const std::string full(FieldWidth, 'w');
// Editing starts in insert mode with the cursor after the text. In InsertInTheMiddle, "ac" puts it
// at FieldColumn + 2, Left moves it to + 1, and "b" goes in there, which gives "abc" and moves the
// cursor back to + 2. With a full text the cursor rests one cell past the field, at FieldColumn +
// FieldWidth; insertion is then refused at any position, while overwriting inside the text still
// works. Backspace and printable codes edit even when they are in the terminator set.
const KeyCase keyCases[] = {
    {"TypeIntoEmpty", "", {'a', 'b', 'c'}, "abc", FieldColumn + 3},
    {"InsertInTheMiddle", "ac", {0, ScanLeft, 'b'}, "abc", FieldColumn + 2},
    {"HomeThenInsert", "bc", {0, ScanHome, 'a'}, "abc", FieldColumn + 1},
    {"EndAfterHome", "ab", {0, ScanHome, 0, ScanEnd, 'c'}, "abc", FieldColumn + 3},
    {"LeftStopsAtTheStart", "ab", {0, ScanHome, 0, ScanLeft, 'x'}, "xab", FieldColumn + 1},
    {"RightStopsAfterTheText", "ab", {0, ScanRight, 'x'}, "abx", FieldColumn + 3},
    {"RightMovesOn", "ab", {0, ScanHome, 0, ScanRight, 'x'}, "axb", FieldColumn + 2},
    {"OverwriteAfterIns", "abc", {0, ScanHome, 0, ScanIns, 'x', 'y'}, "xyc", FieldColumn + 2, false},
    {"OverwriteAppendsAtTheEnd", "ab", {0, ScanIns, 'c', 'd'}, "abcd", FieldColumn + 4, false},
    {"InsTwiceInsertsAgain", "ab", {0, ScanIns, 0, ScanIns, 0, ScanHome, 'x'}, "xab", FieldColumn + 1},
    {"DelInTheMiddle", "abc", {0, ScanHome, 0, ScanDel}, "bc", FieldColumn},
    {"DelAtTheEndRemovesNothing", "ab", {0, ScanDel}, "ab", FieldColumn + 2},
    {"BackspaceAtTheEnd", "abc", {KeyBackspace}, "ab", FieldColumn + 2},
    {"BackspaceInTheMiddle", "abc", {0, ScanLeft, KeyBackspace}, "ac", FieldColumn + 1},
    {"BackspaceAtTheStartDoesNothing", "ab", {0, ScanHome, KeyBackspace}, "ab", FieldColumn},
    {"Code127IsPrintable", "", {127}, "\x7f", FieldColumn + 1},
    {"HighCodesArePrintable", "", {128, 255, 176}, "\x80\xFF\xB0", FieldColumn + 3},
    {"ControlCodesIgnored", "ab", {1, KeyTab, 10, 31, 12}, "ab", FieldColumn + 2},
    {"OtherExtendedKeysIgnored", "ab", {0, ScanUp, 0, ScanPgUp, 0, ScanF1, 0, ScanDown, 0, ScanAltEsc}, "ab",
     FieldColumn + 2},
    {"BackspaceNeverEnds", "ab", {KeyBackspace}, "a", FieldColumn + 1, true, Keys({KeyEnter, KeyBackspace})},
    {"PrintableNeverEnds", "", {'a', ' '}, "a ", FieldColumn + 2, true, Keys({KeyEnter, 'a', ' '})},
    {"FortyFourthRefusedInInsertMode", full, {'x'}, full, FieldColumn + FieldWidth},
    {"FortyFourthRefusedInOverwriteMode", full, {0, ScanIns, 'x'}, full, FieldColumn + FieldWidth, false},
    {"InsertRefusedWhenFullEvenInside", full, {0, ScanHome, 'x'}, full, FieldColumn},
    {"OverwriteWorksWhenFull", full, {0, ScanLeft, 0, ScanIns, 'x'}, full.substr(0, FieldWidth - 1) + "x",
     FieldColumn + FieldWidth, false},
    {"TypingFillsTheField", "", std::vector<int>(FieldWidth, 'q'), std::string(FieldWidth, 'q'),
     FieldColumn + FieldWidth},
};
// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, EditorKeys, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// One row of the terminator table. Unlike in KeyCase, keys is the whole script and has to bring
// the terminator itself.
struct EndCase {
    const char* name;
    TerminatorKeys terminators;
    std::vector<int> keys;
    uint8_t result;
    std::string text;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("terminators", Codes(c.terminators)), Field("keys", c.keys), Field("result", c.result),
             Field("text", c.text));
}

class EditorEnds : public Editor, public testing::WithParamInterface<EndCase> {};

TEST_P(EditorEnds, OnATerminatorOnly) {
    const EndCase& c = GetParam();
    Call call;
    // The cursor starts after these two letters, so a typed key is appended and Backspace removes
    // the "b".
    call.text = "ab";
    call.terminators = c.terminators;
    Result r = Edit(call, c.keys);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.key, c.result);
    EXPECT_EQ(r.text, c.text) << "the text stays as edited";
    // With no key left over, the editor cannot have stopped at an earlier key of the script.
    EXPECT_EQ(KeyboardWaiting(), 0);
}

// A set holds plain codes and scan codes alike. In ScanCodeOfAPrintable the plain 'M' is typed as
// text although 77 is in the set, and the 0 followed by 77 then ends editing, which gives "abM".
// Where Enter is not in the set it is passed over like other control codes.
const EndCase endCases[] = {
    {"Enter", enterOrEsc, {'c', KeyEnter}, KeyEnter, "abc"},
    {"EscKeepsTheEdit", enterOrEsc, {KeyBackspace, KeyEsc}, KeyEsc, "a"},
    {"ControlCodeInTheSet", Keys({KeyTab}), {KeyEnter, KeyTab}, KeyTab, "ab"},
    {"ExtendedKeyGivesItsScanCode", Keys({ScanF1}), {KeyEnter, 0, ScanF1}, ScanF1, "ab"},
    {"TerminatorTestedBeforeHome", Keys({ScanHome}), {0, ScanHome}, ScanHome, "ab"},
    {"ScanCodeOfAPrintable", Keys({'M'}), {'M', 0, 'M'}, 'M', "abM"},
};
INSTANTIATE_TEST_SUITE_P(Terminators, EditorEnds, testing::ValuesIn(endCases),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST_F(Editor, EmptyFieldStartsInsertingAtItsFirstCell) {
    int column = 0, row = 0;
    uint8_t startLine = 99;
    // 99 marks that no key has been read yet. The hook runs at each key read, and the test wants
    // the screen as it is before the first key has any effect.
    atKeyRead = [&] {
        if (startLine != 99) return;
        column = ConsoleCursorColumn();
        row = ConsoleCursorRow();
        startLine = CursorStartLine;
        ExpectField("");
    };
    BiosSetCursorType(CursorOff, 0);
    ASSERT_TRUE(Edit({}, {KeyEnter}).returned);
    EXPECT_EQ(column, FieldColumn);
    EXPECT_EQ(row, FieldRow);
    EXPECT_EQ(startLine, 6);
}

TEST_F(Editor, MaskedModeShowsOneSquarePerCharacter) {
    Call call;
    call.text = "ab";
    call.displayMode = DisplayMasked;
    Result r = Edit(call, {'c', 0, ScanHome, KeyBackspace, 0, ScanDel, 'x', KeyEnter});
    EXPECT_EQ(r.text, "xbc");
    ExpectField(std::string(3, char(GlyphSmallSquare)));
    EXPECT_EQ(r.column, FieldColumn + 1);
}

TEST_F(Editor, WidthZeroPaintsOnlyTheText) {
    Call call;
    call.text = "abc";
    call.width = 0;
    // "x" is refused in insert mode at the end and "y" in overwrite mode at the start, since even
    // the first position lies beyond a width of 0.
    Result r = Edit(call, {'x', 0, ScanHome, 0, ScanIns, 'y', KeyEnter});
    EXPECT_EQ(r.text, "abc") << "no printable key is accepted";
    EXPECT_EQ(Chars(FieldColumn, FieldRow, 3), "abc");
    EXPECT_TRUE(AllAttr(FieldColumn, FieldRow, 3, 79));
    // The cell after the text keeps the blank and the attribute 7, so no fill is painted for a
    // field without width.
    EXPECT_EQ(CharAt(FieldColumn + 3, FieldRow), ' ');
    EXPECT_EQ(AttrAt(FieldColumn + 3, FieldRow), 7);
}

TEST_F(Editor, DelAfterAFullTextPaintsNothingRightOfTheField) {
    Call call;
    call.text = full;
    // The cursor stands after the last character, where Del has nothing to remove.
    Result r = Edit(call, {0, ScanDel, KeyEnter});
    EXPECT_EQ(r.text, full);
    ExpectField(full);
    EXPECT_EQ(CharAt(ScreenColumns, FieldRow), '|');
}

// A text longer than the field: 50 characters run from the field past
// column 80 onto the next row, where the last of them stands at LastColumn.
// A place right of column 80 is one the console refuses, so there the cursor
// stays where it stood; the text is repainted in the cells it stands in.
constexpr int FieldRowCells = ScreenColumns - FieldColumn + 1, NextRow = FieldRow + 1;
// Only the characters that do not fit on the field's row are counted here: if the row had 44
// cells, the last of the 50 would stand in column 6. The tests need at least one character on the
// next row.
constexpr int LongTextLength = 50, LastColumn = LongTextLength - FieldRowCells;

// The table is built outside any test object and cannot use the fixture's member, so this copy has
// to stay equal to LongText::text.
const std::string longText = std::string(40, 'a') + "bcdefghijk";

class LongText : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        ASSERT_EQ(int(longText.size()), LongTextLength);
    }
    // The cells from the field's first on, its row to column 80, then the next row.
    void ExpectShown(const std::string& shown) {
        EXPECT_EQ(Chars(FieldColumn, FieldRow, FieldRowCells) + Chars(1, NextRow, int(shown.size()) - FieldRowCells),
                  shown);
        EXPECT_TRUE(AllAttr(FieldColumn, FieldRow, FieldRowCells, 79));
        EXPECT_TRUE(AllAttr(1, NextRow, int(shown.size()) - FieldRowCells, 79));
    }
    Result EditLong(const std::vector<int>& keys) {
        Call call;
        call.text = longText;
        return Edit(call, keys);
    }
};

TEST_F(LongText, IsPaintedInFullAndRefusesInsertion) {
    Result r = EditLong({'x', 0, ScanHome, 'y', KeyEnter});
    EXPECT_EQ(r.text, longText);
    ExpectShown(longText);
    EXPECT_EQ(CharAt(LastColumn + 1, NextRow), ' ');
    EXPECT_EQ(r.column, FieldColumn) << "Home";
    EXPECT_EQ(r.row, FieldRow);
}

TEST_F(LongText, TheCursorStaysWhereItStoodForAPlaceRightOfColumn80) {
    std::vector<std::pair<int, int>> places;
    atKeyRead = [&] { places.push_back({ConsoleCursorColumn(), ConsoleCursorRow()}); };
    EditLong({0, ScanLeft, 0, ScanHome, 0, ScanEnd, KeyEnter});
    // Each key read: the 0 and the scan code of each extended key, then Enter.
    // The painted text left the cursor after its end; Left and End ask for
    // places right of column 80.
    const std::vector<std::pair<int, int>> expected = {
        {LastColumn + 1, NextRow}, {LastColumn + 1, NextRow}, {LastColumn + 1, NextRow}, {LastColumn + 1, NextRow},
        {FieldColumn, FieldRow},   {FieldColumn, FieldRow},   {FieldColumn, FieldRow}};
    EXPECT_EQ(places, expected);
}

TEST_F(LongText, OverwriteWorksUpToTheFieldsWidth) {
    Result r = EditLong({0, ScanHome, 0, ScanIns, 'z', 0, ScanEnd, 'y', KeyEnter});
    EXPECT_EQ(r.text, "z" + longText.substr(1));
    ExpectShown("z" + longText.substr(1));
}

struct DeletionCase {
    const char* name;
    std::vector<int> keys;
    std::string after;
    std::string shown;  // the cells from the field's first on, as ExpectShown reads them, one more than the text
    int column, row;    // of the cursor when editing ended
};
void PrintTo(const DeletionCase& c, std::ostream* os) {
    PrintRow(os, c.name, Field("keys", c.keys), Field("after", c.after), Field("column", c.column),
             Field("row", c.row));
}

class LongTextDeletion : public LongText, public testing::WithParamInterface<DeletionCase> {};

// The cell after the new end gets the fill character, in light grey on red,
// but for Del at the field's width + 1; the text's cells are white on red, a
// blank never written keeps the start's attribute.
TEST_P(LongTextDeletion, RepaintsTheTextAndTheCellAfterIt) {
    const DeletionCase& c = GetParam();
    Result r = EditLong(c.keys);
    EXPECT_EQ(r.text, c.after);
    EXPECT_EQ(Chars(FieldColumn, FieldRow, FieldRowCells) + Chars(1, NextRow, int(c.shown.size()) - FieldRowCells),
              c.shown);
    for (int i = 0; i < int(c.shown.size()); ++i) {
        int column = i < FieldRowCells ? FieldColumn + i : i - FieldRowCells + 1;
        int row = i < FieldRowCells ? FieldRow : NextRow;
        char cell = c.shown[size_t(i)];
        EXPECT_EQ(AttrAt(column, row), cell == char(FieldFill) ? 71 : cell == ' ' ? 7 : 79)
            << "at " << column << "," << row;
    }
    EXPECT_EQ(r.column, c.column);
    EXPECT_EQ(r.row, c.row);
}

// Home, then Right until the cursor stands at the field's width + 1.
std::vector<int> ToWidthPlusOne() {
    // Home gives position 1, and FieldWidth moves to the right give FieldWidth + 1, the first
    // position past the field's width.
    std::vector<int> keys = {0, ScanHome};
    for (int i = 0; i < FieldWidth; ++i) keys.insert(keys.end(), {0, ScanRight});
    return keys;
}

// The keys are taken by value, so the caller's script stays as it was and the longer one is
// returned.
std::vector<int> Then(std::vector<int> keys, std::initializer_list<int> more) {
    keys.insert(keys.end(), more);
    return keys;
}

const std::string fill(1, char(FieldFill));
const DeletionCase deletionCases[] = {
    {"BackspaceAtTheEnd", {KeyBackspace, KeyEnter}, longText.substr(0, LongTextLength - 1),
     longText.substr(0, LongTextLength - 1) + fill + " ", LastColumn + 1, NextRow},
    // End asked for a place right of column 80 and left the cursor at Home's;
    // the repaint still goes to the text's own cells.
    {"BackspaceAfterHomeAndEnd", {0, ScanHome, 0, ScanEnd, KeyBackspace, KeyEnter},
     longText.substr(0, LongTextLength - 1), longText.substr(0, LongTextLength - 1) + fill + " ", LastColumn + 1,
     NextRow},
    {"DelAtTheStart", {0, ScanHome, 0, ScanDel, KeyEnter}, longText.substr(1), longText.substr(1) + fill + " ",
     FieldColumn, FieldRow},
    // The text's old last cell keeps its character.
    {"DelAtWidthPlusOnePaintsNoFillCell", Then(ToWidthPlusOne(), {0, ScanDel, KeyEnter}),
     longText.substr(0, FieldWidth) + longText.substr(FieldWidth + 1),
     longText.substr(0, FieldWidth) + longText.substr(FieldWidth + 1) + longText.back() + " ", ScreenColumns, FieldRow},
};
INSTANTIATE_TEST_SUITE_P(Deletions, LongTextDeletion, testing::ValuesIn(deletionCases),
                         [](const testing::TestParamInfo<DeletionCase>& info) { return info.param.name; });

TEST_F(Editor, ReturnsOnlyOnATerminator) {
    // A letter, a control code, a cursor key and Backspace are all used up without ending the
    // edit. The macro passes only if the statement reports exactly one non-fatal failure with this
    // text, so a return from EditField would make the test fail.
    EXPECT_NONFATAL_FAILURE(Edit({}, {'a', KeyTab, 0, ScanEnd, KeyBackspace}), "out of keys");
}

}  // namespace
