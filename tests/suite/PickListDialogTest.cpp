/*
 * Checks the pick-list dialog as a user drives it: typing in the search box narrows the rows,
 * arrow and page keys move the current row while the text stays, and Enter, Return or a
 * double-click picks a code. Esc closes the dialog without a code. Some tests build the dialog
 * directly. Others register a handler with `modals.on`, which drives the dialog once it is shown
 * modally and returns its result. The component tests reach the dialog through each list
 * component's ShowList. A fixture helper records what the dialog opened with, and the last test
 * saves a picture and asks that no caption is cut.
 */
#include "DataComponentFixture.h"

#include "suite/PickListDialog.h"
#include "support/CutText.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

using suite::PickList;
using suite::PickListDialog;
using suitetest::DataComponentTest;

// Both lookups go by object name; findChild gives nullptr when the dialog has no such child.
QLineEdit* searchBox(QDialog& d) {
    return d.findChild<QLineEdit*>("txtSearch");
}
QTableView* listOf(QDialog& d) {
    return d.findChild<QTableView*>("grdList");
}

// 1,000 items: codes 10000 up, names cycling through a few words.
PickList thousandItems() {
    // Each word falls on every fifth row, so each word names 200 of the 1,000 rows; PARACETAMOL,
    // for example, is on codes 10001, 10006, 10011 and so on.
    static const char* words[] = {"AMOXICILLIN", "PARACETAMOL", "CEFUROXIME", "SALBUTAMOL",
                                  "LOSARTAN"};
    PickList list;
    list.title = "Drug List";
    list.headers = {"Code", "Drug Name", "Generic"};
    list.widths = {70, 250, 150};
    list.searchColumns = {1, 2};
    // For i = 4 this gives code "10004", name "LOSARTAN 104mg" and generic "LOSARTAN".
    for (int i = 0; i < 1000; ++i)
        list.rows.append(
            {{QString::number(10000 + i), QString("%1 %2mg").arg(words[i % 5]).arg(100 + i),
              QString(words[i % 5])}});
    return list;
}

class PickListTest : public support::PharmacyTest {};

TEST_F(PickListTest, TypingFiltersDownMovesAndEnterPicks) {
    PickListDialog dialog(thousandItems());
    dialog.show();
    QLineEdit* box = searchBox(dialog);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(listOf(dialog), nullptr);
    // Before any typing every row shows and the first row is current.
    EXPECT_EQ(dialog.visibleRows(), 1000);
    EXPECT_EQ(dialog.currentCode(), "10000");

    // "parac" keeps only the PARACETAMOL rows (i % 5 == 1), 200 of them, and the first of those,
    // 10001, becomes current.
    QTest::keyClicks(box, "parac");
    EXPECT_EQ(dialog.visibleRows(), 200);
    EXPECT_EQ(dialog.currentCode(), "10001");

    // Two steps down from 10001 pass 10006 and reach 10011, although the keys go to the search box
    // and not to the list.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(dialog.currentCode(), "10011");
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(dialog.currentCode(), "10006");
    // PageDown moves by more than one row, and two PageUps stop at the top row, 10001; the search
    // text is left as typed.
    QTest::keyClick(box, Qt::Key_PageDown);
    EXPECT_GT(dialog.currentCode().toInt(), 10011);
    QTest::keyClick(box, Qt::Key_PageUp);
    QTest::keyClick(box, Qt::Key_PageUp);
    EXPECT_EQ(dialog.currentCode(), "10001");
    EXPECT_EQ(box->text(), "parac");

    // One step down from 10001 is 10006, so Return accepts the dialog with that code.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.picked(), "10006");
}

TEST_F(PickListTest, CodeBeginningAndCaseInsensitiveNames) {
    PickListDialog dialog(thousandItems());
    dialog.show();
    QLineEdit* box = searchBox(dialog);
    // Codes 10990 to 10999 begin with "1099", so ten rows are left.
    QTest::keyClicks(box, "1099");
    EXPECT_EQ(dialog.visibleRows(), 10);
    EXPECT_EQ(dialog.currentCode(), "10990");
    box->clear();
    // The case differs from the stored "LOSARTAN 104mg", and only row i = 4 matches.
    QTest::keyClicks(box, "losartan 104MG");
    EXPECT_EQ(dialog.visibleRows(), 1);
    EXPECT_EQ(dialog.currentCode(), "10004");
    box->clear();
    QTest::keyClicks(box, "nothing like it");
    EXPECT_EQ(dialog.visibleRows(), 0);
    EXPECT_EQ(dialog.currentCode(), "");
    // With no rows there is no current code, so Return neither accepts nor closes the dialog.
    QTest::keyClick(box, Qt::Key_Return); // nothing to pick: the list stays open
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.picked(), "");
}

