// The category tree and the request list: node clicks, order, search, prescription marks, the
// hand-over's checks and the jumps from the banner.

#include "support/BoardTest.h"

#include "inpatient/frmCommEntry.h"
#include "outpatient/frmCommEntryOP.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/db/Dates.h"

#include <QLineEdit>
#include <QMenu>

namespace boardtest {
namespace {

using platform::MessageBoxCall;

// Fixture for the category tree and the request list; it adds helpers that build the expected
// lists and the test rows on top of support::BoardTest, which owns the board, the database folder
// and the message and modal recorders.
class BoardListTest : public support::BoardTest {
protected:
    // What the patient component lists for the arguments, column 1 (the patient ids).
    QStringList expectedIds(const QString& station, int option, int sort, const QString& kind) {
        // The station is passed as given, the second argument is always empty, and the option,
        // sort and kind are the ones the board is expected to use for a node. The tests compare
        // the grid's column 1 with this list element by element, so the board must keep the
        // component's order as well as its contents.
        db::Recordset rs =
            mdlMain::PatientComponent->LoadCommunication(station, QString(), option, sort, kind);
        QStringList ids;
        // Walks the recordset from its first row until eof and collects field 1, the patient id,
        // of each row.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            ids << rs.field(1).toString();
        return ids;
    }

    // A station without pending in-patient requests.
    QString quietStation() {
        // NOT EXISTS keeps only stations with no pending ('P') in-patient ('I') request. ORDER BY
        // with LIMIT 1 makes the pick the same on every run, and an empty string comes back when
        // every station has one, which the caller asserts against.
        const auto rs = folder->query(
            "SELECT StationID FROM Build_File.tbCoStation s WHERE NOT EXISTS (SELECT 1 FROM "
            "Station.tbnursecommunicationfile c WHERE c.StationID = s.StationID AND "
            "c.RecordStatus = 'P' AND c.PatientType = 'I') ORDER BY StationID LIMIT 1");
        return rs.recordCount() ? rs.text("StationID") : QString();
    }

