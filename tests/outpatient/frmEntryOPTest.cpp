// The manual out-patient posting window: the patient lookup with its billing gates, the walk-in
// of the master file, the account and the type A discount.

#include "OutPatientTest.h"
#include "support/CutText.h"
#include "support/Keys.h"
#include "support/Pesos.h"
#include "support/PickList.h"
#include "support/Screenshot.h"

#include "core/SlipPrinting.h"
#include "core/entrygrid/EntryGrid.h"
#include "outpatient/frmEntryOP.h"
#include "platform/db/Recordset.h"
#include "posted/Reprints.h"
#include "posted/frmListPosted.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace outpatienttest;
using EntryOPCol = frmEntryOP::Column;

class EntryOPTest : public OutPatientTest {
protected:
    void SetUp() override {
        OutPatientTest::SetUp();
        if (HasFatalFailure())
            return;
        folder.addRow("Build_File.tbCoCompany",
                      {{"AccountNum", "S7701"}, {"Company", "ROSALES, ANA"}, {"Class", "S"}});
        addVisit("77011B", "770011", "2026-03-11 10:00:00", true);  // yesterday, late charges
        addVisit("77012B", "770012", "2026-03-09 10:00:00", false); // three days ago
        folder.addRow("Patient_Data.tbMaster", {{"HospNum", "770020"},
                                                {"LastName", "LOPEZ"},
                                                {"FirstName", "NINA"},
                                                {"Sex", "FEMALE"},
                                                {"MasterAccountCode", "H7701"}});
        folder.addRow("Patient_Data.tbMaster", {{"HospNum", "770021"},
                                                {"LastName", "ROSALES"},
                                                {"FirstName", "ANA"},
                                                {"Sex", "FEMALE"},
                                                {"MasterAccountCode", "S7701"}});
        folder.exec("DELETE FROM Inventory.tbPharmaDiscounts");
        folder.addRow("Inventory.tbPharmaDiscounts", {{"Discount", 10}, {"TypeA", 1}});
        folder.addRow("Inventory.tbPharmaDiscounts", {{"Discount", 12.5}, {"TypeA", 1}});
    }
    void TearDown() override {
        if (op && op->isVisible() && op->entry().CanSave()) {
            messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbYes);
            op->close();
        }
        op.reset();
        OutPatientTest::TearDown();
    }

    void addVisit(const QString& id, const QString& hospNum, const QString& date, bool late) {
        folder.addRow("Patient_Data.tbMaster",
                      {{"HospNum", hospNum}, {"LastName", "VISITOR"}, {"FirstName", id}});
        folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", id},
                                                    {"HospNum", hospNum},
                                                    {"AdmDate", date},
                                                    {"DoctorID", "7701"},
                                                    {"AccountNum", "H7701"},
                                                    {"LateCharges", late ? 1 : 0}});
    }

    frmEntryOP& openOP() {
        op = std::make_unique<frmEntryOP>();
        op->show();
        op->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(op.get()));
        return *op;
    }
    template <typename T = QWidget> T* opControl(const char* name) const {
        return op->template findChild<T*>(QString::fromLatin1(name));
    }
    void lookUp(const QString& text) {
        QLineEdit* box = opControl<QLineEdit>("txtHospNum");
        box->setText(text);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Types over the editor's text and presses Enter.
    void typeAndEnter(const QString& text) {
        if (QApplication::focusWidget() == op->entry().txtEntry())
            op->entry().txtEntry()->selectAll();
        support::type(text);
        support::press(Qt::Key_Return);
    }
    QString opCell(int row, int col) const { return op->entry().Text(row, col); }
    // Keys a line: its code, dosage and quantity.
    void keyLine(int row, const QString& code, const QString& dosage, const QString& quantity) {
        EntryGrid& grid = op->entry();
        grid.SetGridFocus();
        grid.SetCurrentCell(row, EntryOPCol::colCode);
        typeAndEnter(code);
        support::press(Qt::Key_Right); // the description takes no entry
        typeAndEnter(dosage);
        typeAndEnter(quantity);
        ASSERT_FALSE(opCell(row, EntryOPCol::colAmount).isEmpty()) << code.toStdString();
    }
    void takeDoctor(const QString& code) {
        QLineEdit* doctor = opControl<QLineEdit>("txtDocCode");
        doctor->setText(code);
        doctor->setFocus();
        QTest::keyClick(doctor, Qt::Key_Return);
    }
    void clickOP(const char* name) {
        QTest::mouseClick(opControl<QAbstractButton>(name), Qt::LeftButton);
    }
    db::Recordset postedRows(const QString& slip) {
        return folder.query("SELECT IdNum, HospNum, ItemID, Amount, Discount, Remarks, RxNumber, "
                            "AccountNum FROM Inventory.tbInvStockCard WHERE RefNum = ? ORDER BY "
                            "StockCardID",
                            {slip});
    }
    bool gridOpen() const { return op->entry().flexMSEntry()->isEnabled(); }

    std::unique_ptr<frmEntryOP> op;
};

