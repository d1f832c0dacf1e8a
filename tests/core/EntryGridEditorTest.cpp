// The floating editor: where it stands, which control goes with it, what it takes, the spinner,
// the mouse, and what a scroll does to a text not yet committed.

#include "EntryGridTestWindow.h"

#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/LineMarkers.h"
#include "platform/widgets/UpDownControl.h"
#include "support/CutText.h"
#include "support/Keys.h"
#include "support/PharmacyTest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace entrygridtest;

namespace {

class EntryGridEditor : public EntryGridTest {
protected:
    EntryEditor& editor() { return *window->entry().txtEntry(); }
};

enum class Companion { None, Button, Spinner };

struct Placement {
    int col;
    bool editor;
    Companion companion;
};

// The ward-request window's columns: which open the editor, and with what beside it.
TEST_F(EntryGridEditor, PlacesTheEditorOverTheCellWithItsColumnsControl) {
    const Placement cases[] = {
        {1, true, Companion::Button}, {2, false, Companion::None},   {3, true, Companion::Button},
        {4, false, Companion::None},  {5, true, Companion::Spinner}, {6, false, Companion::None},
        {7, false, Companion::None},  {8, false, Companion::None},   {11, false, Companion::None},
        {12, false, Companion::None}, {13, false, Companion::None},  {19, false, Companion::None},
        {22, false, Companion::None},
    };
    TestWindow& w = open(Kind::Request, 4);
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.col);
        w.entry().SetCurrentCell(2, c.col);
        EXPECT_EQ(w.entry().EditorShown(), c.editor);
        EXPECT_EQ(w.entry().cmdEntry()->isVisible(), c.companion == Companion::Button);
        EXPECT_EQ(w.entry().UpDown()->isVisible(), c.companion == Companion::Spinner);
        if (!c.editor)
            continue;
        const QRect cell = w.grid().cellRect(2, c.col);
        const QRect box = editor().geometry();
        QWidget* side = c.companion == Companion::Button
                            ? static_cast<QWidget*>(w.entry().cmdEntry())
                            : w.entry().UpDown();
        EXPECT_EQ(box.topLeft(), cell.topLeft());
        EXPECT_EQ(box.height(), cell.height());
        EXPECT_EQ(side->geometry().left(), box.right() + 1);
        // Over its cell, or past it where its text needs more (a code in the narrow code column).
        EXPECT_GE(side->geometry().right(), cell.right());
        EXPECT_TRUE(support::showsWholeText(editor()));
        EXPECT_EQ(side->geometry().height(), cell.height());
        EXPECT_EQ(QApplication::focusWidget(), &editor());
        EXPECT_EQ(editor().selectedText(), editor().text());
    }
}

// A marked line keeps its markers until the window closes: neither a cancelled nor a delayed
// line takes an editor.
TEST_F(EntryGridEditor, MarkedLinesTakeNoEditor) {
    TestWindow& w = open(Kind::Request, 4);
    w.grid().setTextMatrix(2, 3, LineMarkers::CANCELLED);
    w.grid().setTextMatrix(3, 3, LineMarkers::DELAYED);
    for (int col : {1, 3, 5}) {
        w.entry().SetCurrentCell(2, col);
        EXPECT_FALSE(w.entry().EditorShown()) << col;
        w.entry().SetCurrentCell(3, col);
        EXPECT_FALSE(w.entry().EditorShown()) << col;
        w.entry().SetCurrentCell(1, col);
        EXPECT_TRUE(w.entry().EditorShown()) << col;
    }
    // Walking down onto the cancelled line leaves the cursor there without an editor.
    w.entry().SetCurrentCell(1, 5);
    press(Qt::Key_Down);
    EXPECT_EQ(w.entry().Row(), 2);
    EXPECT_FALSE(w.entry().EditorShown());
}

struct Typed {
    const char* name;
    Kind kind;
    int col;
    const char* keys;
    const char* expected;
};

// Cases print by name.
void PrintTo(const Typed& c, std::ostream* os) {
    *os << c.name;
}

class EntryGridTyping : public EntryGridEditor, public ::testing::WithParamInterface<Typed> {};

// Letters come out in capitals; quantities take digits and one decimal point only, so no quote,
// sign or letter ever reaches a number conversion or a statement; lengths are limited.
TEST_P(EntryGridTyping, FiltersWhatIsTyped) {
    const Typed& t = GetParam();
    TestWindow& w = open(t.kind, 3);
    w.entry().SetCurrentCell(1, t.col);
    const QString cell = w.grid().TextMatrix(1, t.col);
    press(Qt::Key_Backspace);
    type(QString::fromLatin1(t.keys));
    EXPECT_EQ(editor().text(), QString::fromLatin1(t.expected));
    // Typing alone stores nothing.
    EXPECT_EQ(w.grid().TextMatrix(1, t.col), cell);
}

