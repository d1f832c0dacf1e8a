// The employee's medicines: the employee picker with its registration, and the employee window
// (lookups, lines at the in-patient price less the employee rate, the rate box, save and print).

#include "OutPatientTest.h"
#include "support/CutText.h"
#include "support/Keys.h"
#include "support/ManualEntryWalk.h"
#include "support/Pesos.h"
#include "support/PickList.h"
#include "support/Screenshot.h"

#include "core/entrygrid/EntryGrid.h"
#include "hospitaldb/HospitalDb.h"
#include "outpatient/clsEmployeeReg.h"
#include "outpatient/frmEmployee.h"
#include "outpatient/frmEmployeeList.h"
#include "platform/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Registry.h"
#include "platform/widgets/BoxRule.h"
#include "posted/Reprints.h"
#include "posted/frmListPosted.h"
#include "suite/PickListDialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace outpatienttest;
using EmployeeCol = frmEmployee::Column;

inline const Item kTakesDiscount{"780001", "PARACETAMOL", "500MG TABLET", "", 100, 50, 60};
inline const Item kNoDiscount{"780002", "MULTIVITAMINS", "CAPSULE", "", 100, 50, 60};

class EmployeeTest : public OutPatientTest {
protected:
    void SetUp() override {
        OutPatientTest::SetUp();
        if (HasFatalFailure())
            return;
        folder.addRow("Build_File.tbCoCompany", {{"AccountNum", "S7701"},
                                                 {"Company", "ROSALES, ANA"},
                                                 {"Class", "S"},
                                                 {"DateEmployed", "2019-06-01"}});
        folder.addRow("Build_File.tbCoCompany",
                      {{"AccountNum", "S7702"}, {"Company", "CRUZ, BEN"}, {"Class", "S"}});
        addEmployee("770021", "ROSALES", "ANA", "E-21", "S7701"); // no visit
        addEmployee("770022", "CRUZ", "BEN", "E-22", "S7702");
        addEmployee("770023", "DIAZ", "CARL", "E-23", "H7701"); // not an employee account
        // CRUZ's visit of weeks ago: the employee window charges a visit of any date.
        folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", "77022B"},
                                                    {"HospNum", "770022"},
                                                    {"AdmDate", "2026-02-01 10:00:00"},
                                                    {"AccountNum", "S7702"},
                                                    {"Age", "41"},
                                                    {"PatientType", "E"}});
        folder.addItem(kTakesDiscount.row());
        auto plain = kNoDiscount.row();
        plain.master = {{"IsSeniorDiscounted", 0}};
        folder.addItem(plain);
        folder.exec("DELETE FROM Inventory.tbPharmaDiscounts");
        folder.addRow("Inventory.tbPharmaDiscounts", {{"Discount", 10}, {"TypeA", 1}});
        folder.addRow("Inventory.tbPharmaDiscounts", {{"Discount", 12.5}, {"TypeA", 1}});
        folder.exec("DELETE FROM Patient_Data.tbOPDNumber");
        folder.addRow("Patient_Data.tbOPDNumber", {{"LastNumber", 511}, {"Suffix", "B"}});
    }
    void TearDown() override {
        if (emp && emp->isVisible() && emp->CanSave()) {
            messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbYes);
            emp->close();
        }
        emp.reset();
        OutPatientTest::TearDown();
    }

    void addEmployee(const QString& hospNum, const QString& last, const QString& first,
                     const QString& employeeId, const QString& account) {
        folder.addRow("Patient_Data.tbMaster", {{"HospNum", hospNum},
                                                {"LastName", last},
                                                {"FirstName", first},
                                                {"Sex", "MALE"},
                                                {"BirthDate", "1985-03-20"},
                                                {"EmployeeID", employeeId},
                                                {"MasterAccountCode", account}});
    }

    // The pick lists answered in turn, one code each showing ("" leaves one).
    void answerPickLists(QStringList codes) {
        modals.on("PickListDialog", [codes](QDialog& list) mutable {
            return support::pickFromList(list, codes.isEmpty() ? QString() : codes.takeFirst());
        });
    }

    // --- the picker ---

    std::unique_ptr<frmEmployeeList> openPicker(const QString& search) {
        frmEmployeeList::state().Search = search;
        auto picker = std::make_unique<frmEmployeeList>();
        picker->show();
        picker->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(picker.get()));
        return picker;
    }
    static QStringList listed(frmEmployeeList& picker, int col = 1) {
        auto* list = picker.findChild<platform::FlexGrid*>("flexMSHList");
        QStringList names;
        for (int row = 1; row < list->Rows(); ++row)
            names << list->TextMatrix(row, col);
        return names;
    }
    static QString opdId() { return mdlMain::FirstUse(mdlMain::gobjEmployeeReg).OPD_ID; }
    db::Recordset visit(const QString& id) {
        return folder.query("SELECT HospNum, AdmDate, AccountNum, PatientType, Age FROM "
                            "Patient_Data.tbOutPatient WHERE IDNum = ?",
                            {id});
    }
    int lastOpdNumber() {
        return folder.query("SELECT LastNumber FROM Patient_Data.tbOPDNumber")
            .field("LastNumber")
            .toInt();
    }

    // --- the window ---

    frmEmployee& openEmp() {
        emp = std::make_unique<frmEmployee>();
        emp->show();
        emp->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(emp.get()));
        return *emp;
    }
    template <typename T = QWidget> T* empControl(const char* name) const {
        return emp->template findChild<T*>(QString::fromLatin1(name));
    }
    QString text(const char* name) const {
        if (auto* box = empControl<QLineEdit>(name))
            return box->text();
        return empControl<QLabel>(name)->text();
    }
    void enterIn(const char* box, const QString& value) {
        QLineEdit* edit = empControl<QLineEdit>(box);
        edit->setText(value);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void lookUp(const QString& value) { enterIn("txtHospNum", value); }
    void typeAndEnter(const QString& value) {
        if (QApplication::focusWidget() == emp->entry().txtEntry())
            emp->entry().txtEntry()->selectAll();
        support::type(value);
        support::press(Qt::Key_Return);
    }
    // A line keyed as the pharmacist does: code, dosage, quantity.
    void keyLine(int row, const QString& code, const QString& quantity) {
        EntryGrid& grid = emp->entry();
        grid.SetGridFocus();
        grid.SetCurrentCell(row, EmployeeCol::colCode);
        typeAndEnter(code);
        support::press(Qt::Key_Right); // the description takes no entry
        typeAndEnter("TID");
        typeAndEnter(quantity);
    }
    void setRate(const QString& rate) {
        QLineEdit* box = empControl<QLineEdit>("txtDiscount");
        box->setFocus();
        box->selectAll();
        support::type(rate);
        emp->entry().SetGridFocus();
    }
    QString empCell(int row, int col) const { return emp->entry().Text(row, col); }
    void expectFooter(const char* gross, const char* discount, const char* net) const {
        EXPECT_EQ(text("lblGross"), gross);
        EXPECT_EQ(text("lblDiscount"), discount);
        EXPECT_EQ(text("lblNet"), net);
    }
    bool gridOpen() const { return emp->entry().flexMSEntry()->isEnabled(); }
    void click(const char* name) {
        QTest::mouseClick(empControl<QAbstractButton>(name), Qt::LeftButton);
    }
    db::Recordset posted(const QString& id) {
        return folder.query("SELECT RefNum, ItemID, Quantity, Amount, Discount, DoctorID, "
                            "AccountNum FROM Inventory.tbInvStockCard WHERE IdNum = ? ORDER BY "
                            "StockCardID",
                            {id});
    }

    std::unique_ptr<frmEmployee> emp;
};