TEST_F(EntryOPTest, OpensEmptyWithTheTypeARatesAsListed) {
    openOP();
    EXPECT_EQ(op->windowTitle(), "Manual Posting ( OUT-PATIENT )");
    EXPECT_FALSE(gridOpen());
    EXPECT_EQ(frmEntryOP::DiscountRates(true), QStringList({"10%", "12.5%"}));
    EXPECT_EQ(opControl<QComboBox>("cmbA")->currentText(), "10%");
    // The rate is the number listed, not rounded to a whole percent.
    EXPECT_DOUBLE_EQ(frmEntryOP::RateOf("12.5%"), 12.5);
}

TEST_F(EntryOPTest, VisitsPassTheBillingGateOfTheirDate) {
    struct Case {
        QString typed;
        QString message; // empty: accepted
        bool accepted;
    };
    const QString closed = "Patient's bill has been closed.  Please verify with Billing section.";
    const std::vector<Case> cases = {
        {kPatient, {}, true},      // today
        {"77011B", {}, true},      // yesterday, late charges allowed
        {"77012B", closed, false}, // three days ago
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        openOP();
        if (!c.message.isEmpty())
            messages.expect(c.message);
        lookUp(c.typed);
        EXPECT_EQ(gridOpen(), c.accepted);
        EXPECT_EQ(op->acceptedPatient().has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(opControl<QLineEdit>("txtHospNum")->text(), c.typed);
            EXPECT_EQ(opControl<QLineEdit>("txtAcctNum")->text(), "H7701");
            EXPECT_EQ(opControl<QLineEdit>("txtDocCode")->text(), " 7701");
            EXPECT_EQ(op->lblPatInfo(1)->text().left(1), " ");
        } else {
            EXPECT_TRUE(opControl<QLineEdit>("txtHospNum")->text().isEmpty());
            EXPECT_TRUE(op->lblPatInfo(0)->text().isEmpty());
        }
        messages.verify();
        op.reset();
    }
}

TEST_F(EntryOPTest, AWalkInOfTheMasterFileShowsNewAndAnEmployeeIsSentAway) {
    openOP();
    support::answerPickList(modals, "770020");
    lookUp("LOPEZ");
    EXPECT_EQ(opControl<QLineEdit>("txtHospNum")->text(), "NEW");
    ASSERT_TRUE(op->acceptedPatient().has_value());
    EXPECT_TRUE(op->acceptedPatient()->walkIn);
    EXPECT_EQ(opControl<QLineEdit>("txtAcctNum")->text(), "H7701");
    EXPECT_TRUE(gridOpen());
    // The posted list opens on the number shown.
    modals.on("frmListPostedOP", [](QDialog&) { return int(QDialog::Rejected); });
    opControl<QPushButton>("cmdPosted")->click();
    EXPECT_EQ(modals.shown("frmListPostedOP"), 1);
    EXPECT_EQ(frmListPosted::state(frmListPosted::Kind::OutPatient).IDNum, "NEW");

    // A master-file patient with an employee account belongs to the employee window.
    support::answerPickList(modals, "770021");
    messages.expect(QStringLiteral("Pls. post medicine to employee`s entry."));
    lookUp("ROSALES");
    EXPECT_EQ(opControl<QLineEdit>("txtHospNum")->text(), "NEW");
    EXPECT_TRUE(op->acceptedPatient()->walkIn);

    // So does an employee account typed into the account box; the box keeps it.
    messages.expect(QStringLiteral("Pls. post medicine to employee`s entry."));
    QLineEdit* account = opControl<QLineEdit>("txtAcctNum");
    account->setText("S7701");
    account->setFocus();
    QTest::keyClick(account, Qt::Key_Return);
    EXPECT_EQ(account->text(), "S7701");
    messages.verify();
}

// A lookup that takes nobody leaves the patient the window shows, and the box shows that
// patient again, never the name or number refused: the save charges the patient shown. A visit
// refused by its bill lets the patient go with the header, and nothing is saved for anybody.
TEST_F(EntryOPTest, ARefusedLookupLeavesThePatientShownWhomTheSaveCharges) {
    openOP();
    lookUp(kPatient);
    keyLine(1, kCefalexin.code, "TID", "2");
    const QString name = op->lblPatInfo(0)->text();
    struct Refusal {
        const char* name;
        QString typed;
        QString picked; // from the list of earlier patients; empty: the list is closed
        QString message;
    };
    const Refusal refusals[] = {
        {"list closed", "NOBODY", "", ""},
        {"employee of the master file", "ROSALES", "770021",
         "Pls. post medicine to employee`s entry."},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        support::answerPickList(modals, refusal.picked);
        if (!refusal.message.isEmpty())
            messages.expect(refusal.message);
        lookUp(refusal.typed);
        messages.verify();
        EXPECT_EQ(opControl<QLineEdit>("txtHospNum")->text(), kPatient);
        EXPECT_EQ(op->lblPatInfo(0)->text(), name);
        ASSERT_TRUE(op->acceptedPatient().has_value());
        EXPECT_EQ(op->acceptedPatient()->opdNumber, kPatient);
        EXPECT_TRUE(gridOpen());
    }
    clickOP("cmdSave");
    const db::Recordset saved = folder.query(
        "SELECT IdNum, ItemID FROM Inventory.tbInvStockCard WHERE RefNum = '00200555'");
    ASSERT_EQ(saved.recordCount(), 1);
    EXPECT_EQ(saved.text("IdNum"), kPatient);

    lookUp(kPatient);
    keyLine(1, kCefalexin.code, "TID", "2");
    messages.expect("Patient's bill has been closed.  Please verify with Billing section.");
    lookUp("77012B");
    EXPECT_TRUE(opControl<QLineEdit>("txtHospNum")->text().isEmpty());
    EXPECT_TRUE(op->lblPatInfo(0)->text().isEmpty());
    EXPECT_FALSE(op->acceptedPatient().has_value());
    EXPECT_FALSE(opControl("cmdSave")->isEnabled());
}

