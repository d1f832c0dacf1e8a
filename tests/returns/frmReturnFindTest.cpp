// The in-patient return window's frame: opening in each mode, the find through the billing gates,
// the header, the doctor, the patient the lines are posted for, and leaving.

#include "ReturnTest.h"

#include "platform/MsgBox.h"
#include "posted/frmListPosted.h"
#include "returns/frmReturnOP.h"

using namespace returntest;

namespace {

// Each mode shows its caption and, once a patient is found, the number its series would give
// next beside the one caption "Credit Memo".
TEST_F(ReturnTest, OpensInTheCallersModeAndAcceptsAnAdmission) {
    struct Mode {
        int mode;
        QString caption;
        QString number;
    };
    for (const Mode& m : {Mode{1, "Post Returned Medicines ( IN-PATIENT )", kFirstMemo},
                          Mode{2, "Adjust Posted Medicines ( IN-PATIENT )", kFirstAdjustment}}) {
        SCOPED_TRACE(m.mode);
        frmReturn& w = open(m.mode);
        EXPECT_EQ(w.windowTitle(), m.caption);
        EXPECT_EQ(control<QLabel>("Label1_0")->text(), "&Admission No.");
        EXPECT_EQ(control<QLabel>("Label1_6")->text(), "Credit Memo");
        EXPECT_FALSE(grid().isEnabled());
        for (const char* off : {"cmdSave", "cmdPrintSave", "cmdClearRow"})
            EXPECT_FALSE(enabled(off)) << off;
        EXPECT_EQ(QApplication::focusWidget(), control("txtFind"));
        EXPECT_EQ(grid().Rows(), ReturnWindow::kRows);
        EXPECT_EQ(grid().Cols(), ReturnWindow::kColumns);
        EXPECT_EQ(grid().FixedCols(), 0);
        EXPECT_EQ(cell(0, Col::colChargeSlip), "Charge Slip ");
        EXPECT_EQ(cell(0, Col::colAmount), "Amount ");
        for (int col = Col::colRemarks; col < ReturnWindow::kColumns; ++col)
            EXPECT_EQ(grid().ColWidth(col), 0) << col;

        search(" " + kPatient + " ");
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " " + kPatient);
        EXPECT_EQ(label(0), " 990201");
        EXPECT_EQ(label(1), " MW - Medical Ward");
        EXPECT_EQ(label(2), " DELA CRUZ, JUAN B.");
        EXPECT_EQ(label(3), " BAUTISTA, MARIO L.");
        EXPECT_EQ(label(4), " MW-990 - WARD");
        EXPECT_EQ(label(5), " " + m.number);
        EXPECT_EQ(label(6), " 0.00");
        EXPECT_EQ(label(7), " 45");
        EXPECT_EQ(label(8), " M");
        EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), " 9901");
        EXPECT_FALSE(enabled("cmdFind"));
        EXPECT_TRUE(grid().isEnabled());
        // The cursor waits on the first line's code.
        EXPECT_EQ(entry().Row(), 1);
        EXPECT_EQ(entry().Col(), Col::colCode);
        EXPECT_TRUE(editorFocused());
        EXPECT_EQ(w.acceptedPatient().id, kPatient);
        EXPECT_EQ(w.acceptedPatient().hospitalNumber, "990201");
        EXPECT_EQ(w.acceptedPatient().room, "MW-990");
        // The list of posted medicines opens on the admission found.
        modals.on("frmListPosted", [](QDialog&) { return int(QDialog::Rejected); });
        click("cmdPosted");
        EXPECT_EQ(modals.shown("frmListPosted"), m.mode);
        EXPECT_EQ(frmListPosted::state().IDNum, kPatient);
        EXPECT_EQ(label(0), " 990201");
        // Only read: the series stays where it was.
        EXPECT_EQ(nextNumber("CreditMemo"), 4130);
        EXPECT_EQ(nextNumber("AdjustmentSlip"), 1250);
        window.reset();
    }
}

// InorOut, kept between openings, relabels the id caption at the load: 1 and 2 name the
// admission and the visit number in either window, any other value keeps the window's own.
TEST_F(ReturnTest, InorOutRelabelsTheIdCaption) {
    struct Case {
        qint16 inorOut;
        QString inPatient;
        QString outPatient;
    };
    for (const Case& c :
         {Case{0, "&Admission No.", "&OPD No."}, Case{1, "Admission No.", "Admission No."},
          Case{2, "OPD No.", "OPD No."}, Case{3, "&Admission No.", "&OPD No."}}) {
        SCOPED_TRACE(c.inorOut);
        frmReturn::state().InorOut = c.inorOut;
        frmReturnOP::state().InorOut = c.inorOut;
        open();
        EXPECT_EQ(control<QLabel>("Label1_0")->text(), c.inPatient);
        window.reset();
        frmReturnOP visits;
        visits.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&visits));
        EXPECT_EQ(visits.findChild<QLabel*>("Label1_0")->text(), c.outPatient);
    }
}