    void addUnpaidAssessment(const QString& ref, const QString& name) {
        // Adds a cash assessment for the pharmacy ('PH') dated by the server clock and with no
        // RecordStatus, so it is unpaid and unrevoked. The revoke test relies on that, reading the
        // status as null first.
        folder->addRow("Billing.tbCashCommunication",
                       {{"Refnum", ref},
                        {"IdNum", "CASH"},
                        {"PatientName", name},
                        {"RevenueID", "PH"},
                        {"ItemID", "10001"},
                        {"Description", "ITEM"},
                        {"Quantity", 1},
                        {"UnitPrice", 10.0},
                        {"Amount", 10.0},
                        {"UserID", "1001"},
                        {"TransDate", db::isoDateTime(platform::clock::serverNow())}});
    }
};

// Each node maps to a LoadCommunication call: "_1.1" is all in-patients (option 2, sort 2, kind
// "I"), "_2.1" all out-patients, and "@" followed by a station id that station alone with option
// 1.
TEST_F(BoardListTest, NodeClicksLoadTheirLists) {
    start();

    clickNode("_1.1");
    EXPECT_EQ(column(1), expectedIds(QString(), 2, 2, "I"));
    EXPECT_GT(board->listRows(), 2);
    EXPECT_TRUE(grid()->isEnabled());
    EXPECT_TRUE(board->commandWanted("mnuPending"));
    EXPECT_TRUE(board->commandWanted("tbrPharma_1"));

    clickNode("_2.1");
    const QStringList outPatients = column(1);
    EXPECT_EQ(outPatients, expectedIds(QString(), 2, 2, "O"));
    ASSERT_FALSE(outPatients.isEmpty());
    // Every out-patient id in the demo data ends with a letter; the out-patient test later tells
    // the two kinds apart the same way.
    for (const QString& id : outPatients)
        EXPECT_TRUE(id.back().isLetter()) << id.toStdString();

    clickNode("@ICU");
    EXPECT_EQ(column(1), expectedIds("ICU", 1, 2, "I"));
    ASSERT_GT(board->listRows(), 1);
    // Column 7 holds the station id, so a station node must list only that station's rows.
    for (const QString& station : column(7))
        EXPECT_EQ(station, "ICU");

    // "By Station" keeps the rows but offers the hand-over.
    const QStringList icu = column(1);
    clickNode("_1.2");
    EXPECT_EQ(column(1), icu);
    EXPECT_TRUE(board->commandWanted("mnuPending"));

    // A station without requests: the empty list, disabled, and no hand-over from the menu,
    // while toolbar button 1 stays asked for.
    const QString quiet = quietStation();
    ASSERT_FALSE(quiet.isEmpty());
    clickNode("@" + quiet);
    // An empty list still counts two rows, the header at row 0 and one blank row, keeping all ten
    // columns.
    EXPECT_EQ(board->listRows(), 2);
    EXPECT_EQ(grid()->model()->columnCount(), 10);
    EXPECT_FALSE(grid()->isEnabled());
    EXPECT_FALSE(board->commandWanted("mnuPending"));
    EXPECT_TRUE(board->commandWanted("tbrPharma_1"));

    clickNode("_4");
    EXPECT_EQ(board->listRows(), 2);
    EXPECT_FALSE(board->commandWanted("tbrPharma_1"));
    clickNode("_0");
    EXPECT_EQ(board->listRows(), 2);
    for (const char* name : {"mnuPending", "tbrPharma_14", "tbrPharma_17", "tbrPharma_18"})
        EXPECT_FALSE(board->commandWanted(name)) << name;
}

// The current row is clamped to the list's new last row when a refresh shrinks the list, and is
// left as it was when the list grows.
TEST_F(BoardListTest, CurrentRowMovesUpWhenTheListShrinksOnly) {
    start();
    clickNode("_1.1");
    const int lastRow = board->listRows() - 1;
    ASSERT_GE(lastRow, 4);
    board->setListRow(lastRow);

    // Two patients served elsewhere: the row follows the list's new end.
    for (int row : {1, 2})
        folder->exec("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'I' "
                     "WHERE IdNum = ? AND StationID = ?",
                     {board->listText(row, 1), board->listText(row, 7)});
    board->command("mnuRefresh")->trigger();
    EXPECT_EQ(board->listRows() - 1, lastRow - 2);
    EXPECT_EQ(board->listRow(), lastRow - 2);

    board->setListRow(2);
    // Making every request pending again grows the list past its shrunk size, so row 2 must stay
    // selected.
    folder->exec("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'P'");
    board->command("mnuRefresh")->trigger();
    EXPECT_GT(board->listRows() - 1, lastRow - 2);
    EXPECT_EQ(board->listRow(), 2);
}

// Sort 2 orders the list by the names in column 2 and sort 1 is first-in-first-out. Triggering
// mnuFIFO a second time goes back to sort 2, and the two entries' checks always follow Sorted().
TEST_F(BoardListTest, SortedAndFifoSwitchEachOtherAndReload) {
    start();
    clickNode("_1.1");
    QStringList names = column(2);
    QStringList byName = names;
    std::sort(byName.begin(), byName.end());
    EXPECT_EQ(names, byName);

    board->command("mnuFIFO")->trigger();
    EXPECT_TRUE(board->command("mnuFIFO")->isChecked());
    EXPECT_FALSE(board->command("mnuSorted")->isChecked());
    EXPECT_EQ(board->Sorted(), 1);
    EXPECT_EQ(column(1), expectedIds(QString(), 2, 1, "I"));
    // The demo data must order the two sorts differently; otherwise the switch would go unnoticed.
    EXPECT_NE(column(1), expectedIds(QString(), 2, 2, "I"));

    board->command("mnuFIFO")->trigger();
    EXPECT_EQ(board->Sorted(), 2);
    EXPECT_TRUE(board->command("mnuSorted")->isChecked());
    EXPECT_EQ(column(1), expectedIds(QString(), 2, 2, "I"));
}

// Column 0 of the unpaid list holds the assessment's Refnum. A name with an apostrophe must find
// its row, which only works when the text is bound as a value.
TEST_F(BoardListTest, PatientSearchNarrowsTheUnpaidListWithTheTextAsAValue) {
    addUnpaidAssessment("PH99001", "O'HARA, ANNA");
    addUnpaidAssessment("PH99002", "SANTOS, LIZA");
    start();
    clickNode("_4.2.1");
    ASSERT_GE(board->listRows() - 1, 2);
    EXPECT_TRUE(board->commandWanted("tbrPharma_18"));

    auto* box = board->findChild<QWidget*>("pictSearch");
    auto* text = board->findChild<QLineEdit*>("txtSearch");
    board->mnuHelpSearch_Click();
    EXPECT_TRUE(box->isVisible());

    text->setText("O'HARA");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(column(0), QStringList{"PH99001"});
    EXPECT_FALSE(board->commandWanted("tbrPharma_14"));

    // Text that would change a statement built by pasting only finds nothing.
    text->setText("x' OR '1'='1");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(board->listRows(), 2);
    EXPECT_EQ(board->listText(1, 0), "");
}

TEST_F(BoardListTest, DeleteKeySwitchesThePrescriptionMark) {
    start();
    clickNode("_1.1");
    // Takes the first row whose room column (3) has no "(RX)" prefix, so the first press always
    // sets the mark.
    int row = 0;
    for (int r = 1; r < board->listRows() && !row; ++r)
        if (!board->listText(r, 3).startsWith("(RX)"))
            row = r;
    ASSERT_GT(row, 0);
    const QString id = board->listText(row, 1);
    const QString room = board->listText(row, 4).trimmed();
    board->setListRow(row);
    grid()->setFocus();

    // Delete switches RxMark in the patient table and rewrites column 3 as "(RX)-" plus the room
    // from column 4. A second press clears both the mark and the prefix.
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(board->listText(row, 3), "(RX)-" + room);
    EXPECT_EQ(folder->query("SELECT RxMark FROM Patient_Data.tbPatient WHERE IDNum = ?", {id})
                  .field("RxMark")
                  .toInt(),
              1);

    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(board->listText(row, 3), room);
    EXPECT_EQ(folder->query("SELECT RxMark FROM Patient_Data.tbPatient WHERE IDNum = ?", {id})
                  .field("RxMark")
                  .toInt(),
              0);
}

TEST_F(BoardListTest, HandOverRefusesCashBasisAndClosedBills) {
    start();
    clickNode("_1.1");
    // Starts from a patient who passes both checks. Each case then sets the two fields itself, so
    // the outcome depends only on the case.
    int row = 0;
    for (int r = 1; r < board->listRows() && !row; ++r) {
        const auto p = folder->query("SELECT CashBasis, BillingDate FROM Patient_Data.tbPatient "
                                     "WHERE IDNum = ?",
                                     {board->listText(r, 1)});
        if (p.field("CashBasis").toInt() == 0 && p.field("BillingDate").isNull())
            row = r;
    }
    ASSERT_GT(row, 0);
    const QString id = board->listText(row, 1).trimmed();
    const QString name = board->listText(row, 2).trimmed();
    const QString cashBasis = name + " ( with Admission # " + id +
                              " ) is for cash basis only. Please verify with the billing section.";
    const QString closed = "Ptient's bill has been closed.  Please verify with Billing section.";

    struct Case {
        int cashBasis;
        bool billed;
        QStringList messages;
    };
    // The cash-basis warning comes before the closed-bill notice when both apply. Only when
    // neither applies does the request window open.
    const Case cases[] = {{1, false, {cashBasis}},
                          {0, true, {closed}},
                          {1, true, {cashBasis, closed}},
                          {0, false, {}}};
    // The ward-request window, left with Exit.
    modals.on<frmCommEntry>([](frmCommEntry&) {
        // Setting the cancelled flag stands for leaving with Exit, which keeps gblnRefreshList
        // false as checked below.
        frmCommEntry::setCancelledForm(true);
        return int(QDialog::Rejected);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messages.join(" / ").toStdString());
        folder->exec("UPDATE Patient_Data.tbPatient SET CashBasis = ?, BillingDate = ? "
                     "WHERE IDNum = ?",
                     {c.cashBasis, c.billed ? QVariant("2026-01-02 10:00:00") : QVariant(), id});
        // messages.shown() accumulates across cases, so only what this case added is compared.
        const qsizetype before = messages.shown().size();
        for (const QString& m : c.messages)
            messages.expect(m);
        board->setListRow(row);
        board->mnuPending_Click();
        const auto shown = messages.shown().mid(before);
        ASSERT_EQ(shown.size(), c.messages.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].prompt, c.messages[i]);
            const bool isWarning = c.messages[i] == cashBasis;
            EXPECT_EQ(shown[i].icon, isWarning ? platform::vbCritical : platform::vbInformation);
            EXPECT_EQ(shown[i].title, isWarning ? "WARNING" : "MESSAGE");
        }
        // A refused patient never gets the request window; the last case passes both checks.
        EXPECT_EQ(modals.shown("frmCommEntry"), c.messages.isEmpty() ? 1 : 0);
        EXPECT_FALSE(mdlMain::gblnRefreshList);
    }
}