TEST_F(PickListTest, EscClosesWithoutAChoice) {
    // The static pick runs the dialog modally, so the keys are sent from this handler while it is
    // shown; Esc after a move down still gives no code.
    modals.on("PickListDialog", [](QDialog& d) {
        d.show();
        QTest::keyClick(searchBox(d), Qt::Key_Down);
        QTest::keyClick(searchBox(d), Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(PickListDialog::pick(thousandItems()), "");
    EXPECT_EQ(modals.shown("PickListDialog"), 1);
}

TEST_F(PickListTest, OpensFilteredByTheCallersTextAndPicksByDoubleClick) {
    PickList list = thousandItems();
    // The spaces around the caller's text are dropped before it is shown, as the check of
    // shownText expects.
    list.searchText = "  cefuroxime ";
    QString shownText;
    modals.on("PickListDialog", [&](QDialog& d) {
        d.show();
        shownText = searchBox(d)->text();
        auto& dialog = static_cast<PickListDialog&>(d);
        EXPECT_EQ(dialog.visibleRows(), 200);
        QTableView* view = listOf(d);
        // CEFUROXIME rows are 10002, 10007 and so on, so the filtered row 1 is 10007.
        const QRect cell = view->visualRect(view->model()->index(1, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        return d.result();
    });
    EXPECT_EQ(PickListDialog::pick(list), "10007");
    EXPECT_EQ(shownText, "cefuroxime");
}

TEST_F(PickListTest, TypingInTheListGoesOnWithTheSearch) {
    PickListDialog dialog(thousandItems());
    dialog.show();
    QTableView* view = listOf(dialog);
    view->setFocus();
    // Typing while the table has the focus is added to the search box. "salb" keeps the SALBUTAMOL
    // rows 10003, 10008 and so on, so Down then Enter picks 10008.
    QTest::keyClicks(view, "salb");
    EXPECT_EQ(searchBox(dialog)->text(), "salb");
    EXPECT_EQ(dialog.visibleRows(), 200);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Enter);
    EXPECT_EQ(dialog.picked(), "10008");
}

// A name longer than its column's width, far down the list and not let through by the opening
// search, still widens the column and the window: no row shows cut once the search lets it in.
TEST_F(PickListTest, LongValuesWidenTheirColumnAndTheWindow) {
    // The long row is appended as row 1000 with code 19999. The opening search "10001" hides it,
    // yet column 1 must already be wider than its text, so widths are measured over all rows and
    // not only the shown ones.
    PickList list = thousandItems();
    const QString longName = "CO-AMOXICLAV 625MG TABLET (AMOXICILLIN + CLAVULANIC ACID)";
    list.rows.append({{"19999", longName, "CO-AMOXICLAV"}});
    list.searchText = "10001";
    PickListDialog dialog(list);
    dialog.show();
    QTableView* grid = listOf(dialog);
    EXPECT_EQ(dialog.visibleRows(), 1);
    EXPECT_GT(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(longName));
    // The given width of 70 is kept as a minimum for the code column.
    EXPECT_GE(grid->columnWidth(0), 70);

    QLineEdit* box = searchBox(dialog);
    box->clear();
    QTest::keyClicks(box, "clavulanic");
    ASSERT_EQ(dialog.visibleRows(), 1);
    // Once the long row shows, its column still fits it, and a horizontal scroll-bar maximum of 0
    // means the window has widened rather than scrolling.
    EXPECT_GE(grid->columnWidth(1), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(1));
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

// Each test calls answer() before the ShowList call it answers; the recorded fields then describe
// that dialog.
class PickListComponentTest : public DataComponentTest {
protected:
    // Answers the next pick-list: types `typed`, presses each key, and records the title.
    void answer(const QString& typed, QList<Qt::Key> keys = {Qt::Key_Return}) {
        // `typed` and `keys` are captured by value because the handler runs later, after answer()
        // has returned.
        modals.on("PickListDialog", [this, typed, keys](QDialog& d) {
            d.show();
            title = d.windowTitle();
            caption = d.findChild<QLabel*>("lblTitle")->text();
            // `opened` is the text the caller opened the list with, read before `typed` is added;
            // `rows` counts after typing and before the keys.
            opened = searchBox(d)->text();
            QTest::keyClicks(searchBox(d), typed);
            rows = static_cast<PickListDialog&>(d).visibleRows();
            for (Qt::Key key : keys)
                QTest::keyClick(searchBox(d), key);
            return d.result();
        });
    }
    QString title, caption, opened;
    // -1 until a handler has run, so a ShowList that never opened a list shows up in the checks.
    int rows = -1;
};

TEST_F(PickListComponentTest, DrugListPicksAnItemAndItsGenericFormListsTheProducts) {
    auto drugList = connected<suite::DrugListComponent>(suite::names::DrugListComponent);
    drugList->DrugsORCSR = true;
    answer("");
    // The caller's text alone leaves one row, and Return picks it.
    EXPECT_EQ(drugList->ShowList("testamol 500"), "99001");
    EXPECT_EQ(title, "Drug List");
    EXPECT_EQ(opened, "testamol 500");
    EXPECT_EQ(rows, 1);

    answer("", {Qt::Key_Down, Qt::Key_Return});
    // The fourth argument "9001" lists the products of one generic form: the caption names it and
    // two rows show, and Down then Return picks the second.
    EXPECT_EQ(drugList->ShowList(QVariant(), QVariant(), QVariant(), "9001"), "99002");
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(caption, "Drug List - G: TESTAMOL");

    // Items the pharmacy does not carry are not offered.
    answer("TEST GAUZE");
    // With no rows left, Return picks nothing and ShowList gives an empty code.
    EXPECT_EQ(drugList->ShowList(), "");
    EXPECT_EQ(rows, 0);

    answer("", {Qt::Key_Escape});
    // The fifth argument true opens the inquiry caption over many rows, and Esc returns no code.
    EXPECT_EQ(drugList->ShowList(QVariant(), QVariant(), QVariant(), QVariant(), true), "");
    EXPECT_EQ(caption, "Drug Inquiry");
    EXPECT_GT(rows, 50);
}

TEST_F(PickListComponentTest, DoctorDosageAndAdmissionLists) {
    auto doctors = connected<suite::DoctorListComponent>(suite::names::DoctorListComponent);
    answer("");
    EXPECT_EQ(doctors->ShowList("zamora"), "901");
    EXPECT_EQ(title, "Doctor List");
    answer("", {Qt::Key_Escape});
    EXPECT_EQ(doctors->ShowList("zamora"), "");

    auto dosages = connected<suite::DosageListComponent>(suite::names::DosageListComponent);
    // Called with no text, the dosage list opens empty, and "twice" leaves BID as the current row.
    answer("twice");
    EXPECT_EQ(dosages->ShowList(), "BID");
    EXPECT_EQ(title, "Dosage List");
    EXPECT_EQ(opened, "");

    auto admissions =
        connected<suite::AdmissionListComponent>(suite::names::AdmissionListComponent);
    answer("");
    // The apostrophe in the search text is matched as an ordinary character.
    EXPECT_EQ(admissions->ShowList("o'brien"), "3100002");
    EXPECT_EQ(title, "Admission List");
    answer(""); // a discharged patient is offered only by option 2
    EXPECT_EQ(admissions->ShowList("ZUBIRI, ANA"), "");
    answer("");
    EXPECT_EQ(admissions->ShowList("ZUBIRI, ANA", 2), "3100003");
}

TEST_F(PickListComponentTest, DrugListLooksFinished) {
    auto drugList = connected<suite::DrugListComponent>(suite::names::DrugListComponent);
    drugList->DrugsORCSR = true;
    drugList->CheckStockWarning = true;
    bool saved = false;
    // The handler types and moves down so that the picture shows a filtered list with a current
    // row. It returns Rejected, so ShowList picks nothing.
    modals.on("PickListDialog", [&](QDialog& d) {
        d.show();
        QTest::keyClicks(searchBox(d), "test");
        QTest::keyClick(searchBox(d), Qt::Key_Down);
        saved = support::savePng(
            d, QDir(support::lookingFolderOr(scratch.path())).filePath("PickListDialog.png"));
        EXPECT_EQ(support::cutCaptions(d), QStringList());
        return int(QDialog::Rejected);
    });
    drugList->ShowList("");
    EXPECT_TRUE(saved);
}

} // namespace