struct Gate {
    const char* name;
    QString admission;
    QString message; // empty: accepted
    QString title;
};

// Every gate of the find, each on a window that had accepted another admission and keyed a line:
// a refusal, as an unknown number, leaves the patient shown with the line, whom the box shows again
// and the save credits.
TEST_F(ReturnTest, BillingGatesDecideWhetherTheAdmissionIsAccepted) {
    const QString app = platform::applicationTitle();
    const Gate gates[] = {
        {"bill closed", kBilled,
         "Patient's bill has been closed.  Please verify with Billing section.", "MESSAGE"},
        {"late charges allowed", kLate, "", ""},
        {"cleared", kCleared,
         "The Patient is already cleared.  Please verify with Billing section.", "MESSAGE"},
        {"late charges allowed, cleared", kLateCleared, "", ""},
        // Last: its save credits the line.
        {"unknown admission", "2599999", "Patient number not found!", app},
    };
    for (const Gate& gate : gates) {
        SCOPED_TRACE(gate.name);
        window.reset();
        open();
        search(kPatient);
        keyLine(1, kSlip2, kCeftriaxone.code);
        ASSERT_TRUE(enabled("cmdSave"));
        const int before = int(messages.shown().size());
        if (!gate.message.isEmpty())
            messages.expect(gate.message);
        search(gate.admission);
        ASSERT_EQ(int(messages.shown().size()), before + (gate.message.isEmpty() ? 0 : 1));
        if (gate.message.isEmpty()) {
            EXPECT_EQ(window->acceptedPatient().id, gate.admission);
            EXPECT_EQ(label(0), " 990" + gate.admission.right(3));
            EXPECT_EQ(cell(1, Col::colCode), "");
            continue;
        }
        EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
        EXPECT_EQ(messages.shown().last().title, gate.title);
        EXPECT_EQ(window->acceptedPatient().id, kPatient);
        EXPECT_EQ(control<QLineEdit>("txtFind")->text(), " " + kPatient);
        EXPECT_EQ(control<QLineEdit>("txtDocCode")->text(), " 9901");
        for (int index : {0, 2, 3})
            EXPECT_FALSE(label(index).trimmed().isEmpty()) << index;
        EXPECT_EQ(label(0), " 990201");
        EXPECT_EQ(cell(1, Col::colCode), kCeftriaxone.code);
        EXPECT_FALSE(enabled("cmdFind"));
        EXPECT_TRUE(enabled("cmdSave"));
    }
    window->cmdSave_Click();
    const db::Recordset credited = postedUnder(kFirstMemo);
    ASSERT_EQ(credited.recordCount(), 1);
    EXPECT_EQ(credited.text("IdNum"), kPatient);
}

// A find with a name opens the admission list; closing it without a choice empties the box. Enter
// finds again while the find button is off.
TEST_F(ReturnTest, FindByNameGoesThroughTheAdmissionList) {
    open();
    int rows = -1;
    answerLists("", &rows);
    search("dela");
    EXPECT_GT(rows, 0);
    EXPECT_EQ(control<QLineEdit>("txtFind")->text(), "");
    EXPECT_FALSE(window->acceptedPatient().accepted());

    answerLists(kPatient);
    search("DELA CRUZ");
    EXPECT_EQ(window->acceptedPatient().id, kPatient);
    EXPECT_FALSE(enabled("cmdFind"));
    QTest::keyClick(control<QLineEdit>("txtFind"), Qt::Key_Return);
    EXPECT_EQ(window->acceptedPatient().id, kPatient);
    QTest::keyClicks(control<QLineEdit>("txtFind"), "x");
    EXPECT_TRUE(enabled("cmdFind"));
}

// The doctor box takes a code typed before any find; a code the doctor component does not know
// goes through the doctor list.
TEST_F(ReturnTest, RequestingDoctorIsLookedUp) {
    open();
    QLineEdit* doctor = control<QLineEdit>("txtDocCode");
    doctor->setFocus();
    QTest::keyClicks(doctor, "9902");
    QTest::keyClick(doctor, Qt::Key_Return);
    EXPECT_EQ(doctor->text(), "9902");
    EXPECT_EQ(label(3), " DR. AQUINO, CARMELA");
    EXPECT_EQ(QApplication::focusWidget(), doctor);

    search(kPatient);
    EXPECT_EQ(doctor->text(), " 9901");
    doctor->setText("AQUINO");
    answerLists("9902");
    window->cmdDocCode_Click();
    EXPECT_EQ(doctor->text(), "9902");
    EXPECT_EQ(QApplication::focusWidget(), &grid());

    doctor->setText("NOBODY");
    answerLists("");
    window->cmdDocCode_Click();
    EXPECT_EQ(QApplication::focusWidget(), doctor);
    EXPECT_EQ(label(3), " DR. AQUINO, CARMELA");
}

