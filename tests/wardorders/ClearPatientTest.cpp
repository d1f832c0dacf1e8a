// The clearance of a noticed patient: what the window shows, the clearance saved as typed, and
// the refusals the clearance procedure answers (requests pending, cleared meanwhile, no notice).

#include "DischargeTest.h"

#include "core/BillingGates.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "support/CutText.h"
#include "support/Screenshot.h"
#include "wardorders/frmClearPatient.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace dischargetest;

namespace {

class ClearPatientTest : public DischargeTest {
protected:
    frmClearPatient& open(const QString& id) {
        window = std::make_unique<frmClearPatient>(id);
        window->show();
        return *window;
    }
    QString box(const char* name) const {
        if (auto* line = window->findChild<QLineEdit*>(name))
            return line->text();
        return window->findChild<QPlainTextEdit*>(name)->toPlainText();
    }
    QPlainTextEdit& remarks() const {
        return *window->findChild<QPlainTextEdit*>("txtClearRemarks");
    }
    QPushButton& button(const char* name) const { return *window->findChild<QPushButton*>(name); }
    QString employeeName(const QString& code) {
        return folder
            .query("SELECT min(Name) AS Name FROM PASSWORD.tbpasswordmain WHERE "
                   "EmployeeID = ?",
                   {code})
            .text("Name");
    }

    std::unique_ptr<frmClearPatient> window;
};

const QString kClearedMessage = "Patient has been cleared for discharge.";

// An uncleared patient's notice, the session's employee as the clearer; the remarks are stored
// as typed, apostrophes included, with the employee and the server's time.
TEST_F(ClearPatientTest, ClearsAPatientWithTheRemarksAsTyped) {
    frmClearPatient& w = open(kWaiting);
    EXPECT_EQ(w.windowTitle(), "Clear Patient");
    const QList<std::pair<const char*, QString>> shown = {
        {"txtSname", "REYES"},
        {"txtFname", "ANA"},
        {"txtMname", "LUNA"},
        {"txtHospNo", "999301"},
        {"txtAdmNo", kWaiting},
        {"txtAdmDate", "03/08/2026 10:00:00"},
        {"txtRoomNo", "MW-990"},
        {"txtDoctor", "DR. BAUTISTA, MARIO"},
        {"txtNoticeDate", "03/12/2026 09:15:00"},
        {"txtOrderDate", "03/12/2026 08:30:00"},
        {"txtDischargeNurse", "JOY P. SANTOS"},
        {"txtRemarks", "MAY GO HOME. FOLLOW-UP IN 1 WEEK."},
        {"txtClearedBy", "(1001) " + mdlMain::SessionComponent->EmployeeName},
        {"txtClearDate", "For clearing"},
        {"txtClearRemarks", ""},
    };
    for (const auto& [name, text] : shown)
        EXPECT_EQ(box(name), text) << name;
    EXPECT_TRUE(button("cmdSave").isEnabled());
    EXPECT_EQ(button("cmdIgnore").text(), "&Ignore");
    EXPECT_FALSE(remarks().isReadOnly());
    EXPECT_EQ(w.focusWidget(), &remarks());
    EXPECT_EQ(support::cutCaptions(w), QStringList());

    const QString typed = "PATIENT'S OWN INSULIN RETURNED;\n`NO` PENDING  ' OR 1=1 --";
    remarks().setPlainText(typed);
    support::keepPicture(w, "frmClearPatient", "wardorders");
    messages.expect(kClearedMessage);
    w.cmdSave_Click();
    EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
    EXPECT_FALSE(w.isVisible());
    db::Recordset row = clearance(kWaiting);
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("UserID"), "1001");
    EXPECT_EQ(row.text("ClearDate"), "2026-03-12 14:20:05");
    EXPECT_EQ(row.text("ClearRemarks"), typed);
}