// --- the picker and the registration ------------------------------------------------------------

TEST_F(EmployeeTest, PickerSearchesAsTypedInCapitalsAndEmptiesTheListWhenNobodyIsFound) {
    auto picker = openPicker("");
    EXPECT_EQ(picker->windowTitle(), "Employee List");
    // Every employee with an account, and only those.
    const QStringList everyone = listed(*picker);
    for (const char* name : {"CRUZ", "DIAZ", "ROSALES"})
        EXPECT_TRUE(everyone.contains(name)) << name;
    EXPECT_FALSE(everyone.contains("D'ANGELO"));

    auto* search = picker->findChild<QLineEdit*>("txtSearch");
    search->setFocus();
    QTest::keyClicks(search, "ro");
    EXPECT_EQ(search->text(), "RO");
    EXPECT_EQ(listed(*picker), QStringList({"ROSALES"}));
    EXPECT_EQ(listed(*picker, 4), QStringList({"S7701"}));
    QTest::keyClick(search, Qt::Key_Backspace);
    QTest::keyClick(search, Qt::Key_Backspace);
    QTest::keyClicks(search, "7700");
    EXPECT_EQ(listed(*picker, 0), QStringList({"770022", "770023", "770021"}));

    // Nobody found: the list is empty, and Register registers nobody from an earlier search.
    search->selectAll();
    QTest::keyClicks(search, "zz");
    EXPECT_EQ(listed(*picker), QStringList({""}));
    picker->findChild<QAbstractButton*>("cmdRegister")->click();
    EXPECT_TRUE(opdId().isEmpty());
    EXPECT_EQ(lastOpdNumber(), 511);

    // OK gives the account back and registers nobody; Exit leaves.
    search->selectAll();
    QTest::keyClicks(search, "cruz");
    picker->findChild<QAbstractButton*>("cmdOK")->click();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(frmEmployeeList::state().CompanyID, "S7702");
    EXPECT_TRUE(opdId().isEmpty());
    picker = openPicker("CRUZ");
    EXPECT_TRUE(frmEmployeeList::state().CompanyID.isEmpty());
    QTest::keyClick(picker.get(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(EmployeeTest, RegisterMakesANewVisitOnTheEmployeeAccountOnly) {
    auto picker = openPicker("ROSALES");
    auto* list = picker->findChild<platform::FlexGrid*>("flexMSHList");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(opdId(), "512B");
    const db::Recordset made = visit("512B");
    ASSERT_EQ(made.recordCount(), 1);
    EXPECT_EQ(made.text("HospNum"), "770021");
    EXPECT_EQ(made.text("AccountNum"), "S7701");
    EXPECT_EQ(made.text("PatientType"), "E");
    EXPECT_EQ(made.text("AdmDate").left(19), "2026-03-12 09:45:10");
    EXPECT_EQ(made.text("Age"), "40");

    // An employee without an employee account is refused; the next opening forgets the visit.
    messages.expect("Account Not Valid, Employee doesnt have Advances Account");
    picker = openPicker("DIAZ");
    EXPECT_TRUE(opdId().isEmpty());
    picker->findChild<QAbstractButton*>("cmdRegister")->click();
    messages.verify();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(opdId().isEmpty());
    EXPECT_EQ(lastOpdNumber(), 512);
}

// The visit cannot be written: the registration takes no number and says why. A visit that
// stands under the next number already (another program wrote it) is passed by.
TEST_F(EmployeeTest, AFailedRegistrationTakesNoNumberAndSaysWhy) {
    {
        struct Restore {
            ~Restore() { hospitaldb::registerStandIns(); }
        } restore;
        db::Registry::addProcedure("Patient_Data.sp_aopd_Update_tbOutpatient",
                                   [](db::Connection&, const QVariantList&) -> db::Recordset {
                                       throw platform::AppError(-2147217900, "the disk is full");
                                   });
        auto picker = openPicker("ROSALES");
        messages.expect("the disk is full");
        picker->findChild<QAbstractButton*>("cmdRegister")->click();
        messages.verify();
    }
    EXPECT_TRUE(opdId().isEmpty());
    EXPECT_EQ(lastOpdNumber(), 511);
    EXPECT_EQ(visit("512B").recordCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", "512B"}, {"HospNum", "770099"}});
    auto picker = openPicker("ROSALES");
    picker->findChild<QAbstractButton*>("cmdRegister")->click();
    EXPECT_EQ(opdId(), "513B");
    EXPECT_EQ(visit("513B").text("HospNum"), "770021");
    EXPECT_EQ(visit("512B").text("HospNum"), "770099");
    EXPECT_EQ(lastOpdNumber(), 513);
}

TEST_F(EmployeeTest, RegistrationNumbersAreWrittenPlain) {
    const std::vector<std::pair<QVariant, QString>> cases = {
        {QVariant(512.0), "512"}, {QVariant("00512"), "512"}, {QVariant("  "), ""},
        {QVariant("12A"), "12A"}, {QVariant(7.5), "7.5"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(clsEmployeeReg::ToString(value), expected) << value.toString().toStdString();
}

// --- the window's lookups -----------------------------------------------------------------------

TEST_F(EmployeeTest, OpensEmptyWithTheHighestRateFirst) {
    openEmp();
    EXPECT_EQ(emp->windowTitle(), "Employee's Medicines");
    EXPECT_FALSE(gridOpen());
    EXPECT_EQ(text("txtDiscount"), "0");
    EXPECT_FALSE(empControl("txtDiscount")->isEnabled());
    auto* rates = empControl<QComboBox>("cmbA");
    ASSERT_EQ(rates->count(), 2);
    EXPECT_EQ(rates->itemText(0), "12.5%");
    EXPECT_EQ(rates->currentText(), "12.5%");
    EXPECT_FALSE(empControl("cmdSave")->isEnabled());
}

TEST_F(EmployeeTest, AVisitOfAnyDateIsChargedToItsEmployeeAccount) {
    openEmp();
    lookUp("77022b");
    EXPECT_EQ(text("txtHospNum"), "77022B");
    EXPECT_EQ(text("lblPatInfo_0"), " CRUZ, BEN");
    EXPECT_EQ(text("lblPatInfo_1"), " 770022");
    EXPECT_EQ(text("lblPatInfo_2"), " M");
    EXPECT_EQ(text("lblAccount_2"), " 00200555");
    EXPECT_EQ(text("txtAcctNum"), " S7702");
    EXPECT_EQ(text("lblAccount_0"), " CRUZ, BEN");
    EXPECT_EQ(emp->acceptedAccount(), "S7702");
    EXPECT_TRUE(gridOpen());
    EXPECT_TRUE(empControl("txtDiscount")->isEnabled());

    // The posted list opens on the visit shown; the window keeps its account.
    modals.on("frmListPostedOP", [](QDialog&) { return int(QDialog::Rejected); });
    empControl<QPushButton>("cmdPosted")->click();
    EXPECT_EQ(modals.shown("frmListPostedOP"), 1);
    EXPECT_EQ(frmListPosted::state(frmListPosted::Kind::OutPatient).IDNum, "77022B");
    EXPECT_EQ(emp->acceptedAccount(), "S7702");
}

// The account name goes with the account: the employee shown before takes theirs away.
TEST_F(EmployeeTest, AVisitOnAnotherAccountIsShownButNotChargedUntilAnEmployeeAccountIsTaken) {
    openEmp();
    lookUp("77022B");
    ASSERT_EQ(text("lblAccount_0"), " CRUZ, BEN");
    answerPickLists({""}); // the employee-account list, left
    lookUp(kPatient);
    EXPECT_EQ(modals.shown("PickListDialog"), 1);
    EXPECT_EQ(text("txtAcctNum"), " H7701");
    EXPECT_TRUE(text("lblAccount_0").isEmpty());
    EXPECT_TRUE(emp->acceptedAccount().isEmpty());
    keyLine(1, kTakesDiscount.code, "2");
    ASSERT_TRUE(empControl("cmdSave")->isEnabled());

    messages.expect("Account code does not exist.");
    click("cmdSave");
    messages.verify();
    EXPECT_EQ(posted(kPatient).recordCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), empControl("txtAcctNum"));
    EXPECT_EQ(empCell(1, EmployeeCol::colCode), kTakesDiscount.code);

    enterIn("txtAcctNum", "S7701");
    EXPECT_EQ(text("lblAccount_0"), " ROSALES, ANA");
    EXPECT_EQ(text("lblAccount_1"), " 06/01/2019");
    click("cmdSave");
    const db::Recordset rows = posted(kPatient);
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("AccountNum"), "S7701");
    EXPECT_EQ(rows.text("DoctorID"), "S7701");
}

TEST_F(EmployeeTest, AMasterFilePatientTakesTheAccountFoundByTheFirstLettersOfTheName) {
    openEmp();
    int rowsShown = 0;
    QStringList searched;
    QStringList answers = {"770021", "S7701"};
    modals.on("PickListDialog", [&](QDialog& list) {
        searched << list.findChild<QLineEdit*>("txtSearch")->text();
        rowsShown = static_cast<suite::PickListDialog&>(list).visibleRows();
        return support::pickFromList(list, answers.takeFirst());
    });
    lookUp("ROSALES");
    ASSERT_EQ(searched.size(), 2);
    EXPECT_EQ(searched.at(1), "ROS");
    EXPECT_GE(rowsShown, 1);
    EXPECT_EQ(text("txtHospNum"), "NEW");
    EXPECT_EQ(text("lblPatInfo_0").left(8), " ROSALES");
    EXPECT_EQ(text("txtAcctNum"), "S7701");
    EXPECT_FALSE(empControl("txtAcctNum")->isEnabled());
    EXPECT_FALSE(empControl("cmdAcctNum")->isEnabled());
    ASSERT_TRUE(emp->acceptedPatient().has_value());
    EXPECT_TRUE(emp->acceptedPatient()->walkIn);

    // The walk-in's lines go to a new visit of the patient, on the account.
    keyLine(1, kNoDiscount.code, "1");
    click("cmdSave");
    const db::Recordset made = folder.query(
        "SELECT IdNum, AccountNum FROM Inventory.tbInvStockCard WHERE HospNum = ?", {"770021"});
    ASSERT_EQ(made.recordCount(), 1);
    EXPECT_EQ(made.text("IdNum"), "512B");
    EXPECT_EQ(made.text("AccountNum"), "S7701");
}

TEST_F(EmployeeTest, ANameNobodyKnowsGoesToThePickerWhoseNewVisitIsLoaded) {
    openEmp();
    answerPickLists({"", ""});
    // Left without registering: nothing changes.
    modals.on<frmEmployeeList>([](frmEmployeeList& picker) {
        picker.show();
        EXPECT_EQ(picker.findChild<QLineEdit*>("txtSearch")->text(), "ROSALES");
        picker.findChild<QAbstractButton*>("cmdCancel")->click();
        return picker.result();
    });
    lookUp("ROSALES");
    EXPECT_EQ(modals.shown("frmEmployeeList"), 1);
    EXPECT_EQ(text("txtHospNum"), "ROSALES");
    EXPECT_FALSE(gridOpen());

    modals.on<frmEmployeeList>([](frmEmployeeList& picker) {
        picker.show();
        picker.findChild<QAbstractButton*>("cmdRegister")->click();
        return picker.result();
    });
    lookUp("ROSALES");
    EXPECT_EQ(text("txtHospNum"), "512B");
    EXPECT_EQ(text("lblPatInfo_0"), " ROSALES, ANA");
    EXPECT_EQ(text("txtAcctNum"), " S7701");
    EXPECT_EQ(emp->acceptedAccount(), "S7701");
    EXPECT_TRUE(gridOpen());
}

// A lookup that takes nobody (the lists closed, the picker left) leaves the employee shown, whom
// the box shows again, never the name typed: the save charges that employee.
TEST_F(EmployeeTest, ALookupThatTakesNobodyLeavesTheEmployeeShownWhomTheSaveCharges) {
    openEmp();
    lookUp("77022B");
    keyLine(1, kTakesDiscount.code, "2");
    answerPickLists({""});
    modals.on<frmEmployeeList>([](frmEmployeeList& picker) {
        picker.show();
        picker.findChild<QAbstractButton*>("cmdCancel")->click();
        return picker.result();
    });
    lookUp("NOBODY");
    EXPECT_EQ(modals.shown("frmEmployeeList"), 1);
    EXPECT_EQ(text("txtHospNum"), "77022B");
    EXPECT_EQ(text("lblPatInfo_0"), " CRUZ, BEN");
    EXPECT_TRUE(gridOpen());
    click("cmdSave");
    EXPECT_EQ(posted("77022B").recordCount(), 1);
}

// --- lines, rate and totals ---------------------------------------------------------------------

TEST_F(EmployeeTest, LinesTakeTheInPatientPriceLessTheRate) {
    openEmp();
    lookUp("77022B");
    setRate("10");
    keyLine(1, kTakesDiscount.code, "2");
    EXPECT_EQ(empCell(1, EmployeeCol::colPrice), "45");
    EXPECT_EQ(empCell(1, EmployeeCol::colUnitDiscount), "5");
    EXPECT_EQ(empCell(1, EmployeeCol::colAmount), "90.00");
    // An item not marked for the employee discount is charged the same way.
    keyLine(2, kNoDiscount.code, "2");
    EXPECT_EQ(empCell(2, EmployeeCol::colPrice), "45");
    EXPECT_EQ(empCell(2, EmployeeCol::colUnitDiscount), "5");
    EXPECT_EQ(empCell(2, EmployeeCol::colAmount), "90.00");
    expectFooter(" 200.00", " 20.00", " 180.00");

    // A dosage replaces the quantity, and the amount follows it.
    emp->entry().SetCurrentCell(2, EmployeeCol::colDosage);
    emp->entry().PutTextBox();
    typeAndEnter("TID");
    EXPECT_EQ(empCell(2, EmployeeCol::colQuantity), "3");
    EXPECT_EQ(empCell(2, EmployeeCol::colAmount), "135.00");
    EXPECT_EQ(text("lblNet"), " 225.00");
}

// What the grid and the footer show is what the save posts and the slip prints: every line at its
// in-patient price less the rate, whether or not its item is marked for the employee discount,
// the discount rounded once. A rate applied after the lines prices them again.
TEST_F(EmployeeTest, EveryLineIsChargedTheRateAndTheWindowShowsWhatItPosts) {
    openEmp();
    lookUp("77022B");
    keyLine(1, kNoDiscount.code, "5");
    keyLine(2, kTakesDiscount.code, "1");
    QTest::mouseClick(empControl<QCheckBox>("chkTypeA"), Qt::LeftButton);
    empControl<QComboBox>("cmbA")->setCurrentText("10%");
    click("cmdApplyA");
    EXPECT_EQ(empCell(1, EmployeeCol::colAmount), "225.00");
    EXPECT_EQ(empCell(2, EmployeeCol::colAmount), "45.00");
    expectFooter(" 300.00", " 30.00", " 270.00");

    // 12.5 % of 250.00 and of 50.00: 31.25 and 6.25, and a third line of 3 x 33.33 (99.99) whose
    // 12.49875 rounds once to 12.50.
    folder.exec("UPDATE Inventory.tbinvent SET SellingPriceIn = ? WHERE ItemID = ?",
                {(33.33_php).toValue(), kCefalexin.code});
    keyLine(3, kCefalexin.code, "3");
    empControl<QComboBox>("cmbA")->setCurrentText("12.5%");
    click("cmdApplyA");
    EXPECT_EQ(empCell(1, EmployeeCol::colAmount), "218.75");
    EXPECT_EQ(empCell(2, EmployeeCol::colAmount), "43.75");
    EXPECT_EQ(empCell(3, EmployeeCol::colAmount), "87.49");
    expectFooter(" 399.99", " 50.00", " 349.99");

    click("cmdPrintSave");
    db::Recordset row = posted("77022B");
    ASSERT_EQ(row.recordCount(), 3);
    const std::vector<std::pair<platform::Money, platform::Money>> expected = {
        {218.75_php, 31.25_php}, {43.75_php, 6.25_php}, {87.49_php, 12.50_php}};
    for (const auto& [amount, discount] : expected) {
        EXPECT_EQ(row.money("Amount"), amount);
        EXPECT_EQ(row.money("Discount"), discount);
        row.moveNext();
    }
    const QString slip = printer->lastText();
    for (const char* shown : {"218.75", "43.75", "87.49", "349.99"})
        EXPECT_TRUE(slip.contains(shown)) << shown;
}

// Apply by keys, then the item typed: it goes into the code cell of the next free line.
TEST_F(EmployeeTest, AfterApplyTheKeysGoToTheNextLinesCode) {
    openEmp();
    lookUp("77022B");
    keyLine(1, kTakesDiscount.code, "2");
    QTest::mouseClick(empControl<QCheckBox>("chkTypeA"), Qt::LeftButton);
    empControl<QComboBox>("cmbA")->setCurrentText("10%");
    empControl("cmdApplyA")->setFocus();
    support::press(Qt::Key_Space);
    EXPECT_EQ(text("txtDiscount"), "10");

    support::type(kNoDiscount.code);
    support::press(Qt::Key_Return);
    EXPECT_EQ(empCell(2, EmployeeCol::colCode), kNoDiscount.code);
    typeAndEnter("TID");
    typeAndEnter("1");
    EXPECT_EQ(empCell(2, EmployeeCol::colAmount), "45.00");
    EXPECT_EQ(empCell(1, EmployeeCol::colCode), kTakesDiscount.code);
}

TEST_F(EmployeeTest, TheRateBoxGivesDiscountAndNetOfTheGrossAndRefusesAbove100) {
    openEmp();
    lookUp("77022B");
    keyLine(1, kTakesDiscount.code, "5");
    EXPECT_EQ(text("lblGross"), " 250.00");
    setRate("10");
    EXPECT_EQ(text("lblDiscount"), " 25.00");
    EXPECT_EQ(text("lblNet"), " 225.00");

    QLineEdit* rate = empControl<QLineEdit>("txtDiscount");
    rate->setFocus();
    rate->selectAll();
    support::type("1x01");
    EXPECT_EQ(rate->text(), "101");
    emp->entry().SetGridFocus();
    // The box takes the focus back once the events waiting have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), rate);
    EXPECT_EQ(text("lblDiscount"), " 25.00");

    // The type A panel puts its rate in the box; clearing it takes the rate back to 0.
    rate->setText("0");
    auto* typeA = empControl<QCheckBox>("chkTypeA");
    QTest::mouseClick(typeA, Qt::LeftButton);
    empControl<QComboBox>("cmbA")->setCurrentIndex(1);
    click("cmdApplyA");
    EXPECT_EQ(rate->text(), "10");
    EXPECT_EQ(text("lblDiscount"), " 25.00");
    QTest::mouseClick(typeA, Qt::LeftButton);
    EXPECT_EQ(rate->text(), "0");
    EXPECT_EQ(text("lblDiscount"), " 00.00");
    EXPECT_EQ(text("lblNet"), " 250.00");
}

// --- save and print -----------------------------------------------------------------------------

// A rate typed into the box and not entered is the rate the lines, the totals and the save take:
// the window shows what it posts while the cursor is still in the box, and Print pressed without
// leaving it (as its shortcut does) posts that. A rate above 100 prices nothing, and the save says
// why.
TEST_F(EmployeeTest, ARateTypedAndNotEnteredIsShownAndPosted) {
    openEmp();
    lookUp("77022B");
    keyLine(1, kNoDiscount.code, "2");
    expectFooter(" 100.00", " 00.00", " 100.00");
    QLineEdit* rate = empControl<QLineEdit>("txtDiscount");
    rate->setFocus();
    rate->selectAll();
    support::type("50");
    ASSERT_EQ(QApplication::focusWidget(), rate);
    expectFooter(" 100.00", " 50.00", " 50.00");
    EXPECT_EQ(empCell(1, EmployeeCol::colAmount), "50.00");
    empControl<QPushButton>("cmdPrintSave")->click();
    db::Recordset rows = posted("77022B");
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.money("Amount"), 50.00_php);
    EXPECT_EQ(rows.money("Discount"), 50.00_php);
    EXPECT_TRUE(support::pdfText(printer->last()).contains("50.00"));

    lookUp("77022B");
    keyLine(1, kNoDiscount.code, "2");
    rate->setFocus();
    rate->selectAll();
    support::type("101");
    messages.expect("The discount rate 101 is above 100. Nothing was saved.");
    empControl<QPushButton>("cmdSave")->click();
    messages.verify();
    EXPECT_EQ(posted("77022B").recordCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), rate);
    EXPECT_EQ(empCell(1, EmployeeCol::colCode), kNoDiscount.code);
}

// What the keys refuse the rate box refuses from the clipboard, a drop and a scan alike (a sign, a
// letter, a second point, a fourth character), and the lines stay priced at the rate it shows;
// what the keys take comes in every way and prices the lines at once.
TEST_F(EmployeeTest, TheRateBoxTakesOnlyWhatItsKeysTakeWhicheverWayItComes) {
    openEmp();
    lookUp("77022B");
    keyLine(1, kNoDiscount.code, "2");
    QLineEdit* rate = empControl<QLineEdit>("txtDiscount");
    const struct {
        const char* put;
        const char* shown;
        const char* net;
    } cases[] = {{"-10", "", " 100.00"}, {"1234", "", " 100.00"}, {"1x", "", " 100.00"},
                 {"1..", "", " 100.00"}, {"25", "25", " 75.00"},  {"7.5", "7.5", " 92.50"}};
    for (const support::Into way : support::kEveryWayInto)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(support::nameOf(way)) + " of " + c.put);
            rate->clear();
            support::putInto(*rate, c.put, way);
            EXPECT_EQ(rate->text(), c.shown);
            EXPECT_EQ(text("lblNet"), c.net);
        }
}

