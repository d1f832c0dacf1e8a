// Opening the cash-sales window: the patient's paid orders, the slip number, the caption by
// shift, the tendered cash with the change, and the ways out.

#include "EntryCashTest.h"

#include "core/frmShift.h"
#include "support/CutText.h"
#include "support/Screenshot.h"

#include <QKeySequence>

using namespace entrycashtest;

namespace {

using EntryCashLoadTest = EntryCashTest;

TEST_F(EntryCashLoadTest, OpensOnThePatientsPaidOrdersInTheRoom) {
    const int first = addOrder(kPatient, kBiogesic, 10, "PH881001", "FOR FEVER");
    const int second = addOrder(kPatient, kGauze, 2);
    // Not listed: an order not yet paid, one already dispensed, one in another room, another
    // patient's.
    addOrder(kPatient, kAmoxil, 3, QString());
    const int dispensed = addOrder(kPatient, kKeflex, 4);
    folder.exec("UPDATE Inventory.tbInvPrescription SET RecordStatus = 'D' WHERE RequestNum = ?",
                {dispensed});
    addOrder(kPatient, kKeflex, 5, "PH881001", "", "ER-1");
    addOrder(kOther, kKeflex, 6);
    folder.addRow("Inventory.tbInvPrescriptionOrders",
                  {{"IdNum", kPatient}, {"Orders", "Paracetamol 500 mg q4h PRN fever"}});

    open();
    EXPECT_EQ(window->windowTitle(), "Pharmacy Cash Sales (First Shift)");
    EXPECT_EQ(window->lblPatInfo(0)->text(), "SANTOS, MARIA L.");
    EXPECT_EQ(window->lblPatInfo(2)->text(), "REYES, JOSE");
    EXPECT_EQ(text("lblCSSlip"), " PH00001234");
    EXPECT_EQ(control<QPlainTextEdit>("txtRemarks")->toPlainText(),
              "Paracetamol 500 mg q4h PRN fever");
    EXPECT_FALSE(frmEntryCash::EntrySaved());

    ASSERT_EQ(grid().Rows(), 3);
    EXPECT_EQ(cell(1, Col::colLine), "1");
    EXPECT_EQ(cell(1, Col::colCode), QString::number(kParacetamolGeneric));
    EXPECT_EQ(cell(1, Col::colDescription), "PARACETAMOL");
    EXPECT_EQ(cell(1, Col::colQuantity), "10");
    EXPECT_EQ(cell(1, Col::colDosage), "TID");
    EXPECT_EQ(cell(1, Col::colOrderRemarks), "FOR FEVER");
    EXPECT_EQ(cell(1, Col::colGeneric), "*");
    EXPECT_EQ(cell(1, Col::colRequest), QString::number(first));
    EXPECT_EQ(cell(2, Col::colCode), QString::number(kGauzeGeneric));
    EXPECT_EQ(cell(2, Col::colRequest), QString::number(second));
    EXPECT_EQ(entry().EditorText(), QString::number(kParacetamolGeneric));

    // Nothing can be printed until every order has its item.
    EXPECT_FALSE(enabled("cmdPrintSave"));
    EXPECT_FALSE(enabled("TypeA"));
    EXPECT_FALSE(enabled("cmdApplyA"));
    EXPECT_FALSE(enabled("cmdApplyB"));
    EXPECT_EQ(control<QComboBox>("cmbA")->currentText(), "0%");
    EXPECT_EQ(control<QComboBox>("cmbA")->count(), 3);
    EXPECT_EQ(control<QComboBox>("cmbB2")->currentText(), "5%");
    EXPECT_FALSE(control<QLabel>("lblDiscount")->isVisible());

    // The rates and the report date the posting reads.
    EXPECT_DOUBLE_EQ(mdlMain::gdblSeniorDiscount, 20);
    EXPECT_EQ(mdlMain::gstrCashReportDate, "03/12/2026");
}

TEST_F(EntryCashLoadTest, EachOpeningLoadsItsOwnPatientAndNumbers) {
    addOrder(kPatient, kBiogesic, 10);
    addOrder(kOther, kKeflex, 6);
    folder.addRow("Inventory.tbInvPrescriptionOrders", {{"IdNum", kPatient}, {"Orders", "FIRST"}});
    folder.exec("INSERT INTO Inventory.tbPharmaCashReportDate (ReportDate, Status) VALUES "
                "('2026-03-11', 'O')");

    open();
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(mdlMain::gstrCashReportDate, "03/11/2026");
    window->close();
    frmEntryCash::setEntrySaved(true);
    folder.exec("UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = 1300");

    open(kOther, kOtherRoom);
    EXPECT_EQ(window->lblPatInfo(0)->text(), "AQUINO, PEDRO R.");
    ASSERT_EQ(grid().Rows(), 2);
    EXPECT_EQ(cell(1, Col::colCode), QString::number(kCefalexinGeneric));
    EXPECT_EQ(control<QPlainTextEdit>("txtRemarks")->toPlainText(), "");
    EXPECT_EQ(text("lblCSSlip"), " PH00001300");
    EXPECT_FALSE(frmEntryCash::EntrySaved());
    // Showing the number records no group of a sale that never happened.
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbPharmaCashNumberGroup"), 0);
}

TEST_F(EntryCashLoadTest, NoPatientOrNoOrdersLeavesThirtyEmptyLines) {
    frmShift::setShift(4);
    open(QStringLiteral("2598999"), kRoom);
    EXPECT_EQ(window->windowTitle(), "Pharmacy Cash Sales");
    EXPECT_EQ(window->lblPatInfo(0)->text(), "");
    ASSERT_EQ(grid().Rows(), frmEntryCash::kDesignRows);
    EXPECT_EQ(cell(30, Col::colLine), "30");

    // No item can be taken on an empty line, and Print never comes.
    messages.expect("Drug code not found.");
    enter(1, Col::colCode, kBiogesic.code);
    EXPECT_EQ(cell(1, Col::colCode), "");
    EXPECT_FALSE(enabled("cmdPrintSave"));
    EXPECT_FALSE(window->CanSave());
}

TEST_F(EntryCashLoadTest, TenderedCashGivesTheChange) {
    addOrder(kPatient, kKeflex, 50);
    addOrder(kPatient, kGauze, 10);
    open();
    takeBrand(1, kKeflex.code);
    enter(1, Col::colQuantity, "50");
    takeBrand(2, kGauze.code);
    enter(2, Col::colQuantity, "10");
    ASSERT_EQ(text("lblTotal"), "1,250.00");
    ASSERT_TRUE(enabled("cmdPrintSave"));

    auto* cash = control<QLineEdit>("txtCash");
    cash->setFocus();
    support::type("1500");
    support::press(Qt::Key_Return);
    EXPECT_EQ(text("lblChange"), "250.00");
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>("cmdPrintSave"));
    EXPECT_EQ(cash->text(), "1,500.00");
    cash->setFocus();
    EXPECT_EQ(cash->text(), "1500");

