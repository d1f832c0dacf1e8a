// The drug distribution and dispenser report windows: what they find, and what they hand the
// viewer.

#include "ViewerTest.h"

#include "platform/Clock.h"
#include "reports/frmDispReport.h"
#include "reports/frmPostedDrugs.h"
#include "support/CutText.h"
#include "support/PickList.h"
#include "support/Screenshot.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

using reportstest::ViewerTest;

class DrugReportWindowsTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        folder.addRow("Inventory.tbInvSupplier",
                      {{"SupplierID", "RW-S1"}, {"SupplierName", "ALPHA SUPPLY"}});
        folder.addItem({.id = "RW-1", .name = "RWDRUG", .desc = "10MG TAB", .stock = 42});
        folder.addItem({.id = "RW-2", .name = "RWPLAIN", .desc = "5MG", .stock = 3});
        folder.exec("UPDATE Inventory.tbInvMaster SET SupplierID = 'RW-S1' WHERE ItemID = 'RW-1'");
        folder.addRow(
            "PASSWORD.tbpasswordmain",
            {{"EmployeeID", "RW-D1"}, {"DepartmentID", "15"}, {"Name", "DELA CRUZ, JUAN P."}});
        folder.addRow("PASSWORD.tbpasswordmain",
                      {{"EmployeeID", "RW-N1"}, {"DepartmentID", "06"}, {"Name", "NURSE, ANA B."}});
        // The viewer's requests are recorded, not shown.
        modals.on("frmView", [this](QDialog&) {
            shownReports << frmView::state();
            return int(QDialog::Rejected);
        });
    }

    template <typename T> static T* child(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void enter(QLineEdit* box, const QString& text) {
        typeIn(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Typed, and not looked up.
    static void typeIn(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
    }

    QList<frmView::State> shownReports;
};

TEST_F(DrugReportWindowsTest, DrugWindowFindsByCodeOrPickListAndReportsTheDrugFound) {
    frmPostedDrugs w;
    w.show();
    auto* find = child<QLineEdit>(w, "txtFind");
    auto* generate = child<QPushButton>(w, "cmdGenerate");
    auto* onHand = child<QLabel>(w, "lblDrugName_3");
    EXPECT_FALSE(generate->isEnabled());
    EXPECT_EQ(onHand->text(), "0");
    EXPECT_FALSE(child<QCheckBox>(w, "chkQevPhar")->isVisible());
    EXPECT_FALSE(child<QCheckBox>(w, "chkAll")->isVisible());
    const QDate today = platform::clock::today();
    for (auto* picker : {child<QDateEdit>(w, "dpStart"), child<QDateEdit>(w, "dpEnd")}) {
        EXPECT_EQ(picker->date(), today);
        picker->setDate(today.addDays(1));
        EXPECT_EQ(picker->date(), today) << "no future date";
    }

    // A code the drug component does not know: the message, no pick-list.
    messages.expect("Drug code not found!");
    enter(find, "99999");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().last().title, "MESSAGE");
    EXPECT_EQ(messages.shown().last().icon, platform::vbExclamation);
    EXPECT_EQ(modals.shown("PickListDialog"), 0);
    EXPECT_FALSE(generate->isEnabled());

    // A name goes through the pick-list; letters are capitals as typed.
    support::answerPickList(modals, "RW-1");
    enter(find, "rwdr");
    EXPECT_EQ(modals.shown("PickListDialog"), 1);
    EXPECT_EQ(find->text(), "RW-1");
    EXPECT_EQ(child<QLabel>(w, "lblDrugName_0")->text(), "RWDRUG");
    EXPECT_EQ(child<QLabel>(w, "lblDrugName_1")->text(), "10MG TAB");
    EXPECT_EQ(onHand->text(), "42");
    EXPECT_TRUE(generate->isEnabled());
    EXPECT_EQ(w.focusWidget(), generate);
    EXPECT_TRUE(support::cutCaptions(w).isEmpty());
    support::keepPicture(w, "frmPostedDrugs", "reports");

    // A later failed search (pick-list closed, or a code not on file) keeps Generate, which
    // reports the drug shown, and the box shows that drug's code again, never the text refused.
    support::answerPickList(modals, "");
    messages.expect("Drug code not found!").expect("Drug code not found!");
    enter(find, "NOSUCH");
    EXPECT_EQ(find->text(), "RW-1");
    enter(find, "99999");
    EXPECT_EQ(find->text(), "RW-1");
    EXPECT_EQ(child<QLabel>(w, "lblDrugName_0")->text(), "RWDRUG");
    EXPECT_TRUE(generate->isEnabled());
    generate->click();
    child<QCheckBox>(w, "chkLog")->setChecked(true);
    generate->click();
    ASSERT_EQ(shownReports.size(), 2);
    EXPECT_EQ(shownReports[0].WhatReport, 7);
    EXPECT_EQ(shownReports[1].WhatReport, 22);
    const frmView::State& report = shownReports[0];
    EXPECT_EQ(report.DrugCode, "RW-1");
    EXPECT_EQ(report.DrugName, "RWDRUG 10MG TAB (ALPHA SUPPLY)");
    EXPECT_EQ(report.OnHand, "42");
    EXPECT_EQ(report.StartDate, today.toString("MM/dd/yyyy"));
    EXPECT_EQ(report.EndDate, today.toString("MM/dd/yyyy"));
    EXPECT_FALSE(report.Checked);
    EXPECT_TRUE(w.isVisible()) << "the window stays open for another report";

    // A code found at once; a drug without a supplier has no parentheses.
    enter(find, "RW-2");
    generate->click();
    EXPECT_EQ(shownReports.last().DrugName, "RWPLAIN 5MG");
    EXPECT_EQ(modals.shown("PickListDialog"), 2);
    messages.verify();
}

TEST_F(DrugReportWindowsTest, DispenserWindowReportsADayOrARange) {
    frmDispReport w;
    w.show();
    auto* code = child<QLineEdit>(w, "txtIssued");
    auto* name = child<QLabel>(w, "lblIssued");
    auto* endDate = child<QDateEdit>(w, "dpEndDate");
    auto* to = child<QLabel>(w, "lblTo");
    auto* generate = child<QPushButton>(w, "cmdGenerate");
    const QDate today = platform::clock::today();
    EXPECT_TRUE(child<QRadioButton>(w, "optDaily_0")->isChecked());
    EXPECT_FALSE(endDate->isVisible());
    EXPECT_FALSE(to->isVisible());
    child<QDateEdit>(w, "dpReportDate")->setDate(today.addDays(3));
    EXPECT_EQ(child<QDateEdit>(w, "dpReportDate")->date(), today);

    // Found by code: the name, and Daily asks for report 11 of that day.
    enter(code, "RW-D1");
    EXPECT_EQ(name->text(), "DELA CRUZ, JUAN P.");
    EXPECT_EQ(w.focusWidget(), generate);
    generate->click();
    ASSERT_EQ(shownReports.size(), 1);
    EXPECT_EQ(shownReports[0].WhatReport, 11);
    EXPECT_EQ(shownReports[0].DispenserCode, "RW-D1");
    EXPECT_EQ(shownReports[0].ReportDate.date(), today);

    // Not a dispenser (a nurse), pick-list closed: nothing is said, and the box shows the
    // dispenser named again, whose report Generate asks for.
    support::answerPickList(modals, "");
    enter(code, "RW-N1");
    EXPECT_EQ(name->text(), "DELA CRUZ, JUAN P.");
    EXPECT_EQ(code->text(), "RW-D1");
    EXPECT_TRUE(messages.shown().isEmpty());

    // Through the pick-list: a leading blank in both, a trimmed code in the report; Range asks
    // for report 20 over "MM/dd/yyyy" dates.
    support::answerPickList(modals, "RW-D1");
    enter(code, "JUAN");
    EXPECT_EQ(code->text(), " RW-D1");
    EXPECT_EQ(name->text(), " DELA CRUZ, JUAN P.");
    child<QRadioButton>(w, "optDaily_1")->click();
    EXPECT_TRUE(endDate->isVisible());
    EXPECT_TRUE(to->isVisible());
    child<QDateEdit>(w, "dpReportDate")->setDate(QDate(2026, 3, 2));
    EXPECT_TRUE(support::cutCaptions(w).isEmpty());
    support::keepPicture(w, "frmDispReport", "reports");
    generate->click();
    ASSERT_EQ(shownReports.size(), 2);
    EXPECT_EQ(shownReports[1].WhatReport, 20);
    EXPECT_EQ(shownReports[1].DispenserCode, "RW-D1");
    EXPECT_EQ(shownReports[1].StartDate, "03/02/2026");
    EXPECT_EQ(shownReports[1].EndDate, today.toString("MM/dd/yyyy"));
    child<QRadioButton>(w, "optDaily_0")->click();
    EXPECT_FALSE(endDate->isVisible());
    EXPECT_FALSE(to->isVisible());

    // The search button follows the box.
    code->clear();
    EXPECT_FALSE(child<QToolButton>(w, "cmdSearch")->isEnabled());
}

// Generate reports what the box shows: a code typed and not looked up is looked up first, as Enter
// would, and the report is of the drug or dispenser found, under the name the window then shows;
// one not found gives no report, and the box shows the one named again.
TEST_F(DrugReportWindowsTest, GenerateLooksTheTypedCodeUpFirst) {
    folder.addRow("PASSWORD.tbpasswordmain",
                  {{"EmployeeID", "RW-D2"}, {"DepartmentID", "15"}, {"Name", "SANTOS, JOSE R."}});
    frmDispReport dispensers;
    dispensers.show();
    auto* code = child<QLineEdit>(dispensers, "txtIssued");
    auto* name = child<QLabel>(dispensers, "lblIssued");
    enter(code, "RW-D1");
    typeIn(code, "RW-D2");
    child<QPushButton>(dispensers, "cmdGenerate")->click();
    ASSERT_EQ(shownReports.size(), 1);
    EXPECT_EQ(shownReports[0].DispenserCode, "RW-D2");
    EXPECT_EQ(name->text(), "SANTOS, JOSE R.");

    support::answerPickList(modals, "");
    typeIn(code, "RW-N1");
    child<QPushButton>(dispensers, "cmdGenerate")->click();
    EXPECT_EQ(modals.shown("PickListDialog"), 1);
    EXPECT_EQ(shownReports.size(), 1);
    EXPECT_EQ(code->text(), "RW-D2");
    dispensers.close();

    frmPostedDrugs drugs;
    drugs.show();
    auto* find = child<QLineEdit>(drugs, "txtFind");
    enter(find, "RW-1");
    typeIn(find, "RW-2");
    child<QPushButton>(drugs, "cmdGenerate")->click();
    ASSERT_EQ(shownReports.size(), 2);
    EXPECT_EQ(shownReports[1].DrugCode, "RW-2");
    EXPECT_EQ(shownReports[1].DrugName, "RWPLAIN 5MG");
    EXPECT_EQ(child<QLabel>(drugs, "lblDrugName_0")->text(), "RWPLAIN");

    messages.expect("Drug code not found!");
    typeIn(find, "99999");
    child<QPushButton>(drugs, "cmdGenerate")->click();
    messages.verify();
    EXPECT_EQ(shownReports.size(), 2);
    EXPECT_EQ(find->text(), "RW-2");
}

} // namespace