// The copied "-10" pasted over the rate and Print: the box keeps its rate, and the lines are
// posted and printed at it, never above their price.
TEST_F(EmployeeTest, APastedNegativeRateIsNotPosted) {
    openEmp();
    lookUp("77022B");
    keyLine(1, kTakesDiscount.code, "3");
    keyLine(2, kNoDiscount.code, "1");
    setRate("10");
    QLineEdit* rate = empControl<QLineEdit>("txtDiscount");
    QApplication::clipboard()->setText("-10");
    rate->setFocus();
    support::press(Qt::Key_A, Qt::ControlModifier);
    support::press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rate->text(), "10");
    expectFooter(" 200.00", " 20.00", " 180.00");
    click("cmdPrintSave");
    db::Recordset rows = posted("77022B");
    ASSERT_EQ(rows.recordCount(), 2);
    for (const auto& [amount, discount] :
         {std::pair{135.00_php, 15.00_php}, {45.00_php, 5.00_php}}) {
        EXPECT_EQ(rows.money("Amount"), amount);
        EXPECT_EQ(rows.money("Discount"), discount);
        rows.moveNext();
    }
    EXPECT_TRUE(printer->lastText().contains("180.00")) << printer->lastText().toStdString();
}

// A rate no key could have typed that reached the box all the same is no rate: the lines are not
// priced at it, and Save and Print refuse it, saying so, and post nothing.
TEST_F(EmployeeTest, TheSaveRefusesARateNoKeyCouldHaveTyped) {
    openEmp();
    lookUp("77022B");
    keyLine(1, kNoDiscount.code, "2");
    QLineEdit* rate = empControl<QLineEdit>("txtDiscount");
    for (const char* command : {"cmdSave", "cmdPrintSave"})
        for (const char* given : {"-10", "99.5", "5%"}) {
            SCOPED_TRACE(std::string(command) + " " + given);
            platform::giveText(*rate, given);
            expectFooter(" 100.00", " 00.00", " 100.00");
            messages.expect(QString("The discount rate %1 is not valid: a rate has digits and one "
                                    "point, at most 3 characters. Nothing was saved.")
                                .arg(given));
            click(command);
            messages.verify();
            EXPECT_EQ(posted("77022B").recordCount(), 0);
            EXPECT_EQ(printer->prints("OPDChargeSlip").size(), 0);
            EXPECT_EQ(QApplication::focusWidget(), rate);
        }
}