// Out-patient rows open the out-patient request window with the row's patient, station and the
// station's name; no billing check stops them (the visit here has a billing date). A double-click,
// Enter, the toolbar, the pop-up's "OPD Charge" and the menu all hand over; the board reloads only
// when the window was not cancelled.
TEST_F(BoardListTest, OutPatientRowsOpenTheOutPatientRequestWindow) {
    // Every out-patient gets a billing date, so a row opening anyway shows that no billing check
    // applies to out-patients.
    folder->exec("UPDATE Patient_Data.tbOutPatient SET BillingDate = '2026-01-02'");
    start();
    clickNode("_2.1");
    ASSERT_GE(board->listRows(), 2);
    // An id ending in a non-digit marks the first row as an out-patient row.
    ASSERT_FALSE(board->listText(1, 1).trimmed().back().isDigit());
    EXPECT_TRUE(board->commandWanted("mnuPending"));
    EXPECT_TRUE(board->command("mnuPending")->isEnabled());
    EXPECT_TRUE(board->toolbarButton(1)->isEnabled());
    EXPECT_TRUE(board->command("mnuOPDCharge")->isEnabled());

    bool cancel = true;
    frmCommEntryOP::State seen;
    // The handler copies the state before overwriting CancelledForm, so `seen` holds what the
    // board passed in. `cancel` is read by reference on each opening.
    modals.on<frmCommEntryOP>([&](frmCommEntryOP&) {
        seen = frmCommEntryOP::state();
        frmCommEntryOP::state().CancelledForm = cancel;
        return int(QDialog::Rejected);
    });
    // Model row 0 is the list's row 1, since the list counts its header as row 0.
    const QPoint firstRow = grid()->visualRect(grid()->model()->index(0, 1)).center();
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, firstRow);
    ASSERT_EQ(modals.shown("frmCommEntryOP"), 1);
    EXPECT_EQ(seen.PatientID, board->listText(1, 1).trimmed());
    EXPECT_EQ(seen.RequestedStationID, board->listText(1, 7).trimmed());
    EXPECT_EQ(seen.StationName, board->listText(1, 6).trimmed());
    EXPECT_FALSE(mdlMain::gblnRefreshList);

    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Return);
    board->tbrPharma_ButtonClick(1);
    cancel = false;
    board->command("mnuOPDCharge")->trigger();
    // Double-click, Enter, toolbar button 1 and "OPD Charge" make four openings. Only the last one
    // is not cancelled, and it alone sets the refresh flag.
    EXPECT_EQ(modals.shown("frmCommEntryOP"), 4);
    EXPECT_TRUE(mdlMain::gblnRefreshList);
    EXPECT_EQ(modals.shown("frmCommEntry"), 0);
}

