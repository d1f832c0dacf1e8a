// The in-patient list of posted medicines: the lines and their totals, the senior-citizen
// discount and the flags it stores, a patient not found and a cancelled pick.

#include "core/SlipPrinting.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/widgets/ModelGrid.h"
#include "posted/frmListPosted.h"
#include "reports/frmView.h"
#include "support/CutText.h"
#include "support/Figures.h"
#include "support/Pesos.h"
#include "support/PharmacyTest.h"
#include "support/PickList.h"
#include "support/Screenshot.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Col = frmListPosted::Column;

const QString kSenior = QStringLiteral("2599301");
const QString kPlain = QStringLiteral("2599302");
const QString kEmpty = QStringLiteral("2599303");

class ListPostedTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn();
        if (HasFatalFailure())
            return;
        mdlMain::gintSeniorDiscount = 20;
        folder.addItem({.id = "770001", .name = "AMLODIPINE", .desc = "5MG TAB", .priceIn = 10});
        folder.addItem(
            {.id = "770002", .name = "GAUZE", .priceIn = 5, .master = {{"IsSeniorDiscounted", 0}}});
        folder.addAdmission({.id = kSenior,
                             .last = "SANTOS",
                             .first = "ANA",
                             .sex = "FEMALE",
                             .age = "71",
                             .senior = true,
                             .admission = {{"PharmaSeniorDiscounted", 1}}});
        folder.addAdmission(
            {.id = kPlain, .last = "REYES", .first = "JOSE", .sex = "MALE", .age = "40"});
        folder.addAdmission({.id = kEmpty, .last = "CRUZ", .first = "LINA", .sex = "FEMALE"});
        // Issued 100 (discountable) and 50, returned 30 and adjusted 20 (not discountable).
        addLine(kSenior, "770001", "2026-03-10 08:00:00", "CS100", 10, 100);
        addLine(kSenior, "770002", "2026-03-10 09:00:00", "CS101", 10, 50);
        addLine(kSenior, "770002", "2026-03-11 09:00:00", "CS101", -3, 30, 2, "CM7");
        addLine(kSenior, "770002", "2026-03-11 10:00:00", "CS101", 4, 20, 3, "AS9");
        addLine(kPlain, "770001", "2026-03-10 08:00:00", "CS200", 10, 100);
        addLine(kPlain, "770001", "2026-03-11 08:00:00", "CS200", 1, 10, 2, "CM8");
    }
    void TearDown() override {
        window.reset();
        PharmacyTest::TearDown();
    }

    void addLine(const QString& id, const QString& item, const QString& when, const QString& slip,
                 double qty, double amount, QVariant kind = {}, QVariant memo = {},
                 QVariant discount = {}) {
        folder.addRow("Inventory.tbInvStockCard", {{"IdNum", id},
                                                   {"ItemID", item},
                                                   {"TransDate", when},
                                                   {"RefNum", slip},
                                                   {"Quantity", qty},
                                                   {"Amount", amount},
                                                   {"UserID", "1001"},
                                                   {"SummaryCode", kind.isNull() ? "PH" : "PC"},
                                                   {"TransactionKind", kind},
                                                   {"CreditMemoNum", memo},
                                                   {"Discount", discount}});
    }

    // Print List and the drug profile open empty reports, whose inputs the viewer keeps.
    void emptyListReports() {
        const QString dir = scratch.filePath("reports");
        QDir().mkpath(dir);
        for (const char* name : {"PostedByIndividual.rpt", "DrugProfile.rpt"}) {
            QFile f(QDir(dir).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(R"({"parameters": [], "tables": [], "sections": {}})");
        }
        SlipPrinting::setReportsFolder(dir);
        modals.on("frmView", [](QDialog&) { return int(QDialog::Rejected); });
    }

    frmListPosted& open(const QString& id) {
        frmListPosted::state().IDNum = id;
        window = std::make_unique<frmListPosted>();
        window->show();
        return *window;
    }
    QString total(const char* label) const { return window->totalText(label).trimmed(); }
    // Posted less returned, adjusted and discount is "Total:".
    void expectPanelAddsUp() const {
        const auto figure = [this](const char* label) {
            const QString shown = window->totalText(label);
            const std::optional<platform::Money> read = support::figures::shown(shown);
            EXPECT_TRUE(read.has_value()) << label << " shows \"" << shown.toStdString() << "\"";
            return read.value_or(platform::Money());
        };
        EXPECT_EQ(figure("lblTotalPosted") - figure("lblTotalReturn") - figure("lblAdjusted") -
                      figure("lblDiscount"),
                  figure("lblTotal"));
    }
    QString cell(int row, int col) const { return window->flexMSHList().TextMatrix(row, col); }
    int flag(const QString& sql, const QString& id) {
        return folder.query(sql, {id}).field(0).toInt();
    }
    int seniorFlag(const QString& id) {
        return flag("SELECT PharmaSeniorDiscounted FROM Patient_Data.tbPatient WHERE IdNum = ?",
                    id);
    }

    support::TestDataFolder folder;
    std::unique_ptr<frmListPosted> window;
};