// Save acts on the patient and the account the boxes show: a visit typed and not looked up is
// looked up first, and its lines posted for it; an account typed over the visit's and not looked
// up is looked up too, and when nothing is taken nothing is posted and the box shows the visit's
// account again.
TEST_F(EntryOPTest, APatientOrAccountTypedAndNotLookedUpIsLookedUpFirst) {
    openOP();
    lookUp(kPatient);
    keyLine(1, kCefalexin.code, "TID", "2");
    opControl<QLineEdit>("txtAcctNum")->setText("XX99");
    support::answerPickList(modals, "");
    clickOP("cmdSave");
    EXPECT_EQ(modals.shown("PickListDialog"), 1);
    EXPECT_EQ(postedRows("00200555").recordCount(), 0);
    EXPECT_EQ(opControl<QLineEdit>("txtAcctNum")->text(), "H7701");
    EXPECT_EQ(opControl<QLabel>("lblAccount")->text(), "MEDICARD PHILS");

    opControl<QLineEdit>("txtHospNum")->setText("77011B");
    clickOP("cmdSave");
    const db::Recordset saved = postedRows("00200555");
    ASSERT_EQ(saved.recordCount(), 1);
    EXPECT_EQ(saved.text("IdNum"), "77011B");
    EXPECT_EQ(saved.text("HospNum"), "770011");
    EXPECT_EQ(saved.text("AccountNum"), "H7701");
}

// The doctor the boxes show is the doctor of the stock card and of the slip: a code typed over
// the box and not looked up is looked up by Print and Save as Enter would. One that names no
// doctor (the list gives none) is refused and nothing is posted, the box showing the visit's
// doctor again; one typed together with another visit goes to that visit's lines as typed.
TEST_F(EntryOPTest, ADoctorTypedAndNotLookedUpIsLookedUpFirst) {
    openOP();
    lookUp(kPatient);
    keyLine(1, kCefalexin.code, "TID", "3");
    QLineEdit* doctor = opControl<QLineEdit>("txtDocCode");
    const QString visitDoctor = doctor->text();
    const QString visitDoctorName = opControl<QLabel>("lblDoctor")->text();
    ASSERT_TRUE(visitDoctorName.contains("BAUTISTA"));

    doctor->setText("999");
    support::answerPickList(modals, "");
    messages.expect("Doctor's code is not found.");
    clickOP("cmdPrintSave");
    messages.verify();
    EXPECT_EQ(postedRows("00200555").recordCount(), 0);
    EXPECT_TRUE(printer->prints().isEmpty());
    EXPECT_EQ(doctor->text(), visitDoctor);
    EXPECT_EQ(opControl<QLabel>("lblDoctor")->text(), visitDoctorName);

    doctor->setText("7702");
    clickOP("cmdPrintSave");
    db::Recordset rows =
        folder.query("SELECT DoctorID FROM Inventory.tbInvStockCard WHERE RefNum = '00200555'");
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("DoctorID"), "7702");
    const QString slip = support::pdfText(printer->last());
    EXPECT_TRUE(slip.contains("AQUINO, CARMELA")) << slip.toStdString();
    EXPECT_FALSE(slip.contains("BAUTISTA")) << slip.toStdString();

    lookUp(kPatient);
    keyLine(1, kCefalexin.code, "TID", "3");
    opControl<QLineEdit>("txtHospNum")->setText("77011B");
    doctor->setText("7702");
    clickOP("cmdSave");
    rows = folder.query(
        "SELECT IdNum, DoctorID FROM Inventory.tbInvStockCard WHERE RefNum = '00200556'");
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("IdNum"), "77011B");
    EXPECT_EQ(rows.text("DoctorID"), "7702");
}

TEST_F(EntryOPTest, TheOutsideDoctorAloneGetsTheS2Entry) {
    openOP();
    QLineEdit* doctor = opControl<QLineEdit>("txtDocCode");
    QWidget* s2 = opControl("frameS2");
    for (const auto& [code, shown] : {std::pair{"225", true}, std::pair{"7702", false}}) {
        SCOPED_TRACE(code);
        doctor->setText(code);
        doctor->setFocus();
        QTest::keyClick(doctor, Qt::Key_Return);
        EXPECT_EQ(doctor->text(), code);
        EXPECT_EQ(s2->isVisible(), shown);
        EXPECT_TRUE(opControl<QLineEdit>("txtS2")->text().isEmpty());
    }
    EXPECT_EQ(opControl<QLabel>("lblDoctor")->text(), " AQUINO, CARMELA D.");
}