// No rate reads "0" whenever the box shows none: as the window opens, for an employee looked up
// and after a save.
TEST_F(EmployeeTest, NoRateIsShownInOneForm) {
    openEmp();
    EXPECT_EQ(text("txtDiscount"), "0");
    lookUp("77022B");
    EXPECT_EQ(text("txtDiscount"), "0");
    setRate("10");
    keyLine(1, kNoDiscount.code, "1");
    click("cmdSave");
    ASSERT_EQ(posted("77022B").recordCount(), 1);
    EXPECT_EQ(text("txtDiscount"), "0");
}

TEST_F(EmployeeTest, SavePricesEveryLineByOneRuleUnderTheShownSlip) {
    openEmp();
    lookUp("77022B");
    click("chkTypeA");
    setRate("10");
    keyLine(1, kTakesDiscount.code, "2");
    keyLine(2, kNoDiscount.code, "2");
    // A line whose quantity came from its dosage is priced as it stands.
    EntryGrid& grid = emp->entry();
    grid.SetCurrentCell(3, EmployeeCol::colCode);
    typeAndEnter(kCefalexin.code);
    support::press(Qt::Key_Right);
    typeAndEnter("TID");
    ASSERT_EQ(empCell(3, EmployeeCol::colQuantity), "3");
    ASSERT_EQ(empCell(3, EmployeeCol::colAmount), "297.00");
    // The number the window shows is taken by another workstation meanwhile.
    folder.addRow("Inventory.tbInvStockCard",
                  {{"RefNum", "00200555"}, {"IdNum", "99999B"}, {"ItemID", kAmoxicillin.code}});

    click("cmdSave");
    const db::Recordset rows = posted("77022B");
    ASSERT_EQ(rows.recordCount(), 3);
    struct Expected {
        QString item;
        double amount, discount;
    };
    const std::vector<Expected> lines = {
        {kTakesDiscount.code, 90, 10}, {kNoDiscount.code, 90, 10}, {kCefalexin.code, 297, 33}};
    db::Recordset row = rows;
    for (const Expected& line : lines) {
        SCOPED_TRACE(line.item.toStdString());
        EXPECT_EQ(row.text("RefNum"), "00200556");
        EXPECT_EQ(row.text("ItemID"), line.item);
        EXPECT_NEAR(row.field("Amount").toDouble(), line.amount, 1e-9);
        EXPECT_NEAR(row.field("Discount").toDouble(), line.discount, 1e-9);
        EXPECT_EQ(row.text("DoctorID"), "S7702");
        EXPECT_EQ(row.text("AccountNum"), "S7702");
        row.moveNext();
    }
    EXPECT_EQ(nextSlip(), 200557);
    EXPECT_TRUE(text("txtHospNum").isEmpty());
    EXPECT_TRUE(empCell(1, EmployeeCol::colCode).isEmpty());
    EXPECT_FALSE(gridOpen());
    // The rate went with the employee: the next one starts at none, as the window opened.
    EXPECT_EQ(text("txtDiscount"), "0");
    EXPECT_FALSE(empControl("txtDiscount")->isEnabled());
    EXPECT_FALSE(empControl<QCheckBox>("chkTypeA")->isChecked());
    EXPECT_FALSE(empControl("cmdApplyA")->isEnabled());
    lookUp("77022B");
    keyLine(1, kTakesDiscount.code, "2");
    EXPECT_EQ(empCell(1, EmployeeCol::colAmount), "100.00");
    click("cmdSave");
    const db::Recordset next = folder.query(
        "SELECT Amount, Discount FROM Inventory.tbInvStockCard WHERE RefNum = '00200557'");
    ASSERT_EQ(next.recordCount(), 1);
    EXPECT_EQ(next.money("Amount"), 100.00_php);
    EXPECT_EQ(next.money("Discount"), 0.00_php);
}