// A stored senior flag ticks the box at the find: the discount applies to the discountable
// issued line only, the posted total keeps the undiscounted figure. Clearing the box restores
// the amounts and stores 0.
TEST_F(ListPostedTest, TotalsAndTheSeniorDiscount) {
    frmListPosted& w = open(" " + kSenior + " ");
    EXPECT_EQ(w.windowTitle(), "List of Posted Medicines ( IN-PATIENT )");
    auto* box = w.findChild<QLineEdit*>("txtFind");
    EXPECT_EQ(box->text(), " " + kSenior);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(w.findChild<QPushButton*>("cmdFind")->isEnabled());
    EXPECT_EQ(w.chkSenior().text(), "&Senior Citizen ( 20 %)");
    EXPECT_EQ(w.lblPatInfo(6)->text(), " F");

    ASSERT_EQ(w.flexMSHList().Rows(), 5);
    EXPECT_EQ(cell(1, Col::colRefNum), "CS100");
    EXPECT_EQ(cell(3, Col::colRefNum), "CM7");
    EXPECT_EQ(cell(3, Col::colKind), "Returned");
    EXPECT_EQ(cell(3, 6), "-3");
    EXPECT_EQ(cell(4, Col::colRefNum), "AS9");
    EXPECT_EQ(cell(4, Col::colKind), "Adjusted");

    EXPECT_TRUE(w.chkSenior().isChecked());
    EXPECT_TRUE(w.findChild<QFrame*>("fraSC")->isVisible());
    EXPECT_TRUE(w.findChild<QPushButton*>("cmdPrintSeniorList")->isVisible());
    EXPECT_EQ(cell(1, Col::colAmount), "80.00");
    EXPECT_EQ(cell(2, Col::colAmount), "50.00");
    EXPECT_EQ(total("lblTotalPosted"), "150.00");
    EXPECT_EQ(total("lblTotalReturn"), "30.00");
    EXPECT_EQ(total("lblAdjusted"), "20.00");
    EXPECT_EQ(total("lblDiscount"), "20.00");
    EXPECT_EQ(total("lblTotal"), "80.00");
    EXPECT_EQ(seniorFlag(kSenior), 1);
    EXPECT_TRUE(support::keepPicture(w, "frmListPosted", "posted"));
    EXPECT_EQ(support::cutCaptions(w).join("; ").toStdString(), "");

    w.chkSenior().click();
    EXPECT_EQ(cell(1, Col::colAmount), "100.00");
    EXPECT_EQ(total("lblDiscount"), "0.00");
    EXPECT_EQ(total("lblTotal"), "100.00");
    EXPECT_EQ(total("lblTotalPosted"), "150.00");
    EXPECT_FALSE(w.findChild<QFrame*>("fraSC")->isVisible());
    EXPECT_EQ(seniorFlag(kSenior), 0);
}

