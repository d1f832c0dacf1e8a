// The cash-assessment lists of the board, revoking an unpaid assessment, and the paid
// assessment's hand-over to the cash sales.

#include "CashAssessmentTest.h"

#include "cash/CashLines.h"
#include "cash/frmCashReplace.h"
#include "cash/frmEntryCash.h"
#include "core/entrygrid/EntryGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace boardtest {
namespace {

using platform::MessageBoxCall;

// Builds on CashAssessmentTest's addAssessment. Its arguments are the reference, patient id,
// patient name, stage, days back, lines and an optional room.
class CashAssessmentListTest : public CashAssessmentTest {
protected:
    // One assessment in every state, today and three days ago.
    void addOneOfEach() {
        // Each Line holds a code, a description, a quantity and an amount; every assessment here
        // gets this single line.
        const QList<Line> one = {{"1001", "PARACETAMOL 500 mg tablet", 10, 25}};
        // Days 0 and 3 put each pair under its Current and its Previous node. Only PH90003 is
        // given a room.
        addAssessment("PH90001", "CASH", "UNPAID, TODAY", Stage::Unpaid, 0, one);
        addAssessment("PH90002", "CASH", "UNPAID, EARLIER", Stage::Unpaid, 3, one);
        addAssessment("PH90003", "CASH", "PAID, TODAY", Stage::Paid, 0, one, "MW-301");
        addAssessment("PH90004", "CASH", "PAID, EARLIER", Stage::Paid, 3, one);
        addAssessment("PH90005", "CASH", "REVOKED, TODAY", Stage::Revoked, 0, one);
        addAssessment("PH90006", "CASH", "REVOKED, EARLIER", Stage::Revoked, 3, one);
        // The dispensed assessment belongs to none of the six lists, since each case below expects
        // exactly one own reference.
        addAssessment("PH90007", "CASH", "DISPENSED, TODAY", Stage::Dispensed, 0, one);
    }