const Typed kTyped[] = {
    {"RemarksInCapitals", Kind::Manual, 7, "give with meals", "GIVE WITH MEALS"},
    {"QuantityDigitsOnly", Kind::Manual, 4, "1a'2\"-x", "12"},
    {"QuantityOneDecimalPoint", Kind::Manual, 4, "2.5.1", "2.51"},
    {"QuantityAtMostFive", Kind::Manual, 4, "1234567", "12345"},
    {"DosageAtMostEight", Kind::Manual, 3, "q8h prn please", "Q8H PRN "},
    {"IssuedQuantityFiltered", Kind::Request, 5, "3 tabs;", "3"},
    {"CodeTakesAnything", Kind::Request, 1, "abc-12'", "ABC-12'"},
    {"CashAmountIsReadOnly", Kind::Cash, 6, "99", ""},
};

INSTANTIATE_TEST_SUITE_P(Editor, EntryGridTyping, ::testing::ValuesIn(kTyped),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// A quantity takes from the clipboard, a drop or a text set into the editor what it takes from the
// keys: a number, and nothing else in any part.
TEST_F(EntryGridEditor, AQuantityTakesOnlyANumberWhicheverWayItComes) {
    TestWindow& w = open(Kind::Manual, 3);
    w.entry().SetCurrentCell(1, 4);
    for (const support::Into way : support::kEveryWayInto) {
        SCOPED_TRACE(support::nameOf(way));
        editor().clear();
        support::putInto(editor(), QStringLiteral("5'; delete"), way);
        EXPECT_EQ(editor().text(), "");
        support::putInto(editor(), QStringLiteral("123456"), way);
        EXPECT_EQ(editor().text(), "");
        support::putInto(editor(), QStringLiteral("12.5"), way);
        EXPECT_EQ(editor().text(), "12.5");
    }
}

TEST_F(EntryGridEditor, AGivenTextLongerThanTheLimitCanBeShortened) {
    TestWindow& w = open(Kind::Manual, 3);
    w.grid().setTextMatrix(1, 3, QStringLiteral("Q4H PRN FEVER"));
    w.entry().SetCurrentCell(1, 3);
    EXPECT_EQ(editor().text(), "Q4H PRN FEVER");
    press(Qt::Key_Right); // to the end of the text
    press(Qt::Key_Backspace);
    EXPECT_EQ(editor().text(), "Q4H PRN FEVE");
    type("x");
    EXPECT_EQ(editor().text(), "Q4H PRN FEVE");
}

struct Spin {
    const char* text;
    const char* down;
    const char* up;
};

TEST_F(EntryGridEditor, SpinnerStepsOnTheEditorsLeadingNumber) {
    const Spin cases[] = {
        {"2", "1", "3"},     {"2.5", "1.5", "3"},  {"3.5", "2.5", "5"},
        {"0.4", "0.4", "1"}, {"0.6", "0.6", "2"},  {"", "", "1"},
        {"XXX", "XXX", "1"}, {"7 tabs", "6", "8"}, {"0", "0", "1"},
    };
    for (const Spin& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EntryGrid::SpinDown(QString::fromLatin1(c.text)), QString::fromLatin1(c.down));
        EXPECT_EQ(EntryGrid::SpinUp(QString::fromLatin1(c.text)), QString::fromLatin1(c.up));
    }
}

TEST_F(EntryGridEditor, SpinnerChangesTheEditorNotTheCell) {
    TestWindow& w = open(Kind::Request, 3);
    w.entry().SetCurrentCell(1, 5);
    ASSERT_TRUE(w.entry().UpDown()->isVisible());
    QTest::mouseClick(w.entry().UpDown()->upButton(), Qt::LeftButton);
    QTest::mouseClick(w.entry().UpDown()->upButton(), Qt::LeftButton);
    EXPECT_EQ(editor().text(), "2");
    QTest::mouseClick(w.entry().UpDown()->downButton(), Qt::LeftButton);
    EXPECT_EQ(editor().text(), "1");
    EXPECT_EQ(w.grid().TextMatrix(1, 5), "0");
    EXPECT_EQ(QApplication::focusWidget(), &editor());
    press(Qt::Key_Return);
    EXPECT_EQ(w.grid().TextMatrix(1, 5), "1");
}