TEST_F(EmployeeTest, PrintPostsThenPrintsTheSlipOfWhatWasPosted) {
    openEmp();
    lookUp("77022B");
    setRate("10");
    keyLine(1, kTakesDiscount.code, "2");
    click("cmdPrintSave");
    ASSERT_EQ(posted("77022B").recordCount(), 1);
    ASSERT_EQ(printer->prints("OPDChargeSlip").size(), 1);
    const QString slip = printer->lastText();
    for (const char* shown : {"(S7702)CRUZ, BEN", "00200555", "77022B", "PARACETAMOL", "90.00"})
        EXPECT_TRUE(slip.contains(shown)) << shown;
    support::keepForLooking(printer->prints("OPDChargeSlip").constLast(), "frmEmployee-slip");
    EXPECT_TRUE(text("txtHospNum").isEmpty());
    EXPECT_FALSE(empControl("cmdPrintSave")->isEnabled());
}

// A reprint is the slip as printed, the employee who issued it named by code as the slip did;
// its account line names the visit's account, "(S7702) CRUZ, BEN", where the slip named the
// account taken, "(S7702)CRUZ, BEN".
TEST_F(EmployeeTest, TheReprintIsTheSlipAsPrinted) {
    openEmp();
    lookUp("77022B");
    setRate("10");
    keyLine(1, kTakesDiscount.code, "2");
    click("cmdPrintSave");
    ASSERT_EQ(printer->prints("OPDChargeSlip").size(), 1);
    const QString printed = printer->lastText();
    support::keepForLooking(printer->prints("OPDChargeSlip").constLast(), "frmEmployee-slip");

    posted::GetChargeRecords(posted::ListSide::OutPatient, "77022B", "00200555",
                             {{}, {}, " 41", " M"});
    ASSERT_EQ(printer->prints("OPDChargeSlip").size(), 2);
    const QString reprinted = printer->lastText();
    support::keepForLooking(printer->prints("OPDChargeSlip").constLast(), "frmEmployee-reprint");
    EXPECT_TRUE(printed.contains("(S7702)CRUZ, BEN")) << printed.toStdString();
    EXPECT_TRUE(reprinted.contains("(S7702) CRUZ, BEN")) << reprinted.toStdString();
    EXPECT_EQ(QString(reprinted)
                  .replace("Reprint", "MP")
                  .replace("(S7702) CRUZ", "(S7702)CRUZ")
                  .toStdString(),
              printed.toStdString());
}

