// The printed list of posted medicines (in-patient and out-patient) and the drug profile on a
// small hospital: the lines of their own patient by kind, the totals the list window passes and
// their net.

#include "core/Door.h"
#include "core/mdlMain.h"
#include "platform/db/Recordset.h"
#include "platform/report/Export.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportViewer.h"
#include "posted/frmListPosted.h"
#include "reports/frmView.h"
#include "support/ExportReaders.h"
#include "support/Figures.h"
#include "support/Pesos.h"
#include "support/PharmacyTest.h"
#include "support/Screenshot.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QPushButton>
#include <QRegularExpression>
#include <memory>

namespace {

using namespace platform::report;

class PostedReportsTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn({.hospitalName = "ST. CAMILLUS MEDICAL CENTER",
                         .hospitalAddress = "Rizal Street, Dagupan City"});
        if (HasFatalFailure())
            return;
        folder.addItem({.id = "770001", .name = "AMLODIPINE", .desc = "5MG TAB", .priceIn = 10});
        folder.addItem({.id = "770002", .name = "GAUZE", .priceIn = 5});
        folder.addAdmission({.id = "2599401", .last = "SANTOS", .first = "ANA", .sex = "F"});
        folder.addAdmission({.id = "2599402", .last = "REYES", .first = "JOSE", .sex = "M"});
        line("2599401", "770001", "2026-03-10 08:00:00", "CS100", 10, 100, {}, {}, "T3X");
        line("2599401", "770002", "2026-03-10 09:00:00", "CS101", 10, 50);
        line("2599401", "770002", "2026-03-11 09:00:00", "CS101", -3, 30, 2, "CM7");
        line("2599401", "770002", "2026-03-11 10:00:00", "CS101", 4, 20, 3, "AS9");
        line("2599402", "770001", "2026-03-10 08:00:00", "CS200", 99, 990);
    }

    void line(const QString& id, const QString& item, const QString& when, const QString& slip,
              double qty, double amount, QVariant kind = {}, QVariant memo = {},
              QVariant dosage = {}, QVariant discount = {}) {
        folder.addRow("Inventory.tbInvStockCard", {{"IdNum", id},
                                                   {"HospNum", "H" + id},
                                                   {"ItemID", item},
                                                   {"TransDate", when},
                                                   {"RefNum", slip},
                                                   {"Quantity", qty},
                                                   {"Amount", amount},
                                                   {"UserID", "1001"},
                                                   {"DosageID", dosage},
                                                   {"TransactionKind", kind},
                                                   {"CreditMemoNum", memo},
                                                   {"Discount", discount}});
    }

    // What the in-patient list of `admission` hands the viewer for Print List.
    door::ReportInputs listed(const QString& admission) {
        auto passed = std::make_shared<door::ReportInputs>();
        modals.on("frmView", [passed](QDialog&) {
            *passed = frmView::state();
            return int(QDialog::Rejected);
        });
        const int before = modals.shown("frmView");
        frmListPosted::state().IDNum = admission;
        frmListPosted list;
        list.show();
        list.findChild<QPushButton*>("cdmPrintPosted")->click();
        EXPECT_EQ(modals.shown("frmView"), before + 1);
        return *passed;
    }

    // The texts of the laid-out report and the value of each named item.
    struct Printed {
        QStringList texts;
        QMap<QString, QVariant> named;
        int detailRows = 0;
    };
    Printed print(qint16 code, const door::ReportInputs& in, const QString& pdf) {
        static_cast<door::ReportInputs&>(frmView::state()) = in;
        frmView::state().WhatReport = code;
        frmView w;
        w.show();
        Printed p;
        if (!w.hasReport()) {
            ADD_FAILURE() << "report " << code << " not loaded";
            return p;
        }
        const PageModel& model = w.viewer()->report();
        QSet<int> rows;
        for (const Page& page : model.pages)
            for (const PageItem& item : page.items) {
                if (!item.text.isEmpty())
                    p.texts << item.text;
                if (!item.name.isEmpty())
                    p.named[item.name] = item.value;
                if (item.section == SectionKind::Detail)
                    rows.insert(item.row);
            }
        p.detailRows = int(rows.size());
        const QString looking = support::lookingFolder("posted");
        if (!looking.isEmpty())
            writePdf(model, looking + "/" + pdf);
        return p;
    }

    // The named figures of a laid-out report, each the amount given.
    static void expectFigures(const Printed& printed,
                              const QList<std::pair<const char*, platform::Money>>& figures) {
        for (const auto& [name, value] : figures)
            EXPECT_EQ(support::figures::stored(printed.named.value(name)), value) << name;
    }

    support::TestDataFolder folder;
};