// The S2 number is the licence a regulated drug goes out under: typed for the outside doctor, it
// follows him and no other. A visit whose doctor is another (here one with an S2 number of his
// own, which the reports then name) empties and hides the entry before its lines are posted, and
// so does the window emptied after a print; the doctor's code refused at Enter leaves the
// outside doctor held, and his S2 number with him.
TEST_F(EntryOPTest, TheS2EntryFollowsTheDoctor) {
    folder.addItem({.id = "770090",
                    .name = "MORPHINE",
                    .desc = "10MG/ML AMPULE",
                    .stock = 50,
                    .priceIn = 20,
                    .regulated = true});
    const auto s2Rows = [this](const QString& slip) {
        return folder.query("SELECT IdNum, DoctorID, s2number FROM Inventory.tbInvStockCard "
                            "WHERE RefNum = ?",
                            {slip});
    };
    openOP();
    QWidget* frame = opControl("frameS2");
    QLineEdit* s2 = opControl<QLineEdit>("txtS2");
    QLineEdit* doctor = opControl<QLineEdit>("txtDocCode");

    lookUp(kPatient);
    takeDoctor("225");
    ASSERT_TRUE(frame->isVisible());
    s2->setText("S2-11111");
    keyLine(1, "770090", "OD", "1");
    support::keepPicture(*op, "frmEntryOP-outside-doctor", "outpatient");

    // A code the list gives nothing for: the outside doctor stays held, with his number.
    support::answerPickList(modals, "");
    takeDoctor("779");
    EXPECT_EQ(doctor->text(), "779");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(s2->text(), "S2-11111");
    // Print looks the code up again, refuses it and shows the outside doctor again.
    messages.expect("Doctor's code is not found.");
    clickOP("cmdPrintSave");
    messages.verify();
    EXPECT_EQ(doctor->text(), "225");
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(s2->text(), "S2-11111");

    // Another visit, the lines kept: its doctor comes, the S2 number goes.
    lookUp(kOtherOpd);
    EXPECT_EQ(doctor->text(), " 7701");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(s2->text(), "");
    clickOP("cmdPrintSave");
    db::Recordset rows = s2Rows("00200555");
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("IdNum"), kOtherOpd);
    EXPECT_EQ(rows.text("DoctorID"), "7701");
    EXPECT_EQ(rows.text("s2number"), "");

    // The outside doctor's line posts his number; the window emptied after the print keeps none.
    lookUp(kPatient);
    takeDoctor("225");
    s2->setText("S2-11111");
    keyLine(1, "770090", "OD", "1");
    clickOP("cmdPrintSave");
    rows = s2Rows("00200556");
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("DoctorID"), "225");
    EXPECT_EQ(rows.text("s2number"), "S2-11111");
    EXPECT_EQ(doctor->text(), "");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(s2->text(), "");
    EXPECT_EQ(printer->prints("OPDChargeSlip").size(), 2);
}

// The slip prints every description whole: a name and strength longer than 90 characters keep
// their strength, on the slip printed and on its reprint.
TEST_F(EntryOPTest, TheSlipPrintsTheWholeDescription) {
    const QString name = "AMOXICILLIN TRIHYDRATE + POTASSIUM CLAVULANATE";
    const QString desc = "1.2g powder for injection vial with 20mL diluent ampule";
    folder.exec("UPDATE Inventory.tbInvMaster SET ItemName = ?, ItemDesc = ?, GenericID = ? "
                "WHERE ItemID = ?",
                {name, desc, kGeneric, kCefalexin.code});
    const QString described = "CEFUROXIME " + desc + " (" + name + ")";
    openOP();
    lookUp(kPatient);
    keyLine(1, kCefalexin.code, "TID", "3");
    clickOP("cmdPrintSave");
    ASSERT_EQ(printer->prints("OPDChargeSlip").size(), 1);
    EXPECT_EQ(support::notPrintedInOrder(printer->last(), described), "")
        << support::pdfText(printer->last()).toStdString();
    support::keepForLooking(printer->last(), "frmEntryOP-long-description");

    posted::GetChargeRecords(posted::ListSide::OutPatient, kPatient, "00200555",
                             {{}, {}, " 34", " F"});
    ASSERT_EQ(printer->prints("OPDChargeSlip").size(), 2);
    EXPECT_EQ(support::notPrintedInOrder(printer->last(), described), "")
        << support::pdfText(printer->last()).toStdString();
}