// The window asks no quantity-and-amount question and leaves another window's answer as it
// stands: neither its load, its save nor its print spends it.
TEST_F(EmployeeTest, TheLimitsAnswerIsLeftAlone) {
    mdlMain::gblnLimitsConfirmed = true;
    openEmp();
    lookUp("77022B");
    keyLine(1, kTakesDiscount.code, "2");
    click("cmdSave");
    ASSERT_EQ(posted("77022B").recordCount(), 1);
    lookUp("77022B");
    keyLine(1, kTakesDiscount.code, "1");
    click("cmdPrintSave");
    ASSERT_EQ(posted("77022B").recordCount(), 2);
    ASSERT_EQ(printer->prints("OPDChargeSlip").size(), 1);
    EXPECT_TRUE(mdlMain::gblnLimitsConfirmed);
}

TEST_F(EmployeeTest, NoCaptionIsCut) {
    openEmp();
    lookUp("77022B");
    setRate("10");
    keyLine(1, kTakesDiscount.code, "2");
    keyLine(2, kNoDiscount.code, "1");
    EXPECT_EQ(support::cutCaptions(*emp), QStringList());
    support::keepPicture(*emp, "frmEmployee");

    auto picker = openPicker("");
    EXPECT_EQ(support::cutCaptions(*picker), QStringList());
    support::keepPicture(*picker, "frmEmployeeList");
}

} // namespace