// timerDetect_Timer raises the red banner first, so the jumps also have to stop the blinking and
// restart detection.
TEST_F(BoardListTest, BannerJumpsListAllRequestsOfOneKind) {
    start();
    board->timerDetect_Timer();
    ASSERT_TRUE(board->timerB.isActive());

    board->mnuInpatient_Click();
    EXPECT_EQ(tree()->currentItem(), board->node("_1.1"));
    EXPECT_EQ(column(1), expectedIds(QString(), 2, 2, "I"));
    EXPECT_FALSE(board->timerB.isActive());
    EXPECT_TRUE(board->timerDetect.isActive());
    EXPECT_TRUE(board->findChild<QWidget*>("lblPendingBlue")->isVisible());
    // The in-patient category's handling: the toolbar button stays off, the menu follows the list.
    EXPECT_FALSE(board->commandWanted("tbrPharma_1"));
    EXPECT_TRUE(board->commandWanted("mnuPending"));

    board->mnuOutPatient_Click();
    EXPECT_EQ(tree()->currentItem(), board->node("_2.1"));
    EXPECT_EQ(column(1), expectedIds(QString(), 2, 2, "O"));
}

// The pop-up menu a right-click opens in the list, or "" when none opens.
QString popupOnRightClick(frmPharma* board, QTableView* grid, const QPoint& at) {
    // Records which of the four menus is about to show, then closes it through a queued call so
    // the menu's own event loop returns and the click ends.
    QString shown;
    QList<QMetaObject::Connection> watching;
    for (const char* name : {"mnuPopUp", "mnuPopUp2", "mnuPopUp3", "mnuCheckPending"}) {
        QMenu* menu = board->popupMenu(name);
        watching << QObject::connect(menu, &QMenu::aboutToShow, menu, [&shown, menu] {
            shown = menu->objectName();
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
        });
    }
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
    // The lambdas hold a reference to the local `shown`, so they are disconnected before it goes
    // out of scope.
    for (const auto& c : watching)
        QObject::disconnect(c);
    return shown;
}

