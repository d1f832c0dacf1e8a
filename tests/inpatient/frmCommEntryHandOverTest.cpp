// The request board hands a selected in-patient row over to the ward-request window, and reloads
// its list afterwards unless the window was left without saving.

#include "support/BoardTest.h"

#include "core/entrygrid/EntryGrid.h"
#include "inpatient/frmCommEntry.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QLabel>

namespace boardtest {
namespace {

// Adds to the board fixture a search for a list row whose patient the ward-request window will
// open for.
class CommEntryHandOver : public support::BoardTest {
protected:
    // A row of the in-patient list whose patient passes the cash-basis and billing checks.
    int chargeableRow() {
        // The search starts at 1, so row 0 is never tried; column 1 of each row holds the patient
        // id, trimmed before the lookup.
        for (int row = 1; row < board->listRows(); ++row) {
            const auto p =
                folder->query("SELECT CashBasis, BillingDate FROM Patient_Data.tbPatient "
                              "WHERE IDNum = ?",
                              {board->listText(row, 1).trimmed()});
            // The first row whose patient exists, has CashBasis 0 and has no BillingDate wins.
            if (p.recordCount() > 0 && p.field("CashBasis").toInt() == 0 &&
                p.field("BillingDate").isNull())
                return row;
        }
        // A return of 0 means no row qualified, which callers reject with ASSERT_GT.
        return 0;
    }
};

TEST_F(CommEntryHandOver, SetsTheInputsAndReadsCancelledForm) {
    start();
    clickNode("_1.1");
    EXPECT_TRUE(board->command("mnuPending")->isEnabled());
    const int row = chargeableRow();
    ASSERT_GT(row, 0);

    // The hand-over runs twice, once with the window reporting itself cancelled and once not, so
    // the reload flag can be checked against each.
    for (bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled);
        QString patient, station;
        bool refreshWhileOpen = false;
        // The handler records the inputs and the reload flag while the window would be open, then
        // sets CancelledForm and returns Rejected both times, so only CancelledForm can decide the
        // reload.
        modals.on<frmCommEntry>([&](frmCommEntry&) {
            patient = frmCommEntry::PatientID();
            station = frmCommEntry::RequestedStationID();
            refreshWhileOpen = mdlMain::gblnRefreshList;
            frmCommEntry::setCancelledForm(cancelled);
            return int(QDialog::Rejected);
        });
        // The flag is cleared first, so seeing it true inside the handler shows that
        // mnuPending_Click set it before opening the window.
        mdlMain::gblnRefreshList = false;
        board->setListRow(row);
        board->mnuPending_Click();
        EXPECT_EQ(patient, board->listText(row, 1).trimmed());
        EXPECT_EQ(station, board->listText(row, 7).trimmed());
        EXPECT_TRUE(refreshWhileOpen);
        EXPECT_EQ(mdlMain::gblnRefreshList, !cancelled);
        // The busy cursor must be gone after either path.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(modals.shown("frmCommEntry"), 2);
}

// The real window from the list's Enter key: it shows the row's patient and requests, and Esc
// leaves it without a reload of the list.
TEST_F(CommEntryHandOver, EnterOnTheListOpensTheWindow) {
    start();
    clickNode("_1.1");
    const int row = chargeableRow();
    ASSERT_GT(row, 0);
    const QString id = board->listText(row, 1).trimmed();
    folder->exec("DELETE FROM Patient_Data.tbPatient2 WHERE IdNum = ?", {id});
    // Column 7 of the row gives the station; only that station's requests with status 'P' are
    // counted.
    const int pending = folder
                            ->query("SELECT count(*) AS n FROM Station.tbnursecommunicationfile "
                                    "WHERE IdNum = ? AND StationID = ? AND RecordStatus = 'P'",
                                    {id, board->listText(row, 7).trimmed()})
                            .field("n")
                            .toInt();

    QString admission;
    int lines = 0;
    modals.on<frmCommEntry>([&](frmCommEntry& w) {
        w.show();
        admission = w.lblPatInfo(7)->text();
        // Rows() minus one leaves out the grid's heading row.
        lines = w.entry().Rows() - 1;
        messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbYes);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    board->setListRow(row);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Return);
    ASSERT_EQ(modals.shown("frmCommEntry"), 1);
    EXPECT_EQ(admission, " " + id);
    EXPECT_GE(pending, 1);
    // The window shows at most one line per pending request.
    EXPECT_LE(lines, pending);
    EXPECT_GE(lines, 1);
    // Esc marks the form cancelled, so the board leaves the reload flag false.
    EXPECT_TRUE(frmCommEntry::CancelledForm());
    EXPECT_FALSE(mdlMain::gblnRefreshList);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace boardtest