// A returned line on a discountable item lowers the discount; the flags are written for the
// loaded admission, never for text typed over the box, which is looked up in place of the click
// (the click undone); the Patients Med box stores its state.
TEST_F(ListPostedTest, FlagsAreStoredForTheLoadedAdmission) {
    frmListPosted& w = open("");
    auto* box = w.findChild<QLineEdit*>("txtFind");
    box->setText(kPlain);
    w.cmdFind_Click();
    EXPECT_FALSE(w.chkSenior().isChecked());
    EXPECT_EQ(total("lblTotal"), "90.00");

    support::answerPickList(modals, "");
    box->setText("2599399' OR '1'='1");
    w.chkSenior().click();
    EXPECT_EQ(modals.shown("PickListDialog"), 1);
    EXPECT_EQ(box->text(), " " + kPlain);
    EXPECT_FALSE(w.chkSenior().isChecked());
    EXPECT_EQ(total("lblTotal"), "90.00");
    EXPECT_EQ(seniorFlag(kPlain), 0);

    w.chkSenior().click();
    EXPECT_EQ(cell(2, Col::colAmount), "8.00");
    EXPECT_EQ(total("lblDiscount"), "18.00");
    EXPECT_EQ(total("lblTotal"), "72.00");
    EXPECT_EQ(seniorFlag(kPlain), 1);
    EXPECT_EQ(seniorFlag(kSenior), 1);
    EXPECT_EQ(seniorFlag(kEmpty), 0);

    folder.addRow("Patient_Data.tbPatient2", {{"IdNum", kPlain}, {"PatientsMed", 0}});
    w.chkPatientsMed().click();
    EXPECT_EQ(flag("SELECT PatientsMed FROM Patient_Data.tbPatient2 WHERE IdNum = ?", kPlain), 1);

    // An apostrophe in the senior-citizen ID is stored as typed.
    w.findChild<QLineEdit*>("txtSCID")->setText("SC-0'12");
    messages.expect("SC Updated. Click ok to continue.");
    w.cmdUpdateSC_Click();
    EXPECT_EQ(folder
                  .query("SELECT SeniorCitizenID FROM Patient_Data.tbMaster WHERE HospNum = ?",
                         {"H" + kPlain})
                  .field(0)
                  .toString(),
              "SC-0'12");
}

// A flag no row takes is told and its box goes back: the Patients Med tag of an admission
// without a second patient row, the SC numbers of a hospital number gone from the master file.
// A failing write is shown and leaves the box and the amounts as stored; a find failing part-way
// leaves the list drawn.
TEST_F(ListPostedTest, FlagsNotStoredAreToldAndTheBoxGoesBack) {
    frmListPosted& w = open(kPlain);
    messages.expect("The Patients Med tag was not saved: " + kPlain + " was not found.");
    w.chkPatientsMed().click();
    messages.verify();
    EXPECT_FALSE(w.chkPatientsMed().isChecked());

    folder.exec("UPDATE Patient_Data.tbMaster SET HospNum = 'H0' WHERE HospNum = ?",
                {"H" + kPlain});
    messages.expect("SC not updated: hospital number H" + kPlain + " was not found.");
    w.cmdUpdateSC_Click();
    messages.verify();

    folder.refuse("trgSenior", "Patient_Data.tbPatient", "UPDATE", "disk I/O error");
    messages.expect("disk I/O error");
    w.chkSenior().click();
    messages.verify();
    EXPECT_FALSE(w.chkSenior().isChecked());
    EXPECT_EQ(cell(2, Col::colAmount), "10.00");
    EXPECT_EQ(total("lblTotal"), "90.00");
    EXPECT_EQ(seniorFlag(kPlain), 0);

    folder.allow("trgSenior", "Patient_Data.tbPatient");
    folder.exec("DROP TABLE Patient_Data.tbPatient2");
    auto* box = w.findChild<QLineEdit*>("txtFind");
    box->setEnabled(true);
    box->setText(kSenior);
    messages.expect(""); // the engine's own words
    w.cmdFind_Click();
    messages.verify();
    EXPECT_TRUE(w.flexMSHList().updatesEnabled());
}

// The lines show under the statement's headings with the line's ID and gross hidden, each amount
// to the cent; the totals add the amounts as the lines show them.
TEST_F(ListPostedTest, HeadingsColumnsAndCents) {
    const QString cents = QStringLiteral("2599304");
    folder.addAdmission({.id = cents, .last = "LIM", .first = "ROSA", .sex = "FEMALE"});
    for (const char* when : {"2026-03-10 08:00:00", "2026-03-10 09:00:00", "2026-03-10 10:00:00"})
        addLine(cents, "770002", when, "CS300", 1, 10.005);
    frmListPosted& w = open(cents);
    const platform::ModelGrid& grid = w.flexMSHList();
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(cell(0, 2), "Drug Name");
    EXPECT_EQ(cell(0, Col::colGross), "Gross");
    EXPECT_EQ(cell(3, Col::colAmount), "10.01");
    EXPECT_EQ(total("lblTotalPosted"), "30.03");
    EXPECT_EQ(total("lblTotal"), "30.03");
    EXPECT_GT(grid.ColWidth(2), 0);
    EXPECT_EQ(grid.ColWidth(12), 0);
    EXPECT_EQ(grid.ColWidth(Col::colGross), 0);
    EXPECT_EQ(grid.Row(), 1);
}