TEST_F(BoardListTest, RightClickOffersThePopUpOfTheList) {
    addUnpaidAssessment("PH99001", "REYES, JUAN");
    start();
    clickNode("_4.2.1");
    const QPoint firstRow = grid()->visualRect(grid()->model()->index(0, 1)).center();
    EXPECT_EQ(popupOnRightClick(board, grid(), firstRow), "mnuPopUp2");

    clickNode("_2.1");
    EXPECT_EQ(popupOnRightClick(board, grid(), firstRow), "mnuPopUp3");

    clickNode("_1.1");
    // The in-patient list opens no pop-up, so the helper's empty result is expected.
    EXPECT_EQ(popupOnRightClick(board, grid(), firstRow), "");
}

TEST_F(BoardListTest, RevokingAnUnpaidAssessmentAsksAndLeavesTheListAsItWas) {
    addUnpaidAssessment("PH99001", "REYES, JUAN");
    start();
    clickNode("_4.2.1");
    int row = 0;
    for (int r = 1; r < board->listRows(); ++r)
        if (board->listText(r, 0) == "PH99001")
            row = r;
    ASSERT_GT(row, 0);
    board->setListRow(row);
    ASSERT_TRUE(board->toolbarButton(18)->isEnabled());

    // The recorder answers the confirmation with vbNo, and the status must stay null.
    messages.expect("Are you sure to revoke this request?", platform::vbNo);
    board->toolbarButton(18)->trigger();
    EXPECT_TRUE(folder
                    ->query("SELECT RecordStatus FROM Billing.tbCashCommunication WHERE "
                            "Refnum = 'PH99001'")
                    .field("RecordStatus")
                    .isNull());

    // With vbYes the request is marked 'R' and a notice follows. The row is still listed under its
    // Refnum, because revoking does not reload the list.
    messages.expect("Are you sure to revoke this request?", platform::vbYes);
    messages.expect("Request has been revoked.");
    board->toolbarButton(18)->trigger();
    EXPECT_EQ(folder
                  ->query("SELECT RecordStatus FROM Billing.tbCashCommunication WHERE "
                          "Refnum = 'PH99001'")
                  .text("RecordStatus"),
              "R");
    EXPECT_EQ(board->listText(row, 0), "PH99001");
}

} // namespace
} // namespace boardtest
