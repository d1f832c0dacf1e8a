// The board's wizard on the demo hospital: its double-click opens the notice list and the
// clearance of the patient chosen, the notices stay quiet while they are open, and the check runs
// again when they close.

#include "support/BoardTest.h"

#include "platform/MsgBox.h"
#include "wardorders/frmClearPatient.h"
#include "wardorders/frmDischargeNotice.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

class BoardDischargeTest : public support::BoardTest {
protected:
    // The demo's first noticed admission, still in the hospital, that is cleared or not, with or
    // without requests pending; "" when the demo has none.
    QString noticed(bool cleared, bool withPending) {
        const db::Recordset rs = folder->query(
            QStringLiteral("SELECT n.IDNum FROM Station.tbDischargeNotice n JOIN "
                           "Patient_Data.tbPatient p ON p.IDNum = n.IDNum WHERE p.DischargeDate "
                           "IS NULL AND %1 EXISTS (SELECT 1 FROM Billing.tbClearance c WHERE "
                           "c.IDNum = n.IDNum AND c.RevenueID = 'PH') AND %2 EXISTS (SELECT 1 "
                           "FROM Station.tbnursecommunicationfile r WHERE r.IdNum = n.IDNum AND "
                           "r.RevenueID = 'PH' AND r.RecordStatus = 'P') ORDER BY n.IDNum")
                .arg(cleared ? "" : "NOT", withPending ? "" : "NOT"));
        return rs.recordCount() > 0 ? rs.value(0, 0).toString() : QString();
    }

    // The notices are quiet: the character silent and hidden, neither timer running.
    void expectQuiet(const char* where) {
        EXPECT_FALSE(board->tmrNotice.isActive()) << where;
        EXPECT_FALSE(board->tmrMerlin.isActive()) << where;
        EXPECT_FALSE(board->agent().isShown()) << where;
        EXPECT_EQ(board->agent().pendingRequests(), 0) << where;
    }

    static void select(frmDischargeNotice& w, const QString& id) {
        QTreeWidget& list = w.lvwRequest();
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(frmDischargeNotice::colAdmission) == id)
                list.setCurrentItem(list.topLevelItem(i));
        ASSERT_EQ(list.currentItem()->text(frmDischargeNotice::colAdmission), id);
    }

    // The wizard's double-click, where the figure stands.
    void doubleClickWizard() {
        platform::AgentCharacter& agent = board->agent();
        ASSERT_TRUE(agent.isShown());
        QTest::mouseDClick(&agent, Qt::LeftButton, {},
                           QPoint(agent.width() - 76, agent.height() - 96));
    }

    db::Recordset clearance(const QString& id) {
        return folder->query(
            "SELECT UserID, ClearRemarks FROM Billing.tbClearance WHERE IDNum = ? AND RevenueID = "
            "'PH'",
            {id});
    }
};

// The demo holds what the walk needs: a noticed patient with requests pending, one without, and
// one already cleared.
TEST_F(BoardDischargeTest, TheDemoHasNoticedPatientsOfEachKind) {
    start();
    EXPECT_NE(noticed(false, true), "");
    EXPECT_NE(noticed(false, false), "");
    EXPECT_NE(noticed(true, false) + noticed(true, true), "");
}

// The walk: the refused patient first, then the clearance. Both windows keep the notices quiet;
// afterwards the check runs at once and announces the notices left.
TEST_F(BoardDischargeTest, DoubleClickOpensTheListThenTheClearance) {
    start();
    const QString withPending = noticed(false, true);
    const QString toClear = noticed(false, false);
    board->tmrNotice_Timer();
    ASSERT_TRUE(board->tmrMerlin.isActive());

    modals.on<frmDischargeNotice>([&](frmDischargeNotice& w) {
        w.show();
        expectQuiet("list");
        select(w, withPending);
        messages.expect("Sorry, but you cannot clear patient with pending requests.");
        w.cmdSelect_Click();
        EXPECT_TRUE(w.isVisible());
        select(w, toClear);
        w.cmdSelect_Click();
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    modals.on<frmClearPatient>([&](frmClearPatient& w) {
        w.show();
        expectQuiet("clearance");
        EXPECT_EQ(w.findChild<QLineEdit*>("txtAdmNo")->text(), toClear);
        w.findChild<QPlainTextEdit*>("txtClearRemarks")->setPlainText("NO PENDING REQUEST.");
        messages.expect("Patient has been cleared for discharge.");
        w.cmdSave_Click();
        return w.result();
    });
    board->agent().clearRequests();
    doubleClickWizard();
    EXPECT_EQ(modals.shown("frmDischargeNotice"), 1);
    EXPECT_EQ(modals.shown("frmClearPatient"), 1);
    EXPECT_EQ(clearance(toClear).text("ClearRemarks"), "NO PENDING REQUEST.");
    EXPECT_EQ(clearance(toClear).text("UserID"), "1001");
    EXPECT_TRUE(board->tmrNotice.isActive());
    EXPECT_TRUE(board->tmrMerlin.isActive());
    EXPECT_TRUE(board->agent().isShown());
    EXPECT_TRUE(board->agent().requests().contains("Speak You have a discharge notice!"));
}

// Closing the list opens no clearance; once every notice is cleared the check hides the wizard.
TEST_F(BoardDischargeTest, CloseOpensNothingAndTheLastClearanceSilencesTheWizard) {
    start();
    const QString toClear = noticed(false, false);
    board->tmrNotice_Timer();
    modals.on<frmDischargeNotice>([&](frmDischargeNotice& w) {
        w.show();
        w.cmdClose_Click();
        return w.result();
    });
    doubleClickWizard();
    EXPECT_EQ(modals.shown("frmClearPatient"), 0);
    EXPECT_TRUE(board->tmrNotice.isActive());
    EXPECT_TRUE(board->tmrMerlin.isActive());

    folder->exec("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'I' WHERE "
                 "RecordStatus = 'P'");
    folder->exec("DELETE FROM Station.tbDischargeNotice WHERE IDNum <> ? AND IDNum NOT IN "
                 "(SELECT c.IDNum FROM Billing.tbClearance c)",
                 {toClear});
    modals.on<frmDischargeNotice>([&](frmDischargeNotice& w) {
        w.show();
        select(w, toClear);
        w.cmdSelect_Click();
        return w.result();
    });
    modals.on<frmClearPatient>([&](frmClearPatient& w) {
        w.show();
        messages.expect("Patient has been cleared for discharge.");
        w.cmdSave_Click();
        return w.result();
    });
    doubleClickWizard();
    EXPECT_EQ(modals.shown("frmClearPatient"), 1);
    EXPECT_FALSE(board->agent().isShown());
    EXPECT_FALSE(board->tmrMerlin.isActive());
    EXPECT_TRUE(board->tmrNotice.isActive());
}

} // namespace
