// The prescription marks of the selected patient and the checks of automatic dispensing.

#include "support/BoardTest.h"

#include "platform/MsgBox.h"
#include "wardorders/frmUDEntry.h"

namespace boardtest {
namespace {

// Adds to the board fixture the helpers these tests share: reading a row's stored RxMark, pressing
// Delete on the list, and finding an in-patient row that may be charged.
class PrescriptionMarksTest : public support::BoardTest {
protected:
    // Reads RxMark of the record whose IDNum matches. The table name is pasted into the SQL as
    // given, so callers pass a schema-qualified name such as Patient_Data.tbOutPatient.
    int rxMark(const QString& table, const QString& id) {
        return folder->query("SELECT RxMark FROM " + table + " WHERE IDNum = ?", {id})
            .field("RxMark")
            .toInt();
    }

    // The grid takes focus first, so the key event goes to the list rather than to whatever widget
    // held focus.
    void pressDelete() {
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Delete);
    }

    // An admitted patient of the in-patient list who may be charged: not cash basis only, no bill,
    // no discharge notice, not cleared.
    int plainInPatientRow() {
        // Row 0 is never a hit, so a return of 0 means no plain patient was found; callers assert
        // a positive row before going on.
        for (int r = 1; r < board->listRows(); ++r) {
            const QString id = board->listText(r, 1).trimmed();
            // Flags adds up the patient's discharge notices and clearances, so one zero test
            // covers both tables.
            const auto p = folder->query(
                "SELECT CashBasis, BillingDate, (SELECT count(*) FROM Station.tbDischargeNotice n "
                "WHERE n.IDNum = p.IDNum) + (SELECT count(*) FROM Billing.tbClearance c WHERE "
                "c.IDNum = p.IDNum) AS Flags FROM Patient_Data.tbPatient p WHERE IDNum = ?",
                {id});
            if (p.field("CashBasis").toInt() == 0 && p.field("BillingDate").isNull() &&
                p.field("Flags").toInt() == 0)
                return r;
        }
        return 0;
    }
};

TEST_F(PrescriptionMarksTest, DeleteSwitchesTheMarkOfAnOutPatientAndReadsTheCellTrimmed) {
    start();
    clickNode("_2.1");
    // Row 1 is the first data row of the out-patient list shown under node _2.1.
    const int row = 1;
    const QString id = board->listText(row, 1).trimmed();
    const QString room = board->listText(row, 4).trimmed();
    ASSERT_FALSE(id.isEmpty());
    board->setListRow(row);
    // A "2" in column 3 does not begin with "(RX)", so the first Delete treats the row as unmarked
    // and marks it, writing "(RX)-" followed by the room from column 4.
    board->setListText(row, 3, "2");

    pressDelete();
    EXPECT_EQ(board->listText(row, 3), "(RX)-" + room);
    EXPECT_EQ(rxMark("Patient_Data.tbOutPatient", id), 1);

    // Blanks before the mark still count as marked: Delete switches it off.
    board->setListText(row, 3, "   (RX)-ER");
    pressDelete();
    // After unmarking, the cell falls back to the bare room from column 4, not to the "ER" that
    // followed the old mark.
    EXPECT_EQ(board->listText(row, 3), room);
    EXPECT_EQ(rxMark("Patient_Data.tbOutPatient", id), 0);

    // The list is not reloaded; the next reload shows what the database holds.
    pressDelete();
    board->command("mnuRefresh")->trigger();
    const int again = rowOf(id);
    ASSERT_GT(again, 0);
    EXPECT_TRUE(board->listText(again, 3).startsWith("(RX)"))
        << board->listText(again, 3).toStdString();
}

TEST_F(PrescriptionMarksTest, AMarkThatCannotBeStoredIsToldAndLeavesTheCell) {
    start();
    clickNode("_1.1");
    const int row = plainInPatientRow();
    ASSERT_GT(row, 0);
    const QString id = board->listText(row, 1).trimmed();
    board->setListRow(row);
    // The cell text is kept so the test can show that a refused change leaves column 3 exactly as
    // it was.
    const QString before = board->listText(row, 3);

    // The procedure refuses the change.
    folder->refuse("trRefuse", "Patient_Data.tbPatient", "UPDATE OF RxMark", "marks are locked");
    messages.expect("marks are locked");
    pressDelete();
    messages.verify();
    EXPECT_EQ(board->listText(row, 3), before);
    EXPECT_EQ(rxMark("Patient_Data.tbPatient", id), 0);
    // The refusal is lifted first, so the only thing left to refuse the second change is the
    // length of column 1.
    folder->allow("trRefuse", "Patient_Data.tbPatient");

    // A column 1 longer than the procedure's ten characters (an unpaid assessment's name) is
    // refused rather than cut to another patient's id.
    board->setListText(row, 1, id + "-EXTRA");
    messages.expect("The value of the parameter @strIdNum is longer than 10 characters.");
    pressDelete();
    messages.verify();
    EXPECT_EQ(board->listText(row, 3), before);
    EXPECT_EQ(rxMark("Patient_Data.tbPatient", id), 0);
    // The refused call must leave the board open.
    EXPECT_TRUE(board->isVisible());
}

// For each listed tree node, the auto-dispense command must be unwanted, its menu entry disabled
// and toolbar button 2 disabled. SCOPED_TRACE names the node in any failure.
TEST_F(PrescriptionMarksTest, AutomaticDispensingStaysDisabledOnEveryNode) {
    start();
    for (const char* node :
         {"_0", "_1", "_1.1", "_1.2", "_2.1", "_4.1", "_4.1.1", "_4.2.1", "_4.3.2"}) {
        SCOPED_TRACE(node);
        clickNode(node);
        EXPECT_FALSE(board->commandWanted("mnuAutoDispense"));
        EXPECT_FALSE(board->command("mnuAutoDispense")->isEnabled());
        EXPECT_FALSE(board->toolbarButton(2)->isEnabled());
    }
}

// Each case sets the patient's cash-basis flag, discharge notice and clearance, runs the command
// once, then checks the single box shown and whether the unit-dose window opened. The first case
// has both a cash-basis flag and a notice, yet only the cash-basis box appears, so the cash-basis
// check comes first and ends the command.
TEST_F(PrescriptionMarksTest, AutomaticDispensingChecksThePatientBeforeTheUnitDoseWindow) {
    start();
    clickNode("_1.1");
    const int row = plainInPatientRow();
    ASSERT_GT(row, 0);
    const QString id = board->listText(row, 1).trimmed();
    // patient ends with a blank and the prompts below are compared exactly. The notice and cleared
    // texts therefore carry two blanks after the closing bracket, and the cash-basis text carries
    // one.
    const QString patient = board->listText(row, 2).trimmed() + " ( with Admission # " + id + " ) ";
    const QString cashBasis =
        patient + "is for cash basis only. Please verify with the billing section.";
    const QString notice = patient + " is with discharge notice. Please verify with the billing "
                                     "section. Do you wish to proceed?";
    const QString cleared = patient + " is already cleared. Please verify with the billing "
                                      "section. Do you wish to proceed?";

    struct Case {
        const char* what;
        int cashBasis;
        bool notice;
        bool cleared;
        QString shown; // the one box shown, empty for none
        // buttons and answer are platform message-box constants: the buttons the box must offer
        // and the reply scripted for it. Both are 0 when no box is shown.
        int buttons;
        const char* title;
        int answer;
        bool opens; // the unit-dose window opens
    };
    const Case cases[] = {
        {"cash basis only", 1, true, false, cashBasis, platform::vbOKOnly, "WARNING",
         platform::vbOK, false},
        {"notice, No", 0, true, false, notice, platform::vbYesNo, "WARNING", platform::vbNo, false},
        {"notice, Yes", 0, true, false, notice, platform::vbYesNo, "WARNING", platform::vbYes,
         true},
        {"cleared", 0, false, true, cleared, platform::vbYesNo, "MESSAGE", platform::vbYes, false},
        {"nothing to tell", 0, false, false, QString(), 0, "", 0, true},
    };
    // The unit-dose window takes the patient id as the list's cell holds it.
    QStringList opened;
    // The handler records the id and rejects the window at once, so the command returns without
    // any entry being made.
    modals.on("frmUDEntry", [&opened](QDialog&) {
        opened << frmUDEntry::PatientID();
        return int(QDialog::Rejected);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Before each case the patient's flag, notices and clearances are reset, so nothing from
        // an earlier case carries into the next.
        folder->exec("UPDATE Patient_Data.tbPatient SET CashBasis = ? WHERE IDNum = ?",
                     {c.cashBasis, id});
        folder->exec("DELETE FROM Station.tbDischargeNotice WHERE IDNum = ?", {id});
        folder->exec("DELETE FROM Billing.tbClearance WHERE IDNum = ?", {id});
        if (c.notice)
            folder->addRow("Station.tbDischargeNotice",
                           {{"IDNum", id}, {"NoticeDate", "2026-01-02"}});
        if (c.cleared)
            folder->addRow("Billing.tbClearance", {{"IDNum", id}, {"RevenueID", "PH"}});
        // Boxes from earlier cases stay in messages.shown(), so only those after this count are
        // examined.
        const qsizetype before = messages.shown().size();
        opened.clear();
        if (!c.shown.isEmpty())
            messages.expect(c.shown, c.answer);
        board->setListRow(row);
        board->mnuAutoDispense_Click();
        messages.verify();
        const auto shown = messages.shown().mid(before);
        // Each case shows at most one box: "notice, Yes" goes on to the window without a second
        // prompt.
        ASSERT_EQ(shown.size(), c.shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) {
            EXPECT_EQ(shown[0].prompt, c.shown);
            EXPECT_EQ(shown[0].icon, platform::vbCritical);
            EXPECT_EQ(shown[0].buttons, c.buttons);
            EXPECT_EQ(shown[0].title, c.title);
        }
        // opened is cleared for each case, so it holds only this run's window. The "cleared" case,
        // though answered Yes, must not open it.
        EXPECT_EQ(opened, c.opens ? QStringList{board->listText(row, 1)} : QStringList());
    }
}

} // namespace
} // namespace boardtest
