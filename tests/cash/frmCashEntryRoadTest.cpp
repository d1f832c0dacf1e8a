// The assessment window's roads: a walk-in buyer, an out-patient's station request ("CASH") and
// an in-patient, each priced, saved under a "PH" reference and (Print) put on the slip.

#include "CashEntryTest.h"

#include "core/frmPatientList.h"

using namespace cashtest;

namespace {

TEST_F(CashEntryTest, WalkInAssessmentIsSavedAndPrinted) {
    open();
    EXPECT_EQ(text("lblCaption"), "WALK-IN");
    EXPECT_EQ(text("txtIdNumber"), "ASSESS");
    EXPECT_EQ(text("txtHospNum"), "CASH");
    EXPECT_EQ(text("txtPatName"), "CASH");
    EXPECT_FALSE(enabled("fraMasterInfo"));
    EXPECT_TRUE(enabled("cmdPrintSave"));

    // Values are bound: an apostrophe is a letter of the name.
    typeName("o'neil");
    EXPECT_EQ(text("txtPatName"), "O'NEIL");
    typeDoctor("6601");
    EXPECT_EQ(text("txtDoctor"), " DR. BAUTISTA, MARIO L.");
    EXPECT_TRUE(control("frameS2")->isHidden());
    keyLine(1, kAmoxicillin.code, "3");
    // A scanned barcode is taken for its item.
    keyLine(2, kParacetamol.barcode, "2");
    EXPECT_EQ(cell(1, colAmount), "30.30");
    EXPECT_EQ(cell(2, colCode), kParacetamol.code);
    EXPECT_EQ(cell(2, colAmount), "7.00");
    EXPECT_EQ(text("lblTotal"), "37.30");
    control<QLineEdit>("txtRX")->setText(" RX-77 ");
    control<QRadioButton>("optStat_1")->setChecked(true);

    click("cmdPrintSave");
    EXPECT_TRUE(messages.shown().isEmpty());
    db::Recordset lines = assessed("PH1234");
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.text("PatientName"), "O'NEIL");
    EXPECT_EQ(lines.text("ItemID"), kAmoxicillin.code);
    EXPECT_EQ(lines.text("Description"), kAmoxicillin.text());
    EXPECT_DOUBLE_EQ(lines.field("Quantity").toDouble(), 3);
    EXPECT_DOUBLE_EQ(lines.field("Amount").toDouble(), 30.30);
    EXPECT_DOUBLE_EQ(lines.field("UnitPrice").toDouble(), 10.10);
    EXPECT_EQ(lines.text("RevenueID"), "PH");
    EXPECT_EQ(lines.text("UserID"), "1001");
    EXPECT_EQ(lines.text("IdNum"), "CASH");
    EXPECT_EQ(lines.text("HospNum"), "CASH");
    EXPECT_EQ(lines.text("DoctorID"), "6601");
    EXPECT_EQ(lines.text("DoctorName"), " DR. BAUTISTA, MARIO L.");
    EXPECT_EQ(lines.text("RxNumber"), "RX-77");
    EXPECT_EQ(lines.text("CompletionStatus"), "Completed");
    EXPECT_EQ(lines.text("TransDate"), "2026-03-12 14:20:05");
    EXPECT_TRUE(lines.field("RoomID").isNull());
    EXPECT_TRUE(lines.field("ORNumber").isNull());
    EXPECT_TRUE(lines.field("RecordStatus").isNull());
    lines.moveNext();
    EXPECT_EQ(lines.text("ItemID"), kParacetamol.code);
    EXPECT_EQ(nextAssessment(), 1235);