    cash->selectAll();
    support::type("1250");
    support::press(Qt::Key_Return);
    EXPECT_EQ(text("lblChange"), "0.00");

    // Less than the total: refused, the box keeps the focus, and no change shows beside an
    // amount that pays nothing.
    for (const char* tendered : {"", "0", "999.99"}) {
        SCOPED_TRACE(tendered);
        cash->setFocus();
        cash->selectAll();
        if (*tendered)
            support::type(tendered);
        else
            support::press(Qt::Key_Delete);
        messages.expect("Amount is greater than tendered cash.");
        support::press(Qt::Key_Return);
        EXPECT_EQ(messages.shown().last().title, "MESSAGE");
        EXPECT_EQ(messages.shown().last().icon, platform::vbExclamation);
        EXPECT_EQ(QApplication::focusWidget(), cash);
        EXPECT_EQ(text("lblChange"), "");
    }

    // Letters: leaving the box keeps the number the text begins with, or nothing.
    for (const auto& [typed, shown] : {std::pair{"12ab", "12.00"}, std::pair{"ab", ""}}) {
        cash->setFocus();
        cash->selectAll();
        support::type(typed);
        control<QWidget>("cmdClose")->setFocus();
        EXPECT_EQ(cash->text(), shown);
    }

    // Enough cash and Enter: the focus is on Print, and Enter there prints.
    cash->setFocus();
    cash->selectAll();
    support::type("1500");
    support::press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), control<QWidget>("cmdPrintSave"));
    support::press(Qt::Key_Return);
    EXPECT_TRUE(frmEntryCash::EntrySaved());
    EXPECT_FALSE(window->isVisible());
}

// After the last line the keyboard reaches the tendered cash: Tab from the line editor, or the
// access key of its frame ("&3. Cash Entry"); Enter there shows the change and goes on to Print.
TEST_F(EntryCashLoadTest, KeysReachTheTenderedCashAfterTheLastLine) {
    addOrder(kPatient, kKeflex, 50);
    addOrder(kPatient, kGauze, 10);
    open();
    auto* cash = control<QLineEdit>("txtCash");
    takeBrand(1, kKeflex.code);
    enter(1, Col::colQuantity, "50");
    takeBrand(2, kGauze.code);
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_3, Qt::AltModifier}}) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        enter(2, Col::colQuantity, "10");
        ASSERT_TRUE(editorFocused());
        support::press(key, modifiers);
        ASSERT_EQ(QApplication::focusWidget(), cash);
        support::type("1300");
        support::press(Qt::Key_Return);
        EXPECT_EQ(text("lblChange"), "50.00");
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>("cmdPrintSave"));
        cash->clear();
    }
}

TEST_F(EntryCashLoadTest, LeavingAsksOnlyWhileTheSaleCanBePrinted) {
    addOrder(kPatient, kBiogesic, 10);
    open();
    // Not ready to print: no question.
    support::press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    open();
    takeBrand(1, kBiogesic.code);
    messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbNo);
    control<QPushButton>("cmdClose")->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);

    // The user left the program at the log-on window: no question.
    mdlMain::gblnExitConfirmed = true;
    frmLogOff::setEntered(false);
    window->activateWindow();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(frmEntryCash::EntrySaved());
}

TEST_F(EntryCashLoadTest, WindowPicture) {
    addOrder(kPatient, kBiogesic, 10);
    addOrder(kPatient, kGauze, 2);
    addOrder(kPatient, kKeflex, 4);
    folder.addRow("Inventory.tbInvPrescriptionOrders",
                  {{"IdNum", kPatient}, {"Orders", "Paracetamol 500 mg q4h PRN fever"}});
    open();
    takeBrand(1, kBiogesic.code);
    enter(1, Col::colQuantity, "10");
    takeBrand(2, kGauze.code);
    control<QCheckBox>("chkTypeA")->setChecked(true);
    control<QComboBox>("cmbA")->setCurrentIndex(1);
    control<QPushButton>("cmdApplyA")->click();
    EXPECT_TRUE(control<QLabel>("lblDiscount")->isVisible());
    EXPECT_EQ(support::cutCaptions(*window), QStringList());
    support::keepPicture(*window, "frmEntryCash", "cash");
}

} // namespace