// A cleared patient opens read-only with the stored clearance, who cleared named as the window
// names the one about to clear, every box locked; Esc does nothing, Close closes.
TEST_F(ClearPatientTest, AClearedPatientOpensReadOnly) {
    frmClearPatient& w = open(kCleared);
    EXPECT_EQ(box("txtClearedBy"), "(1002) " + employeeName("1002"));
    EXPECT_EQ(box("txtClearDate"), "03/12/2026 10:05:00");
    EXPECT_EQ(box("txtClearRemarks"), "RETURNS POSTED.");
    EXPECT_TRUE(remarks().isReadOnly());
    for (QLineEdit* shown : w.findChildren<QLineEdit*>())
        EXPECT_TRUE(shown->isReadOnly()) << shown->objectName().toStdString();
    support::keepPicture(w, "frmClearPatient-cleared", "wardorders");
    EXPECT_FALSE(button("cmdSave").isEnabled());
    EXPECT_EQ(button("cmdIgnore").text(), "&Close");
    EXPECT_EQ(w.focusWidget(), &button("cmdIgnore"));
    EXPECT_EQ(support::cutCaptions(w), QStringList());

    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    button("cmdIgnore").click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(clearance(kCleared).text("ClearRemarks"), "RETURNS POSTED.");
}

// The procedure checks again when the clearance is saved: a request that came after the choice,
// or another workstation's clearance, refuses it and nothing is stored; a patient without a
// notice is refused before anything is sent.
TEST_F(ClearPatientTest, SaveRefusesWhatTheProcedureFinds) {
    frmClearPatient& w = open(kWaiting);
    remarks().setPlainText("FIRST TRY");
    addRequest(kWaiting, "P");
    messages.expect("Sorry, but you cannot clear patient with pending requests.\r\n"
                    "Please process the request/s first.");
    w.cmdSave_Click();
    EXPECT_EQ(messages.shown().last().title, "With Pending");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(remarks().toPlainText(), "FIRST TRY");
    EXPECT_EQ(clearance(kWaiting).recordCount(), 0);

    // The request is served; meanwhile another workstation clears the patient.
    folder.exec("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'I' WHERE IdNum = ?",
                {kWaiting});
    std::shared_ptr<db::Connection> other = folder.connect();
    other->call("Inventory.Pharma_ClearPatientForDischarge", {kWaiting, "PH", "1002", "OTHER"});
    messages.expect(mdlMain::BillingGates::kAlreadyClearedMessage);
    w.cmdSave_Click();
    EXPECT_TRUE(w.isVisible());
    db::Recordset row = clearance(kWaiting);
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("UserID"), "1002");
    EXPECT_EQ(row.text("ClearRemarks"), "OTHER");
    // The window now shows the clearance that stands.
    EXPECT_FALSE(button("cmdSave").isEnabled());
    EXPECT_EQ(box("txtClearedBy"), "(1002) " + employeeName("1002"));
    EXPECT_EQ(box("txtClearRemarks"), "OTHER");

    frmClearPatient& none = open("2599399");
    EXPECT_EQ(box("txtAdmNo"), "");
    EXPECT_TRUE(button("cmdSave").isEnabled());
    messages.expect("There is no discharge notice for this patient.");
    none.cmdSave_Click();
    EXPECT_TRUE(none.isVisible());
    EXPECT_EQ(
        folder.query("SELECT count(*) FROM Billing.tbClearance WHERE IDNum IN (?, '')", {"2599399"})
            .value(0, 0)
            .toInt(),
        0);
}

// The clearance procedure answers each case in Result; only the first call records anything.
TEST_F(ClearPatientTest, TheClearanceProcedureAnswersEachCase) {
    db::Connection& c = folder.connection();
    struct Case {
        QString id;
        int result, total;
    };
    const QList<Case> cases = {
        {kPending, 1, 2}, {kWaiting, 0, 0}, {kWaiting, 2, 0}, {kCleared, 2, 0}, {"2599399", 3, 0},
    };
    for (const Case& k : cases) {
        db::Recordset rs =
            c.call("Inventory..Pharma_ClearPatientForDischarge", {k.id, "PH", "1001", "X"});
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.field("Result").toInt(), k.result) << k.id.toStdString();
        EXPECT_EQ(rs.field("Total").toInt(), k.total) << k.id.toStdString();
    }
    EXPECT_EQ(clearance(kPending).recordCount(), 0);
    EXPECT_EQ(clearance(kWaiting).recordCount(), 1);
    EXPECT_EQ(c.call("Inventory..Pharma_CheckWithPending", {" " + kPending + " ", "PH"})
                  .field("Total")
                  .toInt(),
              2);
    EXPECT_EQ(c.call("Inventory..Pharma_CheckWithPending", {kWaiting, "PH"}).field("Total").toInt(),
              0);
}

} // namespace