// Report 9 lists the admission's own lines by kind under the totals its list window passes (Print
// List), which are those of the lines: issued 150, returned 30, adjusted 20, no discount, net
// 100. Report 10 has no adjusted total; its net is the posted total less returned and discount.
TEST_F(PostedReportsTest, PostedListsShowTheirPatientsLinesAndTheNet) {
    const Printed inPatient = print(9, listed("2599401"), "PostedByIndividual.pdf");
    EXPECT_EQ(inPatient.detailRows, 4);
    for (const char* text : {"ST. CAMILLUS MEDICAL CENTER", "SANTOS, ANA", "ISSUED", "RETURNED",
                             "ADJUSTED", "CM7", "AS9", "AMLODIPINE 5MG TAB", "Total Adjusted:"})
        EXPECT_TRUE(inPatient.texts.contains(text)) << text;
    EXPECT_FALSE(inPatient.texts.contains("CS200"));
    const QList<std::pair<const char*, double>> totals = {{"TotalPosted", 150},
                                                          {"TotalReturned", 30},
                                                          {"TotalAdjusted", 20},
                                                          {"TotalDiscount", 0},
                                                          {"Net", 100}};
    for (const auto& [name, value] : totals)
        EXPECT_DOUBLE_EQ(inPatient.named.value(name).toDouble(), value) << name;

    door::ReportInputs in;
    in.AdmNum = "2599401";
    in.TotalPosted = 130_php; // the out-patient window passes the posted total less the adjustments
    in.TotalReturned = 30_php;
    in.TotalDiscount = 20_php;
    const Printed outPatient = print(10, in, "PostedByIndividualOP.pdf");
    EXPECT_EQ(outPatient.detailRows, 4);
    EXPECT_FALSE(outPatient.texts.contains("Total Adjusted:"));
    EXPECT_DOUBLE_EQ(outPatient.named.value("Net").toDouble(), 80);
}

// The printed list's Excel export: its totals are numbers, as its lines are, thousands included.
TEST_F(PostedReportsTest, ExcelExportWritesTheTotalsAsNumbersAsTheLines) {
    line("2599402", "770002", "2026-03-10 09:00:00", "CS201", 100, 1514.56);
    static_cast<door::ReportInputs&>(frmView::state()) = listed("2599402");
    frmView::state().WhatReport = 9;
    frmView w;
    w.show();
    ASSERT_TRUE(w.hasReport());
    const QString file = scratch.filePath("posted.xls");
    writeXls(w.viewer()->report(), file);
    const support::XlsSheet sheet = support::readXls(file);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();

    const QRegularExpression amount(QStringLiteral("^-?[0-9,]+\\.[0-9]{2}$"));
    int numbers = 0;
    for (const auto& row : sheet.rows)
        for (const support::XlsCell& cell : row) {
            EXPECT_FALSE(cell.type == 1 && amount.match(cell.value.toString()).hasMatch())
                << "an amount written as text: " << cell.value.toString().toStdString();
            numbers += cell.type == 2 ? 1 : 0;
        }
    const int posted = sheet.rowWith(QStringLiteral("Total Posted:"));
    ASSERT_GE(posted, 0);
    support::XlsCell total;
    for (const support::XlsCell& cell : sheet.rows.at(posted))
        if (cell.type != 0)
            total = cell;
    EXPECT_EQ(total.type, 2);
    EXPECT_DOUBLE_EQ(total.value.toDouble(), 2504.56);
    EXPECT_GE(numbers, 2 + 2 + 5); // the lines, their subtotal and the totals with the net
}