    // The slip's lines stand under the employee, "CASH" and the reference.
    db::Recordset printLines =
        folder.query("SELECT * FROM Inventory.tbPharmaChargePrint WHERE RefNum = 'PH1234'");
    ASSERT_EQ(printLines.recordCount(), 2);
    EXPECT_EQ(printLines.text("UserID"), "1001");
    EXPECT_EQ(printLines.text("IdNum"), "CASH");
    EXPECT_EQ(printLines.text("Description"), "660001 - " + kAmoxicillin.text() + " ");
    const QString slip = slips->newPrintText();
    for (const QString& part :
         {QString("ASSESSMENT SLIP"), QString("PH1234"), QString("O'NEIL"), QString("CASH"),
          QString("DR. BAUTISTA, MARIO L."), QString("AMOXICILLIN 500MG CAPSULE"), QString("30.30"),
          QString("7.00"), QString("37.30"), mdlMain::gstrEmployeeName, mdlMain::gstrHospitalName})
        EXPECT_TRUE(slip.contains(part)) << part.toStdString() << " in " << slip.toStdString();

    // Cleared to a walk-in; the doctor and the completion mark stay for the next buyer.
    EXPECT_EQ(text("txtPatName"), "CASH");
    EXPECT_EQ(text("txtRX"), "");
    EXPECT_EQ(cell(1, colCode), "");
    EXPECT_EQ(text("lblTotal"), "");
    EXPECT_EQ(text("txtDoctorID"), "6601");
    EXPECT_EQ(text("txtDoctor"), " DR. BAUTISTA, MARIO L.");
    EXPECT_TRUE(control<QRadioButton>("optStat_1")->isChecked());
    EXPECT_TRUE(enabled("cmdPrintSave"));
    EXPECT_EQ(window->lastReference(), "PH1234");

    // The next assessment takes the next number; Save prints nothing.
    keyLine(1, kVitaminC.code, "3");
    click("cmdSave");
    EXPECT_EQ(assessed("PH1235").recordCount(), 1);
    EXPECT_EQ(nextAssessment(), 1236);
    EXPECT_EQ(slips->prints().size(), 1);
    EXPECT_EQ(count("SELECT count(*) AS n FROM Inventory.tbPharmaChargePrint WHERE RefNum = "
                    "'PH1235'"),
              0);
}

TEST_F(CashEntryTest, OutPatientRequestIsAssessed) {
    addRequest(6600001, kAmoxicillin.code, 3);
    addRequest(6600002, "669999", 2); // no such item any more
    addRequest(6600003, kVitaminC.code, 3);
    addRequest(6600004, kParacetamol.code, 2, "I"); // issued already
    openFor(kOutPatient, "OPD");

    EXPECT_TRUE(control<QCheckBox>("chkOutPatient")->isChecked());
    // The requests are this patient's: the assessment cannot become a walk-in's or an
    // in-patient's while they are its lines.
    EXPECT_FALSE(enabled("chkOutPatient"));
    EXPECT_FALSE(enabled("chkInPatient"));
    EXPECT_EQ(text("lblCaption"), "OUT-PATIENT");
    EXPECT_EQ(text("txtIdNumber"), kOutPatient);
    EXPECT_EQ(text("txtPatName"), "REYES, ANA LOPEZ");
    EXPECT_EQ(text("txtHospNum"), "660001");
    EXPECT_EQ(text("txtAccountName"), "MEDICARD PHILS");
    EXPECT_FALSE(enabled("txtPatName"));
    // Request lines are raised to the quarter; the unit price is the component's own number.
    EXPECT_EQ(cell(1, colCode), kAmoxicillin.code);
    EXPECT_EQ(cell(1, colUnitPrice), "10.1");
    EXPECT_EQ(cell(1, colAmount), "30.5");
    EXPECT_EQ(cell(1, colAmountOut), "30.30");
    EXPECT_EQ(cell(1, colRequestNumber), "6600001");
    EXPECT_TRUE(entry().BlankRow(2));
    EXPECT_EQ(cell(3, colAmount), "12.5");
    EXPECT_EQ(cell(4, colCode), "");
    EXPECT_EQ(text("lblTotal"), " 43");

    // The same item looked up again prices it the same way.
    enter(1, colCode, kAmoxicillin.code);
    EXPECT_EQ(messages.shown().size(), 0);
    EXPECT_EQ(cell(1, colAmount), "30.5");

    // A line typed by hand, and a request line taken off again: it stays pending.
    keyLine(4, kCefuroxime.code, "1");
    entry().SetCurrentCell(3, colCode);
    messages.expect("Are you sure to delete the request?", platform::vbYes);
    click("cmdClearRow");
    EXPECT_EQ(cell(3, colCode), kCefuroxime.code);
    EXPECT_EQ(cell(4, colCode), "");
    EXPECT_EQ(text("lblTotal"), "230.50");

    click("cmdSave");
    db::Recordset lines = assessed("PH1234");
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.text("IdNum"), kOutPatient);
    EXPECT_EQ(lines.text("HospNum"), "660001");
    EXPECT_EQ(lines.text("PatientName"), "REYES, ANA LOPEZ");
    EXPECT_EQ(lines.text("StationID"), "OPD");
    EXPECT_DOUBLE_EQ(lines.field("Amount").toDouble(), 30.5);
    EXPECT_EQ(lines.text("CompletionStatus"), "Partially");
    lines.moveNext();
    EXPECT_EQ(lines.text("ItemID"), kCefuroxime.code);
    EXPECT_EQ(requestStatus(6600001), "X/PH1234");
    EXPECT_EQ(requestStatus(6600003), "P/");
    EXPECT_EQ(requestStatus(6600004), "I/");
    // Cleared to a walk-in.
    EXPECT_EQ(text("lblCaption"), "WALK-IN");
    EXPECT_EQ(text("txtIdNumber"), "ASSESS");
    EXPECT_TRUE(enabled("chkOutPatient"));
    EXPECT_TRUE(enabled("chkInPatient"));
}

