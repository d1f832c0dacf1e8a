// The outside-medicine window's opening and patient search: the header of an accepted admission,
// the billing gates in their order, the doctor, and the admission the window opens on.

#include "OutsideMedsTest.h"

#include "core/frmDeletePassword.h"
#include "platform/MsgBox.h"
#include "support/PickList.h"

using namespace outsidetest;

namespace {

TEST_F(OutsideMedsTest, OpensEmptyAndAcceptsAnAdmission) {
    frmOutsideMeds& w = open();
    EXPECT_EQ(w.windowTitle(), "Outside Meds");
    EXPECT_FALSE(grid().isEnabled());
    for (const char* off : {"cmdSave", "cmdPrintSave", "cmdClearRow"})
        EXPECT_FALSE(enabled(off)) << off;
    EXPECT_EQ(QApplication::focusWidget(), control("txtFind"));
    for (const char* hidden :
         {"frameS2", "lblExecPackage", "cmdPrintPreview", "txtRX", "lblRX", "Frame2"})
        EXPECT_FALSE(control(hidden)->isVisible()) << hidden;
    EXPECT_EQ(grid().Rows(), frmOutsideMeds::kRows);
    EXPECT_EQ(grid().Cols(), frmOutsideMeds::kColumns);
    EXPECT_EQ(cell(0, Col::colDescription), "Product Description ");
    EXPECT_EQ(cell(30, Col::colLine), " 30");
    for (int col : {Col::colPrice, Col::colPriceIn, Col::colLot, Col::colBarcode})
        EXPECT_EQ(grid().ColWidth(col), 0) << col;

    QTest::keyClicks(control<QLineEdit>("txtFind"), "abc");
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), "ABC");

    search(kPatient);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " " + kPatient);
    EXPECT_EQ(label(0), " 990201");
    EXPECT_EQ(label(1), " MW - Medical Ward");
    EXPECT_EQ(label(2), " DELA CRUZ, JUAN B.");
    // The attending doctor in the one form a doctor lookup writes too.
    EXPECT_EQ(label(3), " DR. BAUTISTA, MARIO L.");
    EXPECT_EQ(label(4), " MW-990 (MW)");
    EXPECT_EQ(label(5), " OM57");
    EXPECT_EQ(label(8), " 45");
    EXPECT_EQ(label(9), " M");
    EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "9901");
    EXPECT_FALSE(enabled("cmdFind"));
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(entry().Row(), 1);
    EXPECT_EQ(entry().Col(), Col::colCode);
    EXPECT_TRUE(editorFocused());
    EXPECT_EQ(w.acceptedPatient().admissionNumber, kPatient);
    // The window grows to show the previous orders below its buttons.
    w.resize(w.width(), w.height() + 160);
    EXPECT_TRUE(control("Frame2")->isVisible());
}

struct Gate {
    const char* name;
    QString admission;
    QString message; // empty: none
    int icon;
    QString title;
    bool accepted;
    QString boxAfter;
};