// A discount is given to a patient's visit: another patient, or another visit of the same
// patient, looked up takes the lines as they were before it, and the panel as the window opened.
// The same visit looked up again keeps it.
TEST_F(EntryOPTest, ADiscountStaysWithTheVisitItWasGivenTo) {
    // A second visit of the same patient, the same day.
    folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", "77021A"},
                                                {"HospNum", "770001"},
                                                {"AdmDate", "2026-03-12 11:00:00"},
                                                {"DoctorID", "7701"},
                                                {"AccountNum", "H7701"}});
    openOP();
    lookUp(kPatient);
    keyLine(1, kCefalexin.code, "TID", "3");
    QCheckBox* typeA = opControl<QCheckBox>("chkTypeA");
    const auto giveDiscount = [&] {
        QTest::mouseClick(typeA, Qt::LeftButton);
        clickOP("cmdApplyA");
        ASSERT_EQ(opCell(1, EntryOPCol::colAmount), "337.50");
    };
    giveDiscount();
    lookUp(kPatient);
    EXPECT_EQ(opCell(1, EntryOPCol::colAmount), "337.50");
    EXPECT_TRUE(typeA->isChecked());

    lookUp("77021A");
    ASSERT_EQ(op->acceptedPatient()->hospitalNumber, "770001");
    EXPECT_EQ(opCell(1, EntryOPCol::colAmount), "375.00");
    EXPECT_TRUE(opCell(1, EntryOPCol::colDiscount).isEmpty());
    EXPECT_FALSE(typeA->isChecked());

    giveDiscount();
    lookUp(kOtherOpd);
    EXPECT_EQ(opCell(1, EntryOPCol::colAmount), "375.00");
    EXPECT_TRUE(opCell(1, EntryOPCol::colDiscount).isEmpty());
    EXPECT_FALSE(typeA->isChecked());
    EXPECT_FALSE(opControl("cmdApplyA")->isEnabled());
    EXPECT_EQ(opControl<QLabel>("lblNet")->text(), " 375.00");
    clickOP("cmdSave"); // no discount, so nothing is asked
    const db::Recordset rows = postedRows("00200555");
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("IdNum"), kOtherOpd);
    EXPECT_EQ(rows.money("Amount"), 375.00_php);
    EXPECT_EQ(rows.money("Discount"), 0.00_php);
}

// From the keyboard alone: the visit, its account (whose lookup gives the lines the keys), then
// Alt+D from the lines to the doctor, whose lookup hands the keys back to the lines.
TEST_F(EntryOPTest, KeysReachTheDoctorsCodeFromTheLines) {
    openOP();
    lookUp(kPatient);
    ASSERT_EQ(QApplication::focusWidget(), opControl("txtAcctNum"));
    support::press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), op->entry().txtEntry());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    QLineEdit* doctor = opControl<QLineEdit>("txtDocCode");
    ASSERT_EQ(QApplication::focusWidget(), doctor);
    doctor->selectAll();
    support::type("7702");
    support::press(Qt::Key_Return);
    EXPECT_EQ(doctor->text(), "7702");
    EXPECT_EQ(opControl<QLabel>("lblDoctor")->text(), " AQUINO, CARMELA D.");
    support::type(kCefalexin.code);
    support::press(Qt::Key_Return);
    EXPECT_EQ(opCell(1, EntryOPCol::colCode), kCefalexin.code);
}

TEST_F(EntryOPTest, TypeATakesTheRateFromTheUndiscountedAmountAndUntickingRestoresIt) {
    openOP();
    lookUp(kPatient);
    EntryGrid& grid = op->entry();
    grid.SetText(1, EntryOPCol::colCode, kAmoxicillin.code);
    grid.SetText(1, EntryOPCol::colAmount, "100.00");
    grid.SetText(1, EntryOPCol::colBaseAmount, "100.00");
    QCheckBox* typeA = opControl<QCheckBox>("chkTypeA");
    QTest::mouseClick(typeA, Qt::LeftButton);
    for (int press = 0; press < 2; ++press)
        QTest::mouseClick(opControl<QAbstractButton>("cmdApplyA"), Qt::LeftButton);
    EXPECT_EQ(grid.Text(1, EntryOPCol::colAmount), "90.00");
    EXPECT_EQ(grid.Text(1, EntryOPCol::colDiscount), "10.00");
    EXPECT_EQ(grid.Text(1, EntryOPCol::colDiscounted), "*");

    QTest::mouseClick(typeA, Qt::LeftButton);
    EXPECT_EQ(grid.Text(1, EntryOPCol::colAmount), "100.00");
    EXPECT_TRUE(grid.Text(1, EntryOPCol::colDiscount).isEmpty());
    EXPECT_TRUE(grid.Text(1, EntryOPCol::colDiscounted).isEmpty());
}