// The charge account (C/O) goes with the patient: a lookup left in the patient list lets go of the
// patient, and of the account the header named.
TEST_F(CashEntryTest, TheAccountGoesWithThePatient) {
    addRequest(6600001, kAmoxicillin.code, 3);
    openFor(kOutPatient, "OPD");
    ASSERT_EQ(text("txtAccountName"), "MEDICARD PHILS");
    modals.on<frmPatientList>([](frmPatientList&) {
        frmPatientList::state().HospNumber = QString();
        frmPatientList::state().isCancel = true;
        return int(QDialog::Rejected);
    });
    control<QLineEdit>("txtIdNumber")->setText("QQQ");
    click("cmdIdnum");
    EXPECT_EQ(modals.shown("frmPatientList"), 1);
    for (const char* box : {"txtIdNumber", "txtHospNum", "txtPatName", "txtAccountName"})
        EXPECT_EQ(text(box), "") << box;
}

// A patient lookup failing at the load is told on its own, and the request's lines still come.
TEST_F(CashEntryTest, AFailingLookupAtTheLoadStillListsTheRequest) {
    addRequest(6600001, kAmoxicillin.code, 3);
    folder.exec("DROP TABLE Build_File.tbCoCompany");
    messages.expect(""); // the engine's own words
    openFor(kOutPatient, "OPD");
    messages.verify();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_FALSE(messages.shown()[0].prompt.endsWith(" Form Load"))
        << messages.shown()[0].prompt.toStdString();
    EXPECT_EQ(text("txtIdNumber"), kOutPatient);
    EXPECT_EQ(cell(1, colCode), kAmoxicillin.code);
    EXPECT_EQ(cell(1, colRequestNumber), "6600001");
}