// Lines given the senior discount when posted: the printed list's subtotal, "Total Posted" and
// net are the sum of the lines as charged (70.92), and the list gives no discount on top.
TEST_F(PostedReportsTest, PrintedListAddsUpTheLinesAsShown) {
    folder.addAdmission({.id = "2599403",
                         .last = "CABRERA",
                         .first = "JOMAR",
                         .sex = "M",
                         .senior = true,
                         .admission = {{"PharmaSeniorDiscounted", 1}}});
    line("2599403", "770001", "2026-03-10 08:00:00", "CS300", 1, 26.66, {}, {}, {}, 6.67);
    line("2599403", "770002", "2026-03-10 08:00:00", "CS300", 1, 44.26, {}, {}, {}, 11.07);
    const Printed printed = print(9, listed("2599403"), "PostedByIndividualDiscounted.pdf");
    expectFigures(printed, {{"KindAmount", 70.92_php},
                            {"TotalPosted", 70.92_php},
                            {"TotalDiscount", 0_php},
                            {"Net", 70.92_php}});
    EXPECT_TRUE(printed.texts.contains("70.92"));
    EXPECT_FALSE(printed.texts.contains("70.93"));
}

// Totals of a thousand and more, shown with their thousands commas: Print List hands the viewer
// each whole (a correction of 1,250.25, never 1.00), and the printed list shows them.
TEST_F(PostedReportsTest, PrintListTakesTotalsOfThousandsWhole) {
    folder.addAdmission({.id = "2599404", .last = "LIM", .first = "ROSA", .sex = "F"});
    line("2599404", "770001", "2026-03-10 08:00:00", "CS400", 1500, 15000.5);
    line("2599404", "770001", "2026-03-11 08:00:00", "CS400", -100, 1000, 2, "CM40");
    line("2599404", "770001", "2026-03-11 09:00:00", "CS400", 125, 1250.25, 3, "AS40");
    const door::ReportInputs in = listed("2599404");
    EXPECT_EQ(in.TotalPosted, 15000.50_php);
    EXPECT_EQ(in.TotalReturned, 1000_php);
    EXPECT_EQ(in.TotalAdjusted, 1250.25_php);
    EXPECT_EQ(in.TotalDiscount, 0_php);
    EXPECT_EQ(in.Total, std::optional(12750.25_php));
    const Printed printed = print(9, in, "PostedByIndividualThousands.pdf");
    expectFigures(printed, {{"TotalPosted", 15000.50_php},
                            {"TotalReturned", 1000_php},
                            {"TotalAdjusted", 1250.25_php},
                            {"Net", 12750.25_php}});
}

// The drug profile: the patient's particulars and categories, the issued lines with their dosage,
// no returned or adjusted line.
TEST_F(PostedReportsTest, DrugProfileListsTheIssuedMedicines) {
    folder.addRow("Build_File.tbcodosage", {{"DosageID", "T3X"}, {"Dosage", "3 TIMES A DAY"}});
    door::ReportInputs in;
    in.AdmNum = "2599401";
    in.PatientName = "SANTOS, ANA";
    in.Doctor = "DR. CRUZ";
    in.HospNum = "H2599401";
    const Printed profile = print(16, in, "DrugProfile.pdf");
    EXPECT_EQ(profile.detailRows, 2);
    for (const char* text : {"SANTOS, ANA", "DR. CRUZ", "3 TIMES A DAY", "CS100", "CS101"})
        EXPECT_TRUE(profile.texts.contains(text)) << text;
    EXPECT_FALSE(profile.texts.contains("CM7"));
    EXPECT_EQ(profile.named.value("ItemCount").toInt(), 2);
}

} // namespace

namespace {

// The demo hospital has an admission and an out-patient visit with every kind of line, and
// corrections with adjustment-slip numbers of their own.
TEST_F(PostedReportsTest, DemoPatientsCarryEveryKindOfLine) {
    for (const char* kind : {"PatientType IS NULL", "PatientType = 'O'"}) {
        SCOPED_TRACE(kind);
        const db::Recordset patient = folder.query(
            QStringLiteral("SELECT min(IdNum) FROM Inventory.tbInvStockCard WHERE %1 AND IdNum IN "
                           "(SELECT IdNum FROM Inventory.tbInvStockCard WHERE TransactionKind = 3 "
                           "AND CreditMemoNum LIKE 'AS%') AND IdNum IN (SELECT IdNum FROM "
                           "Inventory.tbInvStockCard WHERE TransactionKind = 2)")
                .arg(kind));
        ASSERT_FALSE(patient.field(0).isNull());
        QSet<QString> kinds;
        const db::Recordset lines =
            mdlMain::DrugComponent->Drug.ListPostedDrugs(patient.field(0).toString(), 2);
        for (const auto& row : lines.rows())
            kinds.insert(row.at(5).toString());
        EXPECT_EQ(kinds, QSet<QString>({"Issued", "Returned", "Adjusted"}));
    }
}

} // namespace