TEST_F(EntryOPTest, LinesArePricedOutPatientAndKeepTheirUndiscountedAmount) {
    openOP();
    lookUp(kPatient);
    EntryGrid& grid = op->entry();
    keyLine(1, kCefalexin.code, "TID", "3");
    EXPECT_EQ(opCell(1, EntryOPCol::colPrice), "125");
    EXPECT_EQ(opCell(1, EntryOPCol::colPriceIn), "110");
    EXPECT_EQ(opCell(1, EntryOPCol::colAmount), "375.00");
    EXPECT_EQ(opCell(1, EntryOPCol::colBaseAmount), "375.00");
    EXPECT_EQ(opControl<QLabel>("lblNet")->text(), " 375.00");
    EXPECT_TRUE(opControl<QAbstractButton>("cmdSave")->isEnabled());

    // An item with a barcode is taken only by scanning it; the same item twice is refused.
    grid.SetCurrentCell(2, EntryOPCol::colCode);
    messages.expect("Please use the barcode!!!");
    typeAndEnter(kAmoxicillin.code);
    EXPECT_TRUE(opCell(2, EntryOPCol::colCode).isEmpty());
    messages.expect("The same medicine was already requested");
    typeAndEnter(kCefalexin.code);
    EXPECT_TRUE(opCell(2, EntryOPCol::colDescription).isEmpty());
    typeAndEnter(kAmoxicillin.barcode);
    EXPECT_EQ(opCell(2, EntryOPCol::colCode), kAmoxicillin.code);
    messages.verify();

    // The hidden price and discount columns never take the editor.
    grid.SetCurrentCell(1, EntryOPCol::colBaseAmount);
    EXPECT_FALSE(grid.EditorShown());

    // Refused by the gate: the lines stay, nothing can be saved.
    messages.expect("Patient's bill has been closed.  Please verify with Billing section.");
    lookUp("77012B");
    EXPECT_EQ(opCell(1, EntryOPCol::colCode), kCefalexin.code);
    EXPECT_FALSE(opControl<QAbstractButton>("cmdSave")->isEnabled());
    EXPECT_FALSE(op->acceptedPatient().has_value());
    messages.verify();
}

TEST_F(EntryOPTest, SavePostsTheDiscountedLinesWithTheirMarkInOneSlip) {
    openOP();
    lookUp(kPatient);
    keyLine(1, kCefalexin.code, "TID", "3");
    QTest::mouseClick(opControl<QCheckBox>("chkTypeA"), Qt::LeftButton);
    // 12.5 % of 375.00 is 46.875: rounded once, half away from zero.
    opControl<QComboBox>("cmbA")->setCurrentText("12.5%");
    QTest::mouseClick(opControl<QAbstractButton>("cmdApplyA"), Qt::LeftButton);
    EXPECT_EQ(opControl<QLabel>("lblDiscount")->text(), " 46.88");
    EXPECT_EQ(opControl<QLabel>("lblNet")->text(), " 328.12");
    EXPECT_EQ(opControl<QLabel>("lblGross")->text(), " 375.00");
    QTest::mouseClick(opControl<QAbstractButton>("optStat_1"), Qt::LeftButton);
    const QString question = "Please make sure than the discount rate was applied to the "
                             "entries.  You can do this by clicking the APPLY button.  Do you "
                             "wish to save your entries now?";

    // No keeps everything and posts nothing.
    messages.expect(question, platform::vbNo);
    QTest::mouseClick(opControl<QAbstractButton>("cmdSave"), Qt::LeftButton);
    EXPECT_EQ(
        folder.query("SELECT RefNum FROM Inventory.tbInvStockCard WHERE IdNum = ?", {kPatient})
            .recordCount(),
        0);
    EXPECT_EQ(opCell(1, EntryOPCol::colAmount), "328.12");

    messages.expect(question, platform::vbYes);
    QTest::mouseClick(opControl<QAbstractButton>("cmdSave"), Qt::LeftButton);
    messages.verify();
    const db::Recordset rows = folder.query(
        "SELECT RefNum, ItemID, Amount, Discount, Remarks, VerifyID, AccountNum, PatientType, "
        "CreditMemoNum FROM Inventory.tbInvStockCard WHERE IdNum = ?",
        {kPatient});
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("RefNum"), "00200555");
    EXPECT_EQ(rows.text("ItemID"), kCefalexin.code);
    EXPECT_EQ(rows.money("Amount"), 328.12_php);
    EXPECT_EQ(rows.money("Discount"), 46.88_php);
    EXPECT_EQ(rows.text("Remarks"), "Completed");
    EXPECT_TRUE(rows.field("VerifyID").isNull());
    EXPECT_EQ(rows.text("AccountNum"), "H7701");
    EXPECT_EQ(rows.text("PatientType"), "O");
    EXPECT_TRUE(rows.field("CreditMemoNum").isNull());
    // The window waits for the next patient, with the discount panel as it opened: the next
    // patient is charged in full unless given a discount of their own.
    EXPECT_TRUE(opControl<QLineEdit>("txtHospNum")->text().isEmpty());
    EXPECT_TRUE(opCell(1, EntryOPCol::colCode).isEmpty());
    EXPECT_FALSE(gridOpen());
    EXPECT_FALSE(opControl<QCheckBox>("chkTypeA")->isChecked());
    EXPECT_FALSE(opControl("TypeA")->isEnabled());
    EXPECT_FALSE(opControl("cmdApplyA")->isEnabled());
    EXPECT_EQ(opControl<QComboBox>("cmbA")->currentText(), "10%");
    EXPECT_TRUE(opControl<QLabel>("lblDiscount")->text().trimmed().isEmpty());

    lookUp(kOtherOpd);
    keyLine(1, kCefalexin.code, "TID", "2");
    QTest::mouseClick(opControl<QAbstractButton>("cmdSave"), Qt::LeftButton); // nothing asked
    const db::Recordset next = folder.query(
        "SELECT Amount, Discount FROM Inventory.tbInvStockCard WHERE IdNum = ?", {kOtherOpd});
    ASSERT_EQ(next.recordCount(), 1);
    EXPECT_EQ(next.money("Amount"), 250.00_php);
    EXPECT_EQ(next.money("Discount"), 0.00_php);
}