// The list stays where it is at every find: only a window widened for the lines moves, left by
// half of what it gained (a window manager's frame once put it a title bar lower at each find).
TEST_F(ListPostedTest, StaysWhereItIsAtEveryFind) {
    frmListPosted& w = open("");
    auto* box = w.findChild<QLineEdit*>("txtFind");
    auto* find = w.findChild<QPushButton*>("cmdFind");
    const QPoint opened = w.pos();
    const int centre = opened.x() + w.width() / 2;
    for (const QString& id : {kSenior, kPlain, kSenior, kPlain}) {
        SCOPED_TRACE(id.toStdString());
        box->setText(id);
        find->click();
        ASSERT_FALSE(w.lblPatInfo(1)->text().trimmed().isEmpty());
        EXPECT_EQ(w.pos().y(), opened.y());
        EXPECT_NEAR(w.pos().x() + w.width() / 2, centre, 1);
    }
}

// A patient not found says so and keeps what was shown, the box showing that patient again (the
// reprints and prints take their patient from it); a patient without lines shows the empty layout
// and zero totals, not the figures of the patient before; a cancelled pick leaves the patient
// listed.
TEST_F(ListPostedTest, NotFoundEmptyAndCancelledPick) {
    frmListPosted& w = open("");
    auto* box = w.findChild<QLineEdit*>("txtFind");
    box->setText(kSenior);
    w.cmdFind_Click();
    ASSERT_EQ(total("lblTotalPosted"), "150.00");

    box->setText("2599999");
    messages.expect("Patient number not found!");
    w.cmdFind_Click();
    EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
    EXPECT_EQ(w.lblPatInfo(0)->text(), " H" + kSenior);
    EXPECT_EQ(box->text(), " " + kSenior);

    box->setText(kEmpty);
    w.cmdFind_Click();
    EXPECT_EQ(w.flexMSHList().Rows(), 2);
    EXPECT_EQ(cell(0, 0).trimmed(), "Trans. Date");
    EXPECT_EQ(total("lblTotalPosted"), "0.00");
    EXPECT_EQ(total("lblTotal"), "0.00");

    support::answerPickList(modals, "");
    box->setText("SANTOS");
    w.cmdFind_Click();
    EXPECT_EQ(box->text(), " " + kEmpty);
    EXPECT_EQ(w.lblPatInfo(0)->text(), " H" + kEmpty);
}

// Print List passes the totals as the labels show them, the discount included, and the
// admission; the drug profile the patient's labels.
TEST_F(ListPostedTest, PrintListAndDrugProfilePassTheirInputs) {
    ASSERT_NO_FATAL_FAILURE(emptyListReports());
    frmListPosted& w = open(kSenior);
    w.cdmPrintPosted_Click();
    const frmView::State& v = frmView::state();
    EXPECT_EQ(v.WhatReport, 9);
    EXPECT_EQ(v.TotalPosted, 150_php);
    EXPECT_EQ(v.TotalReturned, 30_php);
    EXPECT_EQ(v.TotalAdjusted, 20_php);
    EXPECT_EQ(v.TotalDiscount, 20_php);
    EXPECT_EQ(v.AdmNum, kSenior);

    w.cmdDrugProfile_Click();
    EXPECT_EQ(v.WhatReport, 16);
    EXPECT_EQ(v.PatientName, "SANTOS, ANA");
    EXPECT_EQ(v.HospNum, "H" + kSenior);
    EXPECT_EQ(modals.shown("frmView"), 2);
}