// Every gate of the search, in order, on a window that had accepted another admission, whose
// number the box shows again after a refusal. A bill made today is refused outright; one made
// earlier needs a supervisor (below).
TEST_F(OutsideMedsTest, BillingGatesDecideWhetherTheAdmissionIsAccepted) {
    const Gate gates[] = {
        {"unknown admission", "2599999", "Patient number not found!", platform::vbInformation,
         platform::applicationTitle(), false, " " + kOther},
        {"billed today", kToday,
         "Patient's bill has been closed today.  Please verify with Billing section.",
         platform::vbInformation, "MESSAGE", false, " " + kOther},
        {"cleared", kCleared,
         "The Patient is already cleared.  Please verify with Billing section.",
         platform::vbInformation, "MESSAGE", false, " " + kOther},
        {"cash basis", kCash,
         "TORRES, MARIA B. ( with Admission # 2599206 ) is for cash basis only. Please verify "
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
        EXPECT_TRUE(control("lblExecPackage")->isVisible());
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
        if (!gate.accepted) {
            EXPECT_EQ(label(0), " 990202");
        }
    }
    EXPECT_EQ(modals.shown("frmDeletePassword"), 0);
}

// A bill made on an earlier day: the supervisor's password lets the admission in past the
// clearance and cash-basis gates; without it the charges stay closed.
TEST_F(OutsideMedsTest, EarlierBillNeedsTheSupervisor) {
    bool allow = false;
    modals.on("frmDeletePassword", [&](QDialog&) {
        frmDeletePassword::setOKCharge(allow);
        return int(QDialog::Accepted);
    });
    open();
    messages.expect("Patient bill is closed.  You are not allowed to enter charges.");
    search(kBilled);
    EXPECT_EQ(messages.shown().last().title, "MESSAGE");
    EXPECT_TRUE(window->acceptedPatient().admissionNumber.isEmpty());
    EXPECT_FALSE(grid().isEnabled());

    allow = true;
    search(kBilled);
    EXPECT_EQ(modals.shown("frmDeletePassword"), 2);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(window->acceptedPatient().admissionNumber, kBilled);
    EXPECT_EQ(label(2), " GARCIA, ELENA B.");
}

// Letters open the admission list with them; nothing picked ends the search without a word.
TEST_F(OutsideMedsTest, NamesGoThroughTheAdmissionList) {
    QString listedWith;
    QString answer;
    modals.on("PickListDialog", [&](QDialog& d) {
        listedWith = d.findChild<QLineEdit*>()->text();
        return support::pickFromList(d, answer);
    });
    open();
    search("SANTOS");
    EXPECT_EQ(listedWith, "SANTOS");
    EXPECT_TRUE(window->acceptedPatient().admissionNumber.isEmpty());
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), "");

    answer = kOther;
    search("SANTOS");
    EXPECT_EQ(window->acceptedPatient().admissionNumber, kOther);
    EXPECT_EQ(control<QLabel>("lblExecPackage")->text(), "EXECUTIVE CHECK-UP PACKAGE A");
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The outside doctor's prescription needs its S2 number typed; it belongs to that patient only.
TEST_F(OutsideMedsTest, OutsideDoctorGetsTheS2Entry) {
    open();
    search(kOutside);
    EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), "225");
    EXPECT_TRUE(control("frameS2")->isVisible());
    QTest::keyClicks(control<QLineEdit>("txtS2"), "S2-555");
    search(kPatient);
    EXPECT_FALSE(control("frameS2")->isVisible());
    EXPECT_TRUE(control<QLineEdit>("txtS2")->text().isEmpty());

    QLineEdit* doctor = control<QLineEdit>("txtDocCode");
    doctor->setFocus();
    doctor->selectAll();
    QTest::keyClicks(doctor, "9902");
    QTest::keyClick(doctor, Qt::Key_Return);
    EXPECT_EQ(label(3), " DR. AQUINO, CARMELA D.");
    EXPECT_FALSE(control("frameS2")->isVisible());
}

// An admission given to the window is shown when it opens, without gates; lines wait for a
// search.
TEST_F(OutsideMedsTest, PatientIdShowsTheAdmissionOnOpening) {
    frmOutsideMeds::setPatientID(kToday);
    open();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(label(2), " REYES, ANTONIO B.");
    EXPECT_EQ(label(5), " OM57");
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), "");
    EXPECT_FALSE(grid().isEnabled());
}

// With the label printer asked for but not installed, the window says so when it opens.
TEST_F(OutsideMedsTest, MissingLabelPrinterIsNamedOnOpening) {
    platform::settings::SaveSetting("Printer", "Barcode", "1");
    messages.expect("Rename printer to 'Barcode'");
    open();
    EXPECT_EQ(messages.shown().size(), 1);
}

} // namespace