// The program changing the cell under the open editor (a discount, a price change) shows in the
// editor, and Enter then keeps the new value; a refused commit leaves what was typed.
TEST_F(EntryGridEditor, AnOpenEditorTakesWhatTheProgramWritesInItsCell) {
    TestWindow& w = open(Kind::Request, 3);
    w.entry().SetCurrentCell(1, 5);
    type("3");
    w.grid().setTextMatrix(1, 5, "2");
    EXPECT_EQ(editor().text(), "2");
    w.grid().setTextMatrix(2, 5, "7"); // another cell: the editor keeps its text
    EXPECT_EQ(editor().text(), "2");
    press(Qt::Key_Return);
    EXPECT_EQ(w.grid().TextMatrix(1, 5), "2");

    w.entry().SetCurrentCell(2, 5);
    editor().selectAll();
    type("0");
    press(Qt::Key_Return); // refused by the window
    EXPECT_TRUE(w.entry().EditorShown());
    EXPECT_EQ(editor().text(), "0");
    EXPECT_EQ(w.grid().TextMatrix(2, 5), "7");
}

TEST_F(EntryGridEditor, MouseClickOpensTheEditorAndDoubleClickCommits) {
    TestWindow& w = open(Kind::Request, 4);
    QTest::mouseClick(w.grid().viewport(), Qt::LeftButton, {}, w.grid().cellRect(3, 3).center());
    EXPECT_EQ(w.entry().Row(), 3);
    EXPECT_EQ(w.entry().Col(), 3);
    ASSERT_TRUE(w.entry().EditorShown());
    EXPECT_TRUE(w.entry().cmdEntry()->isVisible());

    w.entry().SetCurrentCell(3, 5);
    type("2");
    QTest::mouseDClick(&editor(), Qt::LeftButton);
    EXPECT_EQ(w.grid().TextMatrix(3, 5), "2");
    EXPECT_EQ(w.entry().Row(), 4);

    // The "..." button runs the lookup.
    w.entry().SetCurrentCell(4, 1);
    QTest::mouseClick(w.entry().cmdEntry(), Qt::LeftButton);
    EXPECT_EQ(w.lookups, 1);
}

TEST_F(EntryGridEditor, DoubleClickOnTheGridGoesToTheWindow) {
    TestWindow& w = open(Kind::Request, 4);
    const QPoint amount = w.grid().cellRect(2, 7).center();
    QTest::mouseClick(w.grid().viewport(), Qt::LeftButton, {}, amount);
    QTest::mouseDClick(w.grid().viewport(), Qt::LeftButton, {}, amount);
    EXPECT_EQ(w.gridDoubleClicks, 1);
    EXPECT_EQ(w.grid().MouseCol(), 7);
}

TEST_F(EntryGridEditor, ScrollKeepsATypedQuantityOnlyWhereTheWindowSaysSo) {
    TestWindow& manual = open(Kind::Manual, 5);
    manual.entry().SetCurrentCell(2, 4);
    type("7");
    manual.grid().verticalScrollBar()->setValue(3);
    EXPECT_EQ(manual.grid().TextMatrix(2, 4), "7");
    EXPECT_EQ(manual.grid().TextMatrix(2, 6), "");
    EXPECT_FALSE(manual.entry().EditorShown());
    EXPECT_EQ(QApplication::focusWidget(), &manual.grid());

    TestWindow& request = open(Kind::Request, 14);
    request.entry().SetCurrentCell(2, 5);
    type("7");
    request.grid().verticalScrollBar()->setValue(2);
    EXPECT_EQ(request.grid().TextMatrix(2, 5), "0");
    EXPECT_FALSE(request.entry().EditorShown());
}

// A text typed on one line and left there never lands on the line the cursor moves to, however
// the grid scrolls on the way.
TEST_F(EntryGridEditor, AnUncommittedQuantityStaysOnItsOwnLine) {
    TestWindow& w = open(Kind::Manual, 5);
    w.entry().SetCurrentCell(2, 4);
    type("9");
    press(Qt::Key_PageDown);
    const int row = w.entry().Row();
    ASSERT_GT(row, 2);
    EXPECT_EQ(w.grid().TextMatrix(2, 4), "");
    EXPECT_EQ(w.grid().TextMatrix(row, 4), "");
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_PageUp);
    EXPECT_EQ(w.grid().TextMatrix(2, 4), "");
    EXPECT_EQ(w.grid().TextMatrix(1, 4), "");
}

TEST_F(EntryGridEditor, ToolTipShowsTheRemarksOfTheCurrentLine) {
    TestWindow& w = open(Kind::Request, 4);
    w.entry().SetCurrentCell(1, 5);
    QMouseEvent move(QEvent::MouseMove, QPointF(w.grid().cellRect(3, 2).center()),
                     w.grid().viewport()->mapToGlobal(QPointF(w.grid().cellRect(3, 2).center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.grid().viewport(), &move);
    EXPECT_EQ(w.grid().toolTip(), "REMARKS: FOR FEVER 38.5 AND ABOVE");
}

} // namespace