// The prints and the reprint are of the patient the find box shows. A number typed and not looked
// up is looked up first: Print List and the drug profile then print that patient's list and
// labels; the reprint of a line picked in the list before gives way to the patient's list, from
// which a line is picked again.
TEST_F(ListPostedTest, PrintsAndReprintsAreOfThePatientTheBoxShows) {
    ASSERT_NO_FATAL_FAILURE(emptyListReports());
    frmListPosted& w = open("");
    auto* box = w.findChild<QLineEdit*>("txtFind");
    box->setText(kSenior);
    w.cmdFind_Click();
    ASSERT_EQ(total("lblTotalPosted"), "150.00");

    box->setText(kPlain);
    w.cdmPrintPosted_Click();
    const frmView::State& v = frmView::state();
    EXPECT_EQ(v.WhatReport, 9);
    EXPECT_EQ(v.AdmNum, kPlain);
    EXPECT_EQ(v.TotalPosted, 100_php);
    EXPECT_EQ(v.TotalReturned, 10_php);
    EXPECT_EQ(box->text(), " " + kPlain);

    box->setText(kSenior);
    w.cmdDrugProfile_Click();
    EXPECT_EQ(v.WhatReport, 16);
    EXPECT_EQ(v.AdmNum, kSenior);
    EXPECT_EQ(v.PatientName, "SANTOS, ANA");
    EXPECT_EQ(modals.shown("frmView"), 2);

    // CS100 picked, then another admission typed: the reprint looks it up and prints nothing.
    w.flexMSHList().setCurrentCell(1, 0);
    ASSERT_EQ(cell(1, Col::colRefNum), "CS100");
    box->setText(kPlain);
    w.findChild<QPushButton*>("cmdPrint")->click();
    EXPECT_EQ(box->text(), " " + kPlain);
    EXPECT_EQ(cell(1, Col::colRefNum), "CS200");
    EXPECT_TRUE(messages.shown().isEmpty());

    // A number nobody has: nothing is printed, and the box shows the patient listed again.
    box->setText("2599999");
    messages.expect("Patient number not found!");
    w.cdmPrintPosted_Click();
    messages.verify();
    EXPECT_EQ(modals.shown("frmView"), 2);
    EXPECT_EQ(box->text(), " " + kPlain);
}

// Lines given the senior discount when posted (26.66 less 6.67 on a discountable item, 44.26 less
// 11.07 on a supply that is not) were charged without it and keep their amounts whether the box is
// ticked or not: none is discounted twice. "Total Posted:" is what was charged, "Total Discount:"
// the discount the list gives on top (20 % of the 10.00 line given none), and the figures of the
// panel add up: posted less returned, adjusted and discount is "Total:". A full return credits
// the line as it was charged.
TEST_F(ListPostedTest, DiscountsGivenWhenPostedAreNeverGivenAgain) {
    const QString given = QStringLiteral("2599305");
    folder.addAdmission({.id = given,
                         .last = "CABRERA",
                         .first = "JOMAR",
                         .sex = "MALE",
                         .senior = true,
                         .admission = {{"PharmaSeniorDiscounted", 1}}});
    addLine(given, "770001", "2026-03-10 08:00:00", "CS400", 1, 26.66, {}, {}, 6.67);
    addLine(given, "770002", "2026-03-10 08:00:00", "CS400", 1, 44.26, {}, {}, 11.07);
    addLine(given, "770001", "2026-03-10 09:00:00", "CS401", 1, 10);
    frmListPosted& w = open(given);
    ASSERT_TRUE(w.chkSenior().isChecked());
    EXPECT_EQ(cell(1, Col::colAmount), "26.66");
    EXPECT_EQ(cell(1, Col::colGross), "33.33");
    EXPECT_EQ(cell(2, Col::colAmount), "44.26");
    EXPECT_EQ(cell(3, Col::colAmount), "8.00");
    EXPECT_EQ(total("lblTotalPosted"), "80.92");
    EXPECT_EQ(total("lblDiscount"), "2.00");
    EXPECT_EQ(total("lblTotal"), "78.92");
    expectPanelAddsUp();
    EXPECT_EQ(w.flexMSHList().ColWidth(Col::colDiscount), 0);

    w.chkSenior().click();
    EXPECT_EQ(cell(1, Col::colAmount), "26.66");
    EXPECT_EQ(cell(3, Col::colAmount), "10.00");
    EXPECT_EQ(total("lblDiscount"), "0.00");
    EXPECT_EQ(total("lblTotal"), "80.92");
    expectPanelAddsUp();

    addLine(given, "770001", "2026-03-11 08:00:00", "CS400", -1, 26.66, 2, "CM9", 6.67);
    w.chkSenior().click();
    window.reset();
    frmListPosted& again = open(given);
    EXPECT_EQ(cell(4, Col::colAmount), "26.66");
    EXPECT_EQ(total("lblTotalReturn"), "26.66");
    EXPECT_EQ(total("lblDiscount"), "2.00");
    EXPECT_EQ(total("lblTotal"), "52.26");
    expectPanelAddsUp();
    EXPECT_TRUE(again.chkSenior().isChecked());
}