// Leaving asks only while a line can be posted; No keeps everything, and Esc from the lines then
// waits on Exit.
// The lines are the patient's they were picked for: a Save or a Print that finds another id
// typed over the patient's number and not looked up saves nothing, says why, and keeps the lines
// with their patient, whom the box shows again; a save then credits that patient. Before any
// patient is accepted there are no lines, and the id is looked up.
TEST_F(ReturnTest, AnIdTypedOverThePatientIsNotSavedInTheirPlace) {
    open();
    QLineEdit* box = control<QLineEdit>("txtFind");
    box->setText(kPatient);
    window->cmdSave_Click();
    ASSERT_EQ(window->acceptedPatient().id, kPatient);
    keyLine(1, kSlip2, kCeftriaxone.code);
    const QString total = label(6);

    for (const char* action : {"cmdSave", "cmdPrintSave"}) {
        for (const QString& typed : {QString("2599999"), kLate, kBilled}) {
            SCOPED_TRACE(std::string(action) + " " + typed.toStdString());
            box->setText(typed);
            messages.expect("Nothing was saved. The lines were picked for DELA CRUZ, JUAN B. (" +
                            kPatient + "), and " + typed + " was typed over that number");
            click(action);
            messages.verify();
            EXPECT_TRUE(messages.shown().last().prompt.endsWith(
                "or type " + typed + " and press Enter to start that patient's returns."));
            EXPECT_EQ(window->acceptedPatient().id, kPatient);
            EXPECT_EQ(box->text(), " " + kPatient);
            EXPECT_EQ(label(0), " 990201");
            EXPECT_EQ(cell(1, Col::colCode), kCeftriaxone.code);
            EXPECT_EQ(label(6), total);
            EXPECT_TRUE(enabled("cmdSave"));
            EXPECT_EQ(creditLines(), 0);
            EXPECT_TRUE(slips->prints().isEmpty());
        }
    }
    click("cmdSave");
    const db::Recordset credited = postedUnder(kFirstMemo);
    ASSERT_EQ(credited.recordCount(), 1);
    EXPECT_EQ(credited.text("IdNum"), kPatient);
}

// A doctor code typed over the doctor box and not looked up is looked up by Save and Print as
// Enter would: one that names no doctor (the list gives none) is refused and nothing is credited,
// the box showing the doctor the header names again; a known one is the credit memo's doctor, and
// its name is the header's.
TEST_F(ReturnTest, ADoctorTypedAndNotLookedUpIsLookedUpFirst) {
    open();
    search(kPatient);
    keyLine(1, kSlip2, kCeftriaxone.code);
    QLineEdit* doctor = control<QLineEdit>("txtDocCode");
    for (const char* action : {"cmdSave", "cmdPrintSave"}) {
        SCOPED_TRACE(action);
        doctor->setText("999");
        answerLists("");
        messages.expect("Doctor's code is not found.");
        click(action);
        messages.verify();
        EXPECT_EQ(creditLines(), 0);
        EXPECT_EQ(doctor->text(), " 9901");
        EXPECT_EQ(label(3), " BAUTISTA, MARIO L.");
    }
    doctor->setText("9902");
    click("cmdSave");
    const db::Recordset credited = postedUnder(kFirstMemo);
    ASSERT_EQ(credited.recordCount(), 1);
    EXPECT_EQ(credited.text("DoctorID"), "9902");
}

TEST_F(ReturnTest, LeavingWithUnsavedLinesAsks) {
    open();
    search(kPatient);
    keyLine(1, kSlip2, kCeftriaxone.code);
    const QString question = "You have unsaved entry.  Do you wish to exit?";
    messages.expect(question, platform::vbNo);
    support::press(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
    EXPECT_EQ(QApplication::focusWidget(), control("cmdClose"));
    EXPECT_EQ(cell(1, Col::colCode), kCeftriaxone.code);

    messages.expect(question, platform::vbYes);
    click("cmdClose");
    EXPECT_FALSE(window->isVisible());

    // A line without a quantity is nothing to post: no question.
    open();
    search(kPatient);
    keyLine(1, kSlip2, kCeftriaxone.code);
    entry().SetText(1, Col::colQuantity, "0");
    const int before = int(messages.shown().size());
    click("cmdClose");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(int(messages.shown().size()), before);
}

} // namespace