// Billing withdraws the late charges of yesterday's visit after the lookup accepted it: the save
// posts nothing, says so and keeps the line.
TEST_F(EntryOPTest, AVisitClosedMeanwhileIsNotCharged) {
    openOP();
    lookUp("77011B");
    keyLine(1, kCefalexin.code, "TID", "3");
    folder.exec("UPDATE Patient_Data.tbOutPatient SET LateCharges = 0 WHERE IDNum = '77011B'");
    messages.expect("Patient's bill has been closed.  Please verify with Billing section. "
                    "Nothing was saved.");
    clickOP("cmdSave");
    messages.verify();
    EXPECT_EQ(folder.query("SELECT RefNum FROM Inventory.tbInvStockCard WHERE IdNum = '77011B'")
                  .recordCount(),
              0);
    EXPECT_EQ(opCell(1, EntryOPCol::colCode), kCefalexin.code);
}

// Print posts, then prints the slip of what it posted; a slip number already on the stock card is
// passed over, and "Partial" marks every row of the slip.
TEST_F(EntryOPTest, PrintPostsUnderTheNextFreeNumberAndPrintsThatSlip) {
    folder.addRow("Inventory.tbInvStockCard", {{"RefNum", "00200555"},
                                               {"ItemID", kAmoxicillin.code},
                                               {"IdNum", "OTHER"},
                                               {"SummaryCode", "PH"}});
    openOP();
    lookUp(kPatient);
    keyLine(1, kCefalexin.code, "TID", "3");
    keyLine(2, kAmoxicillin.barcode, "BID", "10");
    opControl<QLineEdit>("txtRX")->setText("RX-7701");
    ASSERT_TRUE(opControl<QAbstractButton>("cmdPrintSave")->isEnabled());
    clickOP("cmdPrintSave");
    messages.verify();

    const db::Recordset rows = postedRows("00200556");
    ASSERT_EQ(rows.recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(rows.value(row, 0).toString(), kPatient);
        EXPECT_EQ(rows.value(row, 5).toString(), "Partially");
        EXPECT_EQ(rows.value(row, 6).toString(), "RX-7701");
        EXPECT_DOUBLE_EQ(rows.value(row, 4).toDouble(), 0); // no discount
    }
    const QStringList slips = printer->prints("OPDChargeSlip");
    ASSERT_EQ(slips.size(), 1);
    const QString slip = support::pdfText(slips.first());
    for (const char* shown : {"00200556", "77001A", "D'ANGELO", "(H7701)MEDICARD PHILS", "BAUTISTA",
                              "Emergency Room", "CEFALEXIN", "AMOXICILLIN", "375.00"})
        EXPECT_TRUE(slip.contains(QString::fromLatin1(shown))) << shown << "\n"
                                                               << slip.toStdString();
    support::keepForLooking(slips.first(), "frmEntryOP-slip");
    // The window waits for the next patient.
    EXPECT_TRUE(opControl<QLineEdit>("txtHospNum")->text().isEmpty());
    EXPECT_FALSE(gridOpen());
    EXPECT_FALSE(opControl<QAbstractButton>("cmdPrintSave")->isEnabled());
}

// The quantity-and-amount question is asked once a posting. Its Yes holds through a save that
// refuses after it; the save that goes through spends it, as the load does. Print asks it, and the
// save it runs does not ask again.
TEST_F(EntryOPTest, TheLimitsQuestionIsAskedOncePerPosting) {
    const QString limits = "Some of the items in the list either exceeds qty of 50";
    mdlMain::gblnLimitsConfirmed = true;
    openOP();
    EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);
    lookUp(kPatient);
    keyLine(1, kAmoxicillin.barcode, "TID", "60");
    clickOP("chkTypeA");
    messages.expect(limits, platform::vbYes);
    messages.expect("Please make sure than the discount rate was applied", platform::vbNo);
    clickOP("cmdSave");
    messages.verify();
    EXPECT_TRUE(mdlMain::gblnLimitsConfirmed);
    EXPECT_EQ(postedRows("00200555").recordCount(), 0);

    clickOP("chkTypeA");
    clickOP("cmdSave");
    EXPECT_EQ(postedRows("00200555").recordCount(), 1);
    EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);

    lookUp(kOtherOpd);
    keyLine(1, kAmoxicillin.barcode, "TID", "60");
    messages.expect(limits, platform::vbYes);
    clickOP("cmdPrintSave");
    messages.verify();
    EXPECT_EQ(postedRows("00200556").recordCount(), 1);
    EXPECT_EQ(printer->prints("OPDChargeSlip").size(), 1);
    EXPECT_FALSE(mdlMain::gblnLimitsConfirmed);
}