TEST_F(CashEntryTest, InPatientIsLookedUp) {
    open();
    QCheckBox* inPatient = control<QCheckBox>("chkInPatient");
    inPatient->click();
    EXPECT_EQ(text("lblCaption"), "IN-PATIENT");
    EXPECT_EQ(text("txtIdNumber"), "");
    EXPECT_EQ(text("txtPatName"), "");
    EXPECT_TRUE(enabled("fraMasterInfo"));
    EXPECT_EQ(QApplication::focusWidget(), control("txtIdNumber"));

    support::type(kInPatient);
    support::press(Qt::Key_Return);
    EXPECT_EQ(text("txtPatName"), "DELA CRUZ, JUAN BAUTISTA");
    EXPECT_EQ(text("txtHospNum"), "660002");
    EXPECT_TRUE(editorFocused());
    EXPECT_EQ(entry().Row(), 1);
    EXPECT_EQ(entry().Col(), colCode);

    // A change of the id lets go of the patient.
    control<QLineEdit>("txtIdNumber")->setText(kInPatient + "9");
    EXPECT_EQ(text("txtPatName"), "");
    EXPECT_EQ(text("txtHospNum"), "");
    control<QLineEdit>("txtIdNumber")->setText(" " + kInPatient + " ");
    click("cmdIdnum");
    EXPECT_EQ(text("txtIdNumber"), kInPatient);
    EXPECT_EQ(text("txtPatName"), "DELA CRUZ, JUAN BAUTISTA");

    keyLine(1, kAmoxicillin.code, "2");
    click("cmdSave");
    db::Recordset lines = assessed("PH1234");
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.text("IdNum"), kInPatient);
    EXPECT_EQ(lines.text("HospNum"), "660002");
    EXPECT_EQ(lines.text("RoomID"), "MW-660");
    EXPECT_EQ(lines.text("StationID"), "MW");

    // Unticking the patient kind is a walk-in again.
    inPatient->click();
    inPatient->click();
    EXPECT_EQ(text("lblCaption"), "WALK-IN");
    EXPECT_EQ(text("txtIdNumber"), "ASSESS");
    EXPECT_EQ(text("txtPatName"), "CASH");
}

// An id the lookup does not know opens the patient list before the window; cancelling it leaves
// the patient empty and the requests are still loaded.
TEST_F(CashEntryTest, UnknownPatientOpensTheList) {
    addRequest(6600001, kAmoxicillin.code, 3, "P", "66999Z");
    QString searched;
    modals.on<frmPatientList>([&](frmPatientList&) {
        searched = frmPatientList::state().SearchString;
        EXPECT_EQ(frmPatientList::state().ListOption, 4);
        frmPatientList::state().HospNumber = QString();
        frmPatientList::state().isCancel = true;
        return int(QDialog::Rejected);
    });
    openFor("66999Z", "OPD");
    EXPECT_EQ(searched, "66999Z");
    EXPECT_EQ(text("txtIdNumber"), "");
    EXPECT_EQ(text("txtPatName"), "");
    EXPECT_EQ(text("txtHospNum"), "");
    EXPECT_EQ(cell(1, colCode), kAmoxicillin.code);

    // A name is needed before a registered patient's assessment is saved.
    messages.expect("Incomplete Data. Please search registered patient.");
    click("cmdSave");
    EXPECT_EQ(messages.shown().last().title, "Message");
    EXPECT_EQ(QApplication::focusWidget(), control("txtIdNumber"));
    EXPECT_EQ(nextAssessment(), 1234);

    // The lines are that id's requests: another patient picked from the list is refused, and the
    // box names the requests' patient again, so nobody else is assessed for them.
    modals.on<frmPatientList>([](frmPatientList&) {
        frmPatientList::state().HospNumber = kOutPatient;
        frmPatientList::state().isCancel = false;
        return int(QDialog::Accepted);
    });
    messages.expect("The lines are the requests of 66999Z. Clear All before assessing another "
                    "patient.");
    control<QLineEdit>("txtIdNumber")->setText("REYES");
    click("cmdIdnum");
    EXPECT_EQ(text("txtIdNumber"), "66999Z");
    EXPECT_EQ(text("txtPatName"), "");
    messages.expect("Incomplete Data. Please search registered patient.");
    click("cmdSave");
    EXPECT_EQ(nextAssessment(), 1234);

    // Clear All lets the requests go: the window is a walk-in's again, and any patient is taken.
    click("cmdClearAll");
    EXPECT_TRUE(enabled("chkOutPatient"));
    control<QCheckBox>("chkOutPatient")->click();
    control<QLineEdit>("txtIdNumber")->setText("REYES");
    click("cmdIdnum");
    EXPECT_EQ(text("txtIdNumber"), kOutPatient);
    EXPECT_EQ(text("txtPatName"), "REYES, ANA LOPEZ");
}

} // namespace
