// The manual in-patient window's opening and patient search: the header of an accepted
// admission, the billing gates, and the patient the lines are posted for.

#include "frmEntryTest.h"

#include "platform/MsgBox.h"
#include "suite/PickListDialog.h"
#include "support/PickList.h"

#include <QFrame>

using namespace entrytest;

namespace {

TEST_F(EntryTest, OpensWithNoPatientAndAcceptsOneFromTheSearchBox) {
    frmEntry& w = open();
    EXPECT_EQ(w.windowTitle(), "Manual Posting ( IN-PATIENT )");
    EXPECT_FALSE(grid().isEnabled());
    for (const char* off : {"cmdSave", "cmdPrintSave", "cmdClearRow"})
        EXPECT_FALSE(enabled(off)) << off;
    EXPECT_TRUE(enabled("cmdFind"));
    EXPECT_TRUE(enabled("cmdPosted"));
    EXPECT_EQ(QApplication::focusWidget(), control("txtFind"));
    for (const char* hidden : {"frameS2", "lblExecPackage", "cmdPrintPreview", "txtRX", "lblRX"})
        EXPECT_FALSE(control(hidden)->isVisible()) << hidden;
    EXPECT_EQ(grid().Rows(), frmEntry::kRows);
    EXPECT_EQ(grid().Cols(), frmEntry::kColumns);
    EXPECT_EQ(cell(0, Col::colCode), "Code ");
    EXPECT_EQ(cell(0, Col::colPrice), "Lot #");
    EXPECT_EQ(cell(30, Col::colLine), " 30");
    for (int col : {Col::colPrice, Col::colPriceIn, Col::colLot})
        EXPECT_EQ(grid().ColWidth(col), 0) << col;

    // Letters typed into the box are capitals.
    QTest::keyClicks(control<QLineEdit>("txtFind"), "abc");
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), "ABC");

    search(kPatient);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " 2599101");
    EXPECT_EQ(label(0), " 990101");
    EXPECT_EQ(label(1), " MW - Medical Ward");
    EXPECT_EQ(label(2), " DELA CRUZ, JUAN B.");
    // The attending doctor in the one form a doctor lookup writes too.
    EXPECT_EQ(label(3), " DR. BAUTISTA, MARIO L.");
    EXPECT_EQ(label(4), " MW-990 (MW)");
    EXPECT_EQ(label(5), " " + kFirstSlip);
    EXPECT_EQ(label(7), " MEDICARD PHILS");
    EXPECT_EQ(label(8), " 45");
    EXPECT_EQ(label(9), " M");
    EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "9901");
    EXPECT_FALSE(enabled("cmdFind"));
    EXPECT_TRUE(grid().isEnabled());
    // The cursor waits on the first line's code.
    EXPECT_EQ(entry().Row(), 1);
    EXPECT_EQ(entry().Col(), Col::colCode);
    EXPECT_TRUE(editorFocused());
    EXPECT_EQ(w.acceptedPatient().admissionNumber, kPatient);
    EXPECT_EQ(w.acceptedPatient().hospitalNumber, "990101");
    EXPECT_EQ(w.acceptedPatient().roomNumber, "MW-990");
}

struct Gate {
    const char* name;
    QString admission;
    QString message; // empty: none
    int icon;
    QString title;
    bool accepted;
    QString boxAfter; // the search box's text after the search
};

// Every gate of the search, each on a window that had already accepted another admission: a
// refused or unknown number never stays in the box over that patient's header, whose admission
// the box shows again.
TEST_F(EntryTest, BillingGatesDecideWhetherTheAdmissionIsAccepted) {
    const QString closed = "Patient's bill has been closed.  Please verify with Billing section.";
    const QString cleared = "The Patient is already cleared.  Please verify with Billing section.";
    const Gate gates[] = {
        {"unknown admission", "2599999", "Patient number not found!", platform::vbInformation,
         platform::applicationTitle(), false, " " + kOther},
        {"bill closed", kBilled, closed, platform::vbInformation, "MESSAGE", false, " " + kOther},
        {"late charges allowed", kLate, "", 0, "", true, " " + kLate},
        {"cleared", kCleared, cleared, platform::vbInformation, "MESSAGE", false, " " + kOther},
        {"cash basis", kCash,
         "TORRES, MARIA B. ( with Admission # 2599106 ) is for cash basis only. Please verify "
         "with the billing section.",
         platform::vbCritical, "WARNING", false, " " + kOther},
        {"patients med", kTagged, "This patient is tagged under patients med.",
         platform::vbInformation, "Message", true, " " + kTagged},
    };
    for (const Gate& gate : gates) {
        SCOPED_TRACE(gate.name);
        window.reset();
        open();
        search(kOther);
        ASSERT_EQ(window->acceptedPatient().admissionNumber, kOther);
        const int before = int(messages.shown().size());
        if (!gate.message.isEmpty())
            messages.expect(gate.message);
        search(gate.admission);
        const auto& shown = messages.shown();
        ASSERT_EQ(int(shown.size()), before + (gate.message.isEmpty() ? 0 : 1));
        if (!gate.message.isEmpty()) {
            EXPECT_EQ(shown.last().prompt, gate.message);
            EXPECT_EQ(shown.last().icon, gate.icon);
            EXPECT_EQ(shown.last().title, gate.title);
        }
        EXPECT_EQ(window->acceptedPatient().admissionNumber,
                  gate.accepted ? gate.admission : kOther);
        EXPECT_EQ(control<QLineEdit>("txtFind")->text(), gate.boxAfter);
        // A refused admission leaves the header of the accepted one.
        if (!gate.accepted) {
            EXPECT_EQ(label(0), " 990102");
            EXPECT_FALSE(enabled("cmdFind"));
        }
    }
}