// A print whose save is refused prints nothing and keeps the entries; so does a print without a
// doctor.
TEST_F(EntryOPTest, PrintWithoutASavePrintsNothing) {
    openOP();
    lookUp(kPatient);
    keyLine(1, kCefalexin.code, "TID", "3");
    opControl<QLineEdit>("txtDocCode")->clear();
    messages.expect("pls add requesting doctor..");
    clickOP("cmdPrintSave");
    messages.verify();

    takeDoctor("7702");
    clickOP("chkTypeA");
    messages.expect("Please make sure than the discount rate was applied to the entries.  You can "
                    "do this by clicking the APPLY button.  Do you wish to save your entries now?",
                    platform::vbNo);
    clickOP("cmdPrintSave");
    messages.verify();
    EXPECT_TRUE(printer->prints().isEmpty());
    EXPECT_EQ(postedRows("00200555").recordCount(), 0);
    EXPECT_EQ(opCell(1, EntryOPCol::colCode), kCefalexin.code);
    EXPECT_TRUE(opControl<QAbstractButton>("cmdPrintSave")->isEnabled());
}

// A walk-in's lines are charged to one new visit of the master-file patient, made by the save,
// numbered by the hospital's out-patient numbering; the slip prints that visit's id.
// The doctor taken from the visit shows after a blank; the codes posted are the codes. A slip
// that fails to print after its lines were posted empties the window all the same: the lines
// are posted once, never again for the next patient.
TEST_F(EntryOPTest, PostedLinesAreNeverPostedAgainAndTheirCodesAreTrimmed) {
    openOP();
    lookUp(kPatient);
    ASSERT_EQ(opControl<QLineEdit>("txtDocCode")->text(), " 7701");
    keyLine(1, kCefalexin.code, "TID", "3");
    SlipPrinting::setReportsFolder(scratch.filePath("no-reports"));
    messages.expect("OPDChargeSlip.rpt");
    clickOP("cmdPrintSave");
    SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_SOURCE_REPORTS));
    messages.verify();
    const QString ours = "SELECT IdNum, DoctorID, AccountNum FROM Inventory.tbInvStockCard WHERE "
                         "IdNum IN (?, ?)";
    const db::Recordset rows = folder.query(ours, {kPatient, kOtherOpd});
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("IdNum"), kPatient);
    EXPECT_EQ(rows.text("DoctorID"), "7701");
    EXPECT_EQ(rows.text("AccountNum"), "H7701");
    EXPECT_TRUE(opCell(1, EntryOPCol::colCode).isEmpty());
    EXPECT_FALSE(gridOpen());

    lookUp(kOtherOpd);
    EXPECT_TRUE(opCell(1, EntryOPCol::colCode).isEmpty());
    EXPECT_FALSE(opControl<QAbstractButton>("cmdSave")->isEnabled());
    messages.expect("Entries has incomplete information.  Please check.");
    op->cmdSave_Click();
    EXPECT_EQ(folder.query(ours, {kPatient, kOtherOpd}).recordCount(), 1);
}

TEST_F(EntryOPTest, AWalkInIsChargedToANewVisitAndItsSlipPrintsIt) {
    const qlonglong last =
        folder.query("SELECT LastNumber FROM Patient_Data.tbOPDNumber").field(0).toLongLong();
    const QString visit = QString::number(last + 1) + "B";
    openOP();
    support::answerPickList(modals, "770020");
    lookUp("LOPEZ");
    ASSERT_EQ(opControl<QLineEdit>("txtHospNum")->text(), "NEW");
    takeDoctor("225");
    opControl<QLineEdit>("txtS2")->setText("S2-99881");
    keyLine(1, kCefalexin.code, "TID", "3");
    keyLine(2, kAmoxicillin.barcode, "BID", "10");
    clickOP("cmdPrintSave");
    messages.verify();

    const db::Recordset made = folder.query(
        "SELECT HospNum, AccountNum, AdmDate, PatientType FROM Patient_Data.tbOutPatient WHERE "
        "IDNum = ?",
        {visit});
    ASSERT_EQ(made.recordCount(), 1);
    EXPECT_EQ(made.text("HospNum"), "770020");
    EXPECT_EQ(made.text("AccountNum"), "H7701");
    EXPECT_EQ(made.text("AdmDate").left(10), "2026-03-12");
    EXPECT_EQ(folder.query("SELECT LastNumber FROM Patient_Data.tbOPDNumber").field(0).toLongLong(),
              last + 1);
    const db::Recordset rows = folder.query(
        "SELECT IdNum, S2Number FROM Inventory.tbInvStockCard WHERE RefNum = '00200555'");
    ASSERT_EQ(rows.recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(rows.value(row, 0).toString(), visit);
        // The S2 number is the evidence of the regulated-drug rule.
        EXPECT_EQ(rows.value(row, 1).toString(), "S2-99881");
    }
    const QStringList slips = printer->prints("OPDChargeSlip");
    ASSERT_EQ(slips.size(), 1);
    const QString slip = support::pdfText(slips.first());
    EXPECT_TRUE(slip.contains(visit)) << slip.toStdString();
    EXPECT_TRUE(slip.contains("LOPEZ")) << slip.toStdString();
    EXPECT_FALSE(slip.contains("NEWOPD")) << slip.toStdString();
}

TEST_F(EntryOPTest, NoCaptionIsCut) {
    openOP();
    lookUp(kPatient);
    EXPECT_EQ(support::cutCaptions(*op), QStringList());
    support::keepPicture(*op, "frmEntryOP");
}

} // namespace