// A charge of 220.00 discounted 20.00 at dispensing, a return of 22.00 and a correction of 3.75,
// beside a line of 173.50 given none: the panel holds the money as charged and adds up, and Print
// List hands the viewer the figures as the labels show them, past a thousand too.
TEST_F(ListPostedTest, PanelAddsUpWithADiscountGivenAtDispensing) {
    const QString id = QStringLiteral("2599306");
    folder.addAdmission({.id = id, .last = "DIAZ", .first = "ROSA", .sex = "FEMALE"});
    addLine(id, "770002", "2026-03-10 08:00:00", "CS500", 2, 200, {}, {}, 20);
    addLine(id, "770002", "2026-03-10 08:30:00", "CS500", 1, 173.5);
    addLine(id, "770002", "2026-03-11 08:00:00", "CS500", -1, 22, 2, "CM10");
    addLine(id, "770002", "2026-03-11 09:00:00", "CS500", 1, 3.75, 3, "AS11");
    addLine(id, "770002", "2026-03-12 08:00:00", "CS501", 1, 1100.98);
    const QString dir = scratch.filePath("reports");
    QDir().mkpath(dir);
    QFile f(QDir(dir).filePath("PostedByIndividual.rpt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"parameters": [], "tables": [], "sections": {}})");
    f.close();
    SlipPrinting::setReportsFolder(dir);
    modals.on("frmView", [](QDialog&) { return int(QDialog::Rejected); });

    frmListPosted& w = open(id);
    EXPECT_EQ(total("lblTotalPosted"), "1,474.48");
    EXPECT_EQ(total("lblTotalReturn"), "22.00");
    EXPECT_EQ(total("lblAdjusted"), "3.75");
    EXPECT_EQ(total("lblDiscount"), "0.00");
    EXPECT_EQ(total("lblTotal"), "1,448.73");
    expectPanelAddsUp();

    w.cdmPrintPosted_Click();
    const frmView::State& v = frmView::state();
    EXPECT_EQ(v.TotalPosted, 1474.48_php);
    EXPECT_EQ(v.TotalReturned, 22_php);
    EXPECT_EQ(v.TotalAdjusted, 3.75_php);
    EXPECT_EQ(v.TotalDiscount, 0_php);
    EXPECT_EQ(v.Total, 1448.73_php);
}

// The SC boxes show the patient's stored ID and booklet number; Update writes what they show,
// and an emptied box erases a stored number only when the user says so.
TEST_F(ListPostedTest, StoredSeniorIdIsShownAndKept) {
    folder.exec("UPDATE Patient_Data.tbMaster SET SeniorCitizenID = 'SC-52439', "
                "SCBookletNumber = 'B-77' WHERE HospNum = ?",
                {"H" + kSenior});
    const auto stored = [this] {
        const db::Recordset r = folder.query("SELECT SeniorCitizenID, SCBookletNumber FROM "
                                             "Patient_Data.tbMaster WHERE HospNum = ?",
                                             {"H" + kSenior});
        return r.field(0).toString() + "/" + r.field(1).toString();
    };
    frmListPosted& w = open(kSenior);
    auto* id = w.findChild<QLineEdit*>("txtSCID");
    auto* booklet = w.findChild<QLineEdit*>("txtBookletNumber");
    EXPECT_EQ(id->text(), "SC-52439");
    EXPECT_EQ(booklet->text(), "B-77");

    messages.expect("SC Updated. Click ok to continue.");
    w.cmdUpdateSC_Click();
    messages.verify();
    EXPECT_EQ(stored(), "SC-52439/B-77");

    id->clear();
    messages.expect("Erase the stored S.C. ID# SC-52439?", platform::vbNo);
    w.cmdUpdateSC_Click();
    messages.verify();
    EXPECT_EQ(stored(), "SC-52439/B-77");

    booklet->setText("B-78");
    messages.expect("Erase the stored S.C. ID# SC-52439?", platform::vbYes)
        .expect("SC Updated. Click ok to continue.");
    w.cmdUpdateSC_Click();
    messages.verify();
    EXPECT_EQ(stored(), "/B-78");
}

} // namespace
