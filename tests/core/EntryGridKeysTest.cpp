// The entry grid driven with the keyboard alone: cursor moves, commits, Esc.

#include "EntryGridTestWindow.h"

#include "core/entrygrid/EntryEditor.h"
#include "platform/widgets/UpDownControl.h"
#include "support/PharmacyTest.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace entrygridtest;

namespace {

using EntryGridKeys = EntryGridTest;

TEST_F(EntryGridKeys, OpensWithTheEditorOnTheFirstCode) {
    TestWindow& w = open(Kind::Request, 3);
    EXPECT_EQ(w.entry().Row(), 1);
    EXPECT_EQ(w.entry().Col(), 1);
    EXPECT_TRUE(editorOpen());
    EXPECT_TRUE(editorHasFocus());
    EXPECT_EQ(w.entry().EditorText(), "10021");
    EXPECT_TRUE(w.entry().cmdEntry()->isVisible());
}

// One key press: the starting cell, the key, the cell the cursor must reach, and whether the
// editor must then be open. lines is the number of filled lines passed to open.
struct Walk {
    const char* name;
    Kind kind;
    int lines;
    int row, col;
    int key;
    int toRow, toCol;
    bool editor;
};

// Cases print by name.
void PrintTo(const Walk& c, std::ostream* os) {
    *os << c.name;
}

class EntryGridWalk : public EntryGridKeys, public ::testing::WithParamInterface<Walk> {};

// End and Home step through the columns the window edits, wrapping at its last entry column;
// Up and Down change lines; the cash windows page by nine lines.
TEST_P(EntryGridWalk, MovesTheCursorAndPlacesTheEditor) {
    const Walk& walk = GetParam();
    TestWindow& w = open(walk.kind, walk.lines);
    w.entry().SetCurrentCell(walk.row, walk.col);
    press(walk.key);
    EXPECT_EQ(w.entry().Row(), walk.toRow);
    EXPECT_EQ(w.entry().Col(), walk.toCol);
    EXPECT_EQ(editorOpen(), walk.editor);
    // Without an editor, focus must stay on the grid itself.
    if (walk.editor)
        EXPECT_TRUE(editorHasFocus());
    else
        EXPECT_EQ(QApplication::focusWidget(), &w.grid());
    // Nothing was stored by moving.
    EXPECT_TRUE(w.commits.isEmpty());
}

const Walk kWalks[] = {
    // The ward-request window: columns 1, 2 (no editor), 3 and 5, then the next line.
    {"RequestEndFromCode", Kind::Request, 12, 1, 1, Qt::Key_End, 1, 2, false},
    {"RequestEndSkipsRequested", Kind::Request, 12, 1, 3, Qt::Key_End, 1, 5, true},
    {"RequestEndWraps", Kind::Request, 12, 1, 5, Qt::Key_End, 2, 1, true},
    {"RequestEndOnLastLine", Kind::Request, 12, 12, 5, Qt::Key_End, 12, 1, true},
    {"RequestHomeFromIssued", Kind::Request, 12, 1, 5, Qt::Key_Home, 1, 3, true},
    {"RequestHomeToDescription", Kind::Request, 12, 1, 3, Qt::Key_Home, 1, 2, false},
    {"RequestHomeOnCode", Kind::Request, 12, 1, 1, Qt::Key_Home, 1, 1, true},
    {"RequestUp", Kind::Request, 12, 3, 5, Qt::Key_Up, 2, 5, true},
    {"RequestDown", Kind::Request, 12, 3, 5, Qt::Key_Down, 4, 5, true},
    {"RequestUpOnFirstLine", Kind::Request, 12, 1, 5, Qt::Key_Up, 1, 5, false},
    {"RequestDownOnLastLine", Kind::Request, 12, 12, 5, Qt::Key_Down, 12, 5, false},
    // From a cell without an editor the grid's own Home and End make the same moves.
    {"RequestGridEndFromDescription", Kind::Request, 12, 1, 2, Qt::Key_End, 1, 3, true},
    // The manual posting window: 1, 2, 3, 4, then the next line; remarks also wrap.
    {"ManualEndToQuantity", Kind::Manual, 5, 1, 3, Qt::Key_End, 1, 4, true},
    {"ManualEndWraps", Kind::Manual, 5, 1, 4, Qt::Key_End, 2, 1, true},
    {"ManualEndFromRemarks", Kind::Manual, 5, 1, 7, Qt::Key_End, 2, 1, true},
    {"ManualEndOnLastLine", Kind::Manual, 5, 30, 4, Qt::Key_End, 30, 1, true},
    {"ManualHomeFromRemarks", Kind::Manual, 5, 1, 7, Qt::Key_Home, 1, 4, true},
    // The cash windows: 1, 2, 4, 6 (stock is not editable), nine-line pages.
    {"CashEndFromCode", Kind::Cash, 5, 1, 1, Qt::Key_End, 1, 2, true},
    {"CashEndSkipsStock", Kind::Cash, 5, 1, 4, Qt::Key_End, 1, 6, true},
    {"CashEndFromAmount", Kind::Cash, 5, 1, 6, Qt::Key_End, 2, 1, true},
    {"CashHomeFromAmount", Kind::Cash, 5, 1, 6, Qt::Key_Home, 1, 4, true},
    {"CashPageUp", Kind::Cash, 5, 12, 4, Qt::Key_PageUp, 3, 4, true},
    {"CashPageUpNearTop", Kind::Cash, 5, 10, 4, Qt::Key_PageUp, 1, 4, true},
    {"CashPageDown", Kind::Cash, 5, 20, 4, Qt::Key_PageDown, 29, 4, true},
    {"CashPageDownNearEnd", Kind::Cash, 5, 25, 4, Qt::Key_PageDown, 30, 4, true},
};

// The name field becomes each case's test name.
INSTANTIATE_TEST_SUITE_P(Keys, EntryGridWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST_F(EntryGridKeys, EnterCommitsTheQuantityAndGoesToTheNextLine) {
    TestWindow& w = open(Kind::Manual, 5);
    w.entry().SetCurrentCell(1, 4);
    type("3");
    press(Qt::Key_Return);
    EXPECT_EQ(w.grid().TextMatrix(1, 4), "3");
    EXPECT_EQ(w.grid().TextMatrix(1, 6), "7.50");
    EXPECT_EQ(w.lblTotal->text(), " 7.50");
    EXPECT_EQ(w.commits, QStringList{"1,4=3"});
    EXPECT_EQ(w.entry().Row(), 2);
    EXPECT_EQ(w.entry().Col(), 1);
    EXPECT_TRUE(editorHasFocus());
    // The manual window saves once one line is complete.
    EXPECT_TRUE(w.cmdSave->isEnabled());

    // A whole line keyed in: code, dosage, quantity, each committed with Enter.
    type("10230");
    press(Qt::Key_Return);
    EXPECT_EQ(w.entry().Col(), 2);
    press(Qt::Key_End);
    type("bid");
    press(Qt::Key_Return);
    EXPECT_EQ(w.entry().Col(), 4);
    type("10");
    press(Qt::Key_Enter);
    EXPECT_EQ(w.grid().TextMatrix(2, 3), "BID");
    EXPECT_EQ(w.grid().TextMatrix(2, 4), "10");
    EXPECT_EQ(w.grid().TextMatrix(2, 6), "67.50");
    EXPECT_EQ(w.lblTotal->text(), " 75.00");
    EXPECT_EQ(w.entry().Row(), 3);
}

TEST_F(EntryGridKeys, RequestLinesSaveOnlyWhenEveryLineIsIssued) {
    TestWindow& w = open(Kind::Request, 2);
    w.entry().SetCurrentCell(1, 5);
    type("2");
    press(Qt::Key_Return);
    EXPECT_EQ(w.grid().TextMatrix(1, 7), "5.00");
    EXPECT_EQ(w.entry().Row(), 2);
    EXPECT_EQ(w.entry().Col(), 1);
    EXPECT_TRUE(w.entry().cmdEntry()->isVisible());
    EXPECT_FALSE(w.cmdSave->isEnabled());

    w.entry().SetCurrentCell(2, 5);
    type("4");
    press(Qt::Key_Return);
    EXPECT_EQ(w.grid().TextMatrix(2, 7), "27.00");
    EXPECT_EQ(w.lblTotal->text(), " 32.00");
    EXPECT_TRUE(w.cmdSave->isEnabled());
}

// The window refuses an issued quantity of 0. Nothing is committed, the cursor and the editor stay
// with the typed text, and no move to the next cell is left waiting.
TEST_F(EntryGridKeys, RefusedCommitKeepsTheEditorAndItsText) {
    TestWindow& w = open(Kind::Request, 3);
    w.entry().SetCurrentCell(2, 5);
    type("0");
    press(Qt::Key_Return);
    EXPECT_TRUE(w.commits.isEmpty());
    EXPECT_EQ(w.entry().Row(), 2);
    EXPECT_EQ(w.entry().Col(), 5);
    EXPECT_TRUE(editorOpen());
    EXPECT_TRUE(editorHasFocus());
    EXPECT_EQ(w.entry().EditorText(), "0");
    EXPECT_FALSE(w.entry().MovePending(EntryGrid::Move::NextCell));
}

// failNextCommit makes only the next commit fail. Its message must be shown, the cell keeps 0, and
// the editor keeps the typed 4, so a second Return stores it.
TEST_F(EntryGridKeys, AFailingCommitIsShownAndLosesNothing) {
    TestWindow& w = open(Kind::Request, 3);
    w.entry().SetCurrentCell(2, 5);
    type("4");
    w.failNextCommit = true;
    messages.expect("database is locked");
    press(Qt::Key_Return);
    messages.verify();
    EXPECT_EQ(w.grid().TextMatrix(2, 5), "0");
    EXPECT_TRUE(editorOpen());
    EXPECT_EQ(w.entry().EditorText(), "4");
    // The next try goes through.
    press(Qt::Key_Return);
    EXPECT_EQ(w.grid().TextMatrix(2, 5), "4");
}

// Enter on the dosage column runs the lookup; the text is stored in capitals and the cursor jumps
// past column 4 to 5. An emptied editor still runs a lookup, but the cell keeps TID and the cursor
// stays in column 3.
TEST_F(EntryGridKeys, EnterOnALookupColumnRunsTheLookup) {
    TestWindow& w = open(Kind::Request, 3);
    w.entry().SetCurrentCell(1, 3);
    type("bid");
    press(Qt::Key_Return);
    EXPECT_EQ(w.lookups, 1);
    EXPECT_EQ(w.grid().TextMatrix(1, 3), "BID");
    EXPECT_EQ(w.entry().Col(), 5);

    // An empty lookup takes nothing; the editor stays.
    w.entry().SetCurrentCell(2, 3);
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    EXPECT_EQ(w.lookups, 2);
    EXPECT_EQ(w.grid().TextMatrix(2, 3), "TID");
    EXPECT_EQ(w.entry().Col(), 3);
    EXPECT_TRUE(editorHasFocus());
}

TEST_F(EntryGridKeys, TypingInTheGridGoesOnInTheEditor) {
    TestWindow& w = open(Kind::Request, 3);
    w.entry().SetCurrentCell(1, 5);
    press(Qt::Key_Up); // line 1: the editor hides and nothing moves
    ASSERT_FALSE(editorOpen());
    ASSERT_EQ(QApplication::focusWidget(), &w.grid());
    type("12");
    EXPECT_TRUE(editorOpen());
    EXPECT_EQ(w.entry().Row(), 1);
    EXPECT_EQ(w.entry().EditorText(), "12");
    press(Qt::Key_Return);
    EXPECT_EQ(w.grid().TextMatrix(1, 5), "12");
}

TEST_F(EntryGridKeys, EnterInTheGridReopensTheEditor) {
    TestWindow& w = open(Kind::Manual, 3);
    w.entry().SetCurrentCell(30, 4);
    press(Qt::Key_Down);
    ASSERT_FALSE(editorOpen());
    press(Qt::Key_Return);
    EXPECT_TRUE(editorOpen());
    EXPECT_TRUE(editorHasFocus());
    EXPECT_EQ(w.entry().Row(), 30);
}

// A move key leaves what was typed behind, uncommitted, also on the first and the last line
// where nothing can move: the editor placed there again shows its cell, not the typed text.
TEST_F(EntryGridKeys, AMoveThatCannotMoveStillLeavesTheTypedTextBehind) {
    TestWindow& w = open(Kind::Manual, 3);
    for (const auto& [row, key] : {std::pair(1, Qt::Key_Up), std::pair(30, Qt::Key_Down)}) {
        w.entry().SetCurrentCell(row, 4);
        const QString cell = w.grid().TextMatrix(row, 4);
        type("6");
        press(key);
        ASSERT_FALSE(editorOpen());
        press(Qt::Key_Return);
        EXPECT_TRUE(editorOpen());
        EXPECT_EQ(w.entry().Row(), row);
        EXPECT_EQ(w.entry().EditorText(), cell) << row;
        EXPECT_EQ(w.grid().TextMatrix(row, 4), cell) << row;
    }
    EXPECT_TRUE(w.commits.isEmpty());
}

// After PageDown the grid has scrolled to show the new current line, and the editor stands at the
// top of that line's cell.
TEST_F(EntryGridKeys, GridPageKeysKeepTheEditorOnTheVisibleCurrentLine) {
    TestWindow& w = open(Kind::Request, 14);
    w.entry().SetCurrentCell(1, 5);
    press(Qt::Key_PageDown);
    const int row = w.entry().Row();
    EXPECT_GT(row, 1);
    EXPECT_TRUE(w.grid().RowIsVisible(row));
    ASSERT_TRUE(editorOpen());
    EXPECT_EQ(w.entry().txtEntry()->geometry().top(), w.grid().cellRect(row, 5).top());
    press(Qt::Key_PageUp);
    EXPECT_EQ(w.entry().Row(), 1);
    EXPECT_TRUE(editorOpen());
}

TEST_F(EntryGridKeys, DownPastTheVisibleLinesScrollsAndEditsThatLine) {
    TestWindow& w = open(Kind::Request, 14);
    w.entry().SetCurrentCell(1, 5);
    for (int i = 0; i < 13; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(w.entry().Row(), 14);
    ASSERT_TRUE(editorOpen());
    EXPECT_TRUE(w.grid().RowIsVisible(14));
    EXPECT_EQ(w.entry().txtEntry()->geometry().top(), w.grid().cellRect(14, 5).top());
    EXPECT_EQ(w.entry().EditorText(), "0");
}

// Esc in the editor closes the window the way its Exit button does.
TEST_F(EntryGridKeys, EscClicksExit) {
    TestWindow& w = open(Kind::Request, 3);
    ASSERT_TRUE(editorHasFocus());
    press(Qt::Key_Escape);
    EXPECT_TRUE(w.closedByExit);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(EntryGridKeys, EscFromTheGridClicksExit) {
    TestWindow& w = open(Kind::Manual, 3);
    w.entry().SetCurrentCell(1, 2);
    ASSERT_EQ(QApplication::focusWidget(), &w.grid());
    press(Qt::Key_Escape);
    EXPECT_TRUE(w.closedByExit);
}

// In a request grid, Space on a column without an editor counts as one double click for the
// window.
TEST_F(EntryGridKeys, SpaceInARequestGridActsAsADoubleClick) {
    TestWindow& w = open(Kind::Request, 3);
    w.entry().SetCurrentCell(1, 2);
    press(Qt::Key_Space);
    EXPECT_EQ(w.gridDoubleClicks, 1);

    // In the manual window Space is an ordinary key: it opens the editor and types a blank.
    TestWindow& manual = open(Kind::Manual, 3);
    manual.entry().SetCurrentCell(1, 3);
    press(Qt::Key_Up);
    press(Qt::Key_Space);
    EXPECT_EQ(manual.gridDoubleClicks, 0);
    EXPECT_TRUE(editorOpen());
}

} // namespace