    // Which of the test's own assessments the list shows.
    QStringList ownReferences() const {
        QStringList refs;
        // Row 0 is the heading, so the loop starts at 1. The "PH9000" prefix keeps other
        // assessments in the database out of the result.
        for (int row = 1; row < board->listRows(); ++row)
            if (board->listText(row, 0).startsWith("PH9000"))
                refs << board->listText(row, 0);
        return refs;
    }
};

TEST_F(CashAssessmentListTest, EveryCashNodeListsItsOwnAssessments) {
    addOneOfEach();
    start();
    struct Case {
        const char* node;
        const char* ref;
    };
    // Under _4.1, _4.2 and _4.3 (paid, unpaid and revoked), the .1 node lists today's assessments
    // and the .2 node lists earlier ones.
    const Case cases[] = {{"_4.1.1", "PH90003"}, {"_4.1.2", "PH90004"}, {"_4.2.1", "PH90001"},
                          {"_4.2.2", "PH90002"}, {"_4.3.1", "PH90005"}, {"_4.3.2", "PH90006"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        clickNode(c.node);
        EXPECT_EQ(ownReferences(), QStringList{c.ref});
        // A filled list is enabled; the empty-paid-list test below covers the disabled case.
        EXPECT_TRUE(grid()->isEnabled());
    }

    // Headed and dated as the patient lists are, never by the fields' names.
    const auto headings = [this] {
        // Each heading is trimmed, so surrounding spaces do not count in the comparison.
        QStringList shown;
        for (int col = 0; col < grid()->model()->columnCount(); ++col)
            shown << grid()->model()->headerData(col, Qt::Horizontal).toString().trimmed();
        return shown;
    };
    // Matches a date of two digits, two digits and four digits separated by slashes, then a time
    // of three two-digit parts separated by colons.
    const QRegularExpression moment(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));

    // The columns the board reads: an unpaid row's name in column 1; a paid row's patient id,
    // room and closed-bill mark in columns 1, 3 and 6.
    clickNode("_4.2.1");
    // The unpaid list has seven columns, with the assessed moment in column 4 and the name in
    // column 1.
    EXPECT_EQ(headings(), QStringList({"Reference #", "Patient Name", "Admission #", "Room",
                                       "Assessed Date", "Amount", "Encoder"}));
    EXPECT_TRUE(moment.match(board->listText(rowOfReference("PH90001"), 4)).hasMatch())
        << board->listText(rowOfReference("PH90001"), 4).toStdString();
    EXPECT_EQ(board->listText(rowOfReference("PH90001"), 1), "UNPAID, TODAY");
    // On the unpaid list, the revoke button (18) is offered and enabled.
    EXPECT_TRUE(board->commandWanted("tbrPharma_18"));
    EXPECT_TRUE(board->toolbarButton(18)->isEnabled());
    clickNode("_4.1.1");
    // The paid list has eight columns and puts the admission number before the name. Column 1
    // therefore holds the patient id, here "CASH".
    EXPECT_EQ(headings(), QStringList({"Reference #", "Admission #", "Patient Name", "Room", "OR #",
                                       "Paid Date", "Billed", "Amount"}));
    const int paid = rowOfReference("PH90003");
    EXPECT_TRUE(moment.match(board->listText(paid, 5)).hasMatch())
        << board->listText(paid, 5).toStdString();
    EXPECT_EQ(board->listText(paid, 1), "CASH");
    EXPECT_EQ(board->listText(paid, 3), "MW-301");
    // An empty Billed cell goes with an open bill; the closed-bill test below finds it filled.
    EXPECT_EQ(board->listText(paid, 6), "");
    // The hand-over to the cash sales runs.
    EXPECT_TRUE(board->commandWanted("tbrPharma_14"));
    EXPECT_TRUE(board->toolbarButton(14)->isEnabled());
    // The revoke button is not offered on the paid list.
    EXPECT_FALSE(board->commandWanted("tbrPharma_18"));
}

// An assessment's amount shows as money in every list: whole pesos with their centavos, and
// thousands grouped, as its lines add up.
TEST_F(CashAssessmentListTest, AmountsShowTheirCentavos) {
    // 90 + 3 shows as "93.00", 27.25 keeps its centavos, 150 shows as "150.00", and 1234.5 + 0.01
    // shows as "1,234.51", grouped. The amount is column 5 on the unpaid list and column 7 on the
    // paid one.
    addAssessment("PH90011", "CASH", "WHOLE, UNPAID", Stage::Unpaid, 0,
                  {{"1001", "A", 1, 90}, {"1001", "B", 1, 3}});
    addAssessment("PH90012", "CASH", "CENTS, UNPAID", Stage::Unpaid, 0, {{"1001", "C", 1, 27.25}});
    addAssessment("PH90013", "CASH", "WHOLE, PAID", Stage::Paid, 0, {{"1001", "D", 1, 150}});
    addAssessment("PH90014", "CASH", "LARGE, PAID", Stage::Paid, 0,
                  {{"1001", "E", 1, 1234.5}, {"1001", "F", 1, 0.01}});
    start();
    clickNode("_4.2.1");
    EXPECT_EQ(board->listText(rowOfReference("PH90011"), 5), "93.00");
    EXPECT_EQ(board->listText(rowOfReference("PH90012"), 5), "27.25");
    clickNode("_4.1.1");
    EXPECT_EQ(board->listText(rowOfReference("PH90013"), 7), "150.00");
    EXPECT_EQ(board->listText(rowOfReference("PH90014"), 7), "1,234.51");
}

// A receipt replaced from the board leaves the paid list shown at once: nothing offers its items
// for a sale again.
TEST_F(CashAssessmentListTest, AReplacedReceiptLeavesThePaidListAtOnce) {
    addAssessment("PH90021", "CASH", "PAID, REPLACED", Stage::Paid, 0,
                  {{"1001", "PARACETAMOL 500 mg tablet", 10, 25}});
    start();
    clickNode("_4.1.1");
    ASSERT_GT(rowOfReference("PH90021"), 0);
    modals.on<frmCashReplace>([](frmCashReplace& w) {
        w.show();
        w.findChild<QLineEdit*>("txtORNumber")->setText("PH90021-OR");
        w.cmdORnumber_Click();
        EXPECT_EQ(w.receiptRows(), 1);
        w.entry().SetText(1, cash::colCode, "10001");
        w.entry().SetText(1, cash::colQuantity, "4");
        w.entry().SetText(1, cash::colAmount, "10");
        w.findChild<QPushButton*>("cmdSave")->click();
        return w.result();
    });
    board->command("mnuCashAdjustment")->trigger();
    // The node is not clicked again, yet the row is gone as soon as the adjustment window returns.
    EXPECT_EQ(rowOfReference("PH90021"), 0);
    // The save writes two stock-card entries under the receipt number.
    EXPECT_EQ(folder
                  ->query("SELECT count(*) AS n FROM Inventory.tbInvStockCard WHERE RefNum = ?",
                          {"PH90021-OR"})
                  .field("n")
                  .toInt(),
              2);
}

TEST_F(CashAssessmentListTest, AnEmptyPaidListIsDisabledAndOffersNoHandOver) {
    start();
    // Removes every row with a receipt number, which empties the paid list.
    folder->exec("DELETE FROM Billing.tbCashCommunication WHERE ORNumber IS NOT NULL");
    clickNode("_4.1.1");
    // The empty list is a heading and one blank line. It is disabled, and the hand-over is not
    // offered.
    EXPECT_EQ(board->listRows(), 2);
    EXPECT_EQ(board->listText(1, 0), "");
    EXPECT_FALSE(grid()->isEnabled());
    EXPECT_FALSE(board->commandWanted("tbrPharma_14"));
}

TEST_F(CashAssessmentListTest, ListFailureIsShownAndTheListStaysEmpty) {
    start();
    // Renaming the table makes the list's query fail. The expected message is whatever the support
    // helper gives for a missing table.
    folder->exec("ALTER TABLE Billing.tbCashCommunication RENAME TO tbCashCommunicationGone");
    messages.expect(support::noSuchTableText());
    clickNode("_4.2.1");
    messages.verify();
    // The failure leaves the empty list in place and the window open.
    EXPECT_EQ(board->listRows(), 2);
    EXPECT_EQ(board->listText(1, 0), "");
    EXPECT_TRUE(board->isVisible());
}

TEST_F(CashAssessmentListTest, RevokingTwiceSaysTheSecondTimeThatNothingWasRevoked) {
    addOneOfEach();
    start();
    clickNode("_4.2.1");
    // The revoke acts on the reference in column 0 of the selected row.
    board->setListRow(rowOfReference("PH90001"));
    // Every line's status, when they all have the same one.
    const QString status = "SELECT CASE WHEN min(coalesce(RecordStatus, '-')) = "
                           "max(coalesce(RecordStatus, '-')) THEN min(coalesce(RecordStatus, '-')) "
                           "ELSE 'mixed' END AS s FROM Billing.tbCashCommunication "
                           "WHERE Refnum = 'PH90001'";

    // The status query gives the single status all lines share, with '-' for a null status, or
    // 'mixed' when they differ. After the first revoke, every line of PH90001 reads 'R'.
    messages.expect("Are you sure to revoke this request?", platform::vbYes);
    messages.expect("Request has been revoked.");
    board->command("mnuRevokeAssess")->trigger();
    EXPECT_EQ(folder->query(status).text("s"), "R");

    // The list was not reloaded: the same row is revoked again and finds nothing.
    EXPECT_EQ(board->listText(board->listRow(), 0), "PH90001");
    messages.expect("Are you sure to revoke this request?", platform::vbYes);
    messages.expect("Nothing was revoked");
    board->command("mnuRevokeAssess")->trigger();
    messages.verify();
    // The second refusal comes with the information icon and changes nothing.
    EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
    EXPECT_EQ(folder->query(status).text("s"), "R");

    // A paid assessment cannot be revoked.
    board->setListText(board->listRow(), 0, "PH90003");
    messages.expect("Are you sure to revoke this request?", platform::vbYes);
    messages.expect("Nothing was revoked");
    board->toolbarButton(18)->trigger();
    EXPECT_TRUE(folder
                    ->query("SELECT RecordStatus FROM Billing.tbCashCommunication WHERE Refnum "
                            "= 'PH90003'")
                    .field("RecordStatus")
                    .isNull());
}

TEST_F(CashAssessmentListTest, AFailedRevocationIsToldAndChangesNothing) {
    addOneOfEach();
    start();
    clickNode("_4.2.1");
    board->setListRow(rowOfReference("PH90001"));
    // Installs a trigger named trRefuse that rejects UPDATEs on the table with "locked by
    // billing".
    folder->refuse("trRefuse", "Billing.tbCashCommunication", "UPDATE", "locked by billing");
    messages.expect("Are you sure to revoke this request?", platform::vbYes);
    messages.expect("Error in Saving. ");
    board->command("mnuRevokeAssess")->trigger();
    messages.verify();
    // The failure is shown as critical and titled "Message", and PH90001's single line keeps its
    // null status.
    EXPECT_EQ(messages.shown().last().icon, platform::vbCritical);
    EXPECT_EQ(messages.shown().last().title, "Message");
    EXPECT_EQ(folder
                  ->query("SELECT count(*) AS n FROM Billing.tbCashCommunication WHERE "
                          "Refnum = 'PH90001' AND RecordStatus IS NULL")
                  .field("n")
                  .toInt(),
              1);

    // A blank reference asks nothing.
    board->setListText(board->listRow(), 0, "   ");
    // A reference of only spaces counts as blank. No question is asked, so the message count stays
    // at the earlier two.
    board->command("mnuRevokeAssess")->trigger();
    EXPECT_EQ(messages.shown().size(), 2);
}

TEST_F(CashAssessmentListTest, HandOverOfAPaidAssessmentRefusesAClosedBill) {
    // A paid assessment of an admitted patient whose bill was made without late charges.
    const QString id = folder
                           ->query("SELECT IDNum FROM Patient_Data.tbPatient WHERE "
                                   "DischargeDate IS NULL ORDER BY IDNum LIMIT 1")
                           .text("IDNum");
    ASSERT_FALSE(id.isEmpty());
    // Setting BillingDate with LateCharges at 0 fills the Billed column of this patient's
    // assessment, as the check on column 6 below shows.
    folder->exec("UPDATE Patient_Data.tbPatient SET BillingDate = '2026-01-02 10:00:00', "
                 "LateCharges = 0 WHERE IDNum = ?",
                 {id});
    addAssessment("PH90010", id, "BILLED PATIENT", Stage::Paid, 0,
                  {{"1001", "AMOXICILLIN 500 mg capsule", 21, 136.5}});
    // The open one is a CASH assessment with room MW-311.
    addAssessment("PH90011", "CASH", "OPEN PATIENT", Stage::Paid, 0,
                  {{"1001", "AMOXICILLIN 500 mg capsule", 21, 136.5}}, "MW-311");
    start();
    clickNode("_4.1.1");
    const int billed = rowOfReference("PH90010");
    ASSERT_GT(billed, 0);
    EXPECT_FALSE(board->listText(billed, 6).trimmed().isEmpty());

    messages.expect("Patient's bill has been closed.  Please verify with Billing section.");
    board->setListRow(billed);
    // The closed bill stops the hand-over with a single information message titled "MESSAGE", and
    // no cash-sales window opens.
    board->mnuProcessTranscription_Click();
    messages.verify();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
    EXPECT_EQ(messages.shown().last().title, "MESSAGE");

    // An open bill passes: the cash-sales window opens on the row's patient and room. A window
    // left without a sale leaves the list as it is; a saved sale reloads it.
    bool saved = false;
    // The handler checks that the window got the row's patient id and room. When saved is true, it
    // marks PH90011's lines 'Y' in the database, then reports the outcome through setEntrySaved.
    // It always returns Rejected, so only the saved flag decides whether the list reloads.
    modals.on("frmEntryCash", [&](QDialog&) {
        EXPECT_EQ(frmEntryCash::IDNum(), "CASH");
        EXPECT_EQ(frmEntryCash::RoomID(), "MW-311");
        if (saved)
            folder->exec("UPDATE Billing.tbCashCommunication SET RecordStatus = 'Y' WHERE "
                         "Refnum = 'PH90011'");
        frmEntryCash::setEntrySaved(saved);
        return int(QDialog::Rejected);
    });
    board->setListRow(rowOfReference("PH90011"));
    board->mnuProcessTranscription_Click();
    EXPECT_EQ(modals.shown("frmEntryCash"), 1);
    // Not saved, so the row is still listed.
    EXPECT_GT(rowOfReference("PH90011"), 0);
    saved = true;
    board->mnuProcessTranscription_Click();
    EXPECT_EQ(modals.shown("frmEntryCash"), 2);
    // Saved, so the list reloads and the row, now 'Y', is gone; no message is added.
    EXPECT_EQ(rowOfReference("PH90011"), 0);
    EXPECT_EQ(messages.shown().size(), 1);

    // From the category node a double-click runs the hand-over on the selected row.
    clickNode("_4.1");
    board->setListRow(rowOfReference("PH90010"));
    grid()->setFocus();
    messages.expect("Patient's bill has been closed.  Please verify with Billing section.");
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(messages.shown().size(), 2);
}

} // namespace
} // namespace boardtest