// The cash-basis refusal is followed by the patients-med note when both apply.
TEST_F(EntryTest, PatientsMedNoteFollowsARefusal) {
    folder.exec("UPDATE Patient_Data.tbPatient SET CashBasis = 1 WHERE IDNum = ?", {kTagged});
    open();
    messages.expect("is for cash basis only").expect("tagged under patients med");
    search(kTagged);
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(window->acceptedPatient().admissionNumber.isEmpty());
    EXPECT_FALSE(grid().isEnabled());
}

// An empty box or a name opens the admission list; picking nothing changes nothing, picking an
// admission searches it.
TEST_F(EntryTest, NamesAndAnEmptyBoxGoThroughTheAdmissionList) {
    QString listedWith;
    QString answer;
    modals.on("PickListDialog", [&](QDialog& d) {
        listedWith = d.findChild<QLineEdit*>()->text();
        return support::pickFromList(d, answer);
    });
    open();
    search("");
    EXPECT_EQ(modals.shown("PickListDialog"), 1);
    EXPECT_TRUE(window->acceptedPatient().admissionNumber.isEmpty());
    EXPECT_TRUE(label(0).isEmpty());

    answer = "2599102";
    search("SANTOS");
    EXPECT_EQ(listedWith, "SANTOS");
    EXPECT_EQ(window->acceptedPatient().admissionNumber, kOther);
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " " + kOther);
    // The admission's executive package shows on the banner.
    EXPECT_TRUE(control("lblExecPackage")->isVisible());
    EXPECT_EQ(control<QLabel>("lblExecPackage")->text(), "EXECUTIVE CHECK-UP PACKAGE A");
    search(kPatient);
    EXPECT_FALSE(control("lblExecPackage")->isVisible());
}

// The lines are posted for the admission the window accepted, the one it shows: neither a
// refused search nor another window loading a patient into the patient component changes that.
// A second accepted search keeps the lines and posts them for the new patient.
TEST_F(EntryTest, LinesArePostedForTheAcceptedPatient) {
    open();
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "3");
    messages.expect("Patient's bill has been closed.");
    search(kBilled);
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " " + kPatient);
    EXPECT_EQ(label(2), " DELA CRUZ, JUAN B.");
    ASSERT_TRUE(mdlMain::PatientComponent->LoadInfo(kCash));
    EXPECT_EQ(cell(1, Col::colCode), kAmoxicillin.code);

    click("cmdSave");
    db::Recordset lines = slipLines(kFirstSlip);
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.text("IdNum"), kPatient);
    EXPECT_EQ(lines.text("HospNum"), "990101");
    EXPECT_EQ(stockCardLinesOf(kBilled) + stockCardLinesOf(kCash), 0);

    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "2");
    search(kOther);
    EXPECT_EQ(cell(1, Col::colQuantity), "2");
    click("cmdSave");
    lines = slipLines("00100778");
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.text("IdNum"), kOther);
}

// The outside doctor has no S2 number on file: the prescription's number is typed, whether the
// doctor comes from the admission or from the doctor lookup. A number typed for one patient's
// outside doctor does not stay for the next patient.
TEST_F(EntryTest, OutsideDoctorGetsTheS2Entry) {
    open();
    search(kOutside);
    EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "225");
    EXPECT_TRUE(control("frameS2")->isVisible());
    QTest::keyClicks(control<QLineEdit>("txtS2"), "S2-555");
    search(kOutside);
    EXPECT_TRUE(control<QLineEdit>("txtS2")->text().isEmpty());
    search(kPatient);
    EXPECT_FALSE(control("frameS2")->isVisible());

    // The doctor lookup: a code not on file, then the outside doctor.
    QLineEdit* doctor = control<QLineEdit>("txtDocCode");
    modals.on("PickListDialog", [](QDialog&) { return int(QDialog::Rejected); });
    doctor->setFocus();
    doctor->selectAll();
    QTest::keyClicks(doctor, "777");
    QTest::keyClick(doctor, Qt::Key_Return);
    EXPECT_EQ(modals.shown("PickListDialog"), 1);
    EXPECT_EQ(QApplication::focusWidget(), doctor);
    doctor->selectAll();
    QTest::keyClicks(doctor, "225");
    QTest::keyClick(doctor, Qt::Key_Return);
    EXPECT_EQ(label(3), " DR. " + mdlMain::DoctorComponent->DoctorName);
    EXPECT_TRUE(control("frameS2")->isVisible());
    EXPECT_NE(QApplication::focusWidget(), doctor);
}

} // namespace
