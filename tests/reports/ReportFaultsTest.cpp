// The reports' figures on small fixtures that show what a pharmacist found wrong: lines sorted by
// what they are (not by their summary code), the dispenser's corrections, the logbook's doctors,
// the regulated-drug report's balances and S2 numbers, and the seniors' discount.

#include "EveryKindOfLine.h"

#include "platform/report/Export.h"
#include "posted/frmListPosted.h"
#include "support/ExportReaders.h"

#include <QLabel>

namespace {

using namespace reportstest;
using platform::report::PageModel;

class ReportFaults : public Postings {
protected:
    void SetUp() override {
        Postings::SetUp();
        folder.addAdmission({.id = "RX-A",
                             .last = "SALVADOR",
                             .first = "NORA",
                             .admitted = "2001-03-01 08:00:00",
                             .room = "MW-201",
                             .station = "MW",
                             .doctor = "107"});
    }
    // The fixtures' days lie long before the demo hospital's own history, which runs back a year
    // or more from today: no demo line falls into a report's day or range whatever the day.
    static QDateTime at(int day, int hour) {
        return QDateTime(QDate(2001, 3, day), QTime(hour, 0));
    }
    static door::ReportInputs march(int first, int last) {
        door::ReportInputs in;
        in.StartDate = mdy(QDate(2001, 3, first));
        in.EndDate = mdy(QDate(2001, 3, last));
        return in;
    }
    PrintedFigures show(int code, const door::ReportInputs& inputs) {
        auto w = open(qint16(code), inputs);
        EXPECT_TRUE(w->hasReport());
        return w->hasReport() ? readBack(w->viewer()->report()) : PrintedFigures();
    }
    static QString total(const PrintedFigures& p, const QString& name) {
        return figure(p.named.value(name));
    }
};

// The drug distribution report puts each line in the column of what it is: a correction is
// neither an issue nor a return, however its summary code reads; the other location's lines and
// the lines before the range stay out.
TEST_F(ReportFaults, DistributionReportSortsLinesByWhatTheyAre) {
    for (const QString& stored : {QStringLiteral("PC"), QString()}) {
        const QString item = "DD-" + (stored.isEmpty() ? QStringLiteral("PH") : stored);
        SCOPED_TRACE(item.toStdString());
        folder.addItem(
            {.id = item, .name = item, .stock = 50, .priceIn = 2, .locations = {"20", "17"}});
        post({"RX-A", item, at(1, 9), "DD01", 3, 6, "1001", "107"}); // before the range
        post({"RX-A", item, at(10, 9), "DD02", 4, 8, "1001", "107"});
        post({"RX-A", item, at(11, 9), "DD03", 6, 12, "1001", "107"});
        post({.patient = "RX-A",
              .item = item,
              .when = at(11, 10),
              .slip = "DD03",
              .quantity = 2,
              .amount = 4,
              .doctor = "107",
              .kind = 2,
              .creditMemo = "DDCM1"});
        post({.patient = "RX-A",
              .item = item,
              .when = at(11, 11),
              .slip = "DD02",
              .quantity = 1,
              .amount = 2,
              .doctor = "107",
              .kind = 3,
              .creditMemo = "DDAS1",
              .lineCode = stored});
        post({.patient = "RX-A",
              .item = item,
              .when = at(12, 9),
              .slip = "DD04",
              .quantity = 1,
              .amount = 2,
              .doctor = "107",
              .location = "17"});

        door::ReportInputs in = march(10, 12);
        in.DrugCode = item;
        const PrintedFigures pharmacy = show(7, in);
        EXPECT_EQ(pharmacy.rows.size(), 4);
        EXPECT_EQ(total(pharmacy, "TotalIssued"), "10.00");
        EXPECT_EQ(total(pharmacy, "TotalReturned"), "2.00");
        EXPECT_EQ(total(pharmacy, "TotalCorrected"), "1.00");
        EXPECT_EQ(total(pharmacy, "TotalNet"), "7.00");
        in.Checked = true; // the other location
        const PrintedFigures other = show(7, in);
        EXPECT_EQ(other.rows.size(), 1);
        EXPECT_EQ(total(other, "TotalIssued"), "1.00");
        EXPECT_EQ(total(other, "TotalNet"), "1.00");
    }
}

// The dispenser's daily list holds what he issued: a correction he posted that day is a credit,
// not a sale, and adds nothing to its slip's amount.
TEST_F(ReportFaults, DispenserReportLeavesCorrectionsOut) {
    folder.addItem({.id = "DP-1", .name = "DPDRUG", .stock = 50, .priceIn = 6.44});
    post({"RX-A", "DP-1", at(12, 9), "00100642", 3, 19.32, "1001", "107"});
    post({.patient = "RX-A",
          .item = "DP-1",
          .when = at(12, 15),
          .slip = "00100642",
          .quantity = 1,
          .amount = 6.44,
          .doctor = "107",
          .kind = 3,
          .creditMemo = "AS001211"});
    door::ReportInputs in;
    in.ReportDate = QDateTime(QDate(2001, 3, 12), QTime(18, 0));
    in.DispenserCode = "1001";
    const PrintedFigures printed = show(11, in);
    EXPECT_EQ(printed.rowTexts({"IdNum", "Quantity", "Amount"}).join(";").toStdString(),
              "RX-A | 3.00 | 19.32");
    EXPECT_EQ(figure(printed.footers.value("00100642").value("SlipAmount")), "19.32");
    EXPECT_EQ(total(printed, "TotalAmount"), "19.32");
}

// The logbook and the regulated-drug report name the doctor of each line, with his S2 number, or
// the S2 number typed for an outside doctor; the admission's attending doctor does not show.
TEST_F(ReportFaults, LogbookAndRegulatedReportNameEachLinesDoctorAndS2Number) {
    folder.addItem({.id = "LB-1", .name = "LBDRUG", .stock = 80, .priceIn = 5, .regulated = true});
    post({"RX-A", "LB-1", at(10, 9), "LB01", 2, 10, "1001", "101"});
    post({"RX-A", "LB-1", at(10, 10), "LB02", 1, 5, "1001", "116"});
    post({"RX-A", "LB-1", at(10, 11), "LB03", 1, 5, "1001", "225"});
    folder.exec("UPDATE Inventory.tbInvStockCard SET s2number = ' S2-OUT-51 ' WHERE RefNum = "
                "'LB03'");
    const db::Recordset doctors = folder.query(
        "SELECT DoctorID, 'DR. ' || LastName || ', ' || FirstName AS Name, s2number FROM "
        "Build_File.tbcodoctor WHERE DoctorID IN ('101', '116') ORDER BY DoctorID");
    ASSERT_EQ(doctors.recordCount(), 2);
    const QStringList expected = {
        "LB01 | " + doctors.value(0, 1).toString() + " | " + doctors.value(0, 2).toString(),
        "LB02 | " + doctors.value(1, 1).toString() + " | " + doctors.value(1, 2).toString(),
        "LB03 | DR. OUTSIDE DOCTOR | S2-OUT-51"};
    door::ReportInputs in = march(10, 10);
    in.DrugCode = in.ItemID = "LB-1";
    in.LocationID = "20";
    for (int code : {22, 25}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(
            show(code, in).rowTexts({"RefNum", "Doctor", "S2Number"}).join("\n").toStdString(),
            expected.join("\n").toStdString());
    }
}

// The regulated-drug report prints its balances whatever the range holds: with no line in the
// range both are the stock on hand at its end, today's less what was moved since. Its Excel export
// keeps the paper's columns, the doctor's and the S2 number's apart.
TEST_F(ReportFaults, RegulatedReportPrintsItsBalancesAndColumnsWithoutMovement) {
    folder.addItem({.id = "PD-1", .name = "PDDRUG", .stock = 369, .priceIn = 5, .regulated = true});
    door::ReportInputs in = march(1, 5);
    in.ItemID = "PD-1";
    in.ItemName = "PDDRUG 5mg";
    in.LocationID = "20";
    for (bool movedSince : {false, true}) {
        SCOPED_TRACE(movedSince);
        if (movedSince) // on hand now 366
            post({"RX-A", "PD-1", at(10, 9), "PD01", 3, 15, "1001", "101"});
        auto w = open(25, in);
        ASSERT_TRUE(w->hasReport());
        const PageModel& model = w->viewer()->report();
        const PrintedFigures printed = readBack(model);
        EXPECT_TRUE(printed.rows.isEmpty());
        QStringList balances;
        for (const auto& item : model.pages.first().items)
            if (item.name == "OpeningBalance" || item.name == "ClosingBalance")
                balances << item.name + " " + item.text;
        EXPECT_EQ(balances.join(", ").toStdString(), "OpeningBalance 369, ClosingBalance 369");

        const QString file = scratch.filePath("pdea.xls");
        platform::report::writeXls(model, file);
        const support::XlsSheet sheet = support::readXls(file);
        EXPECT_EQ(sheet.rowTexts(sheet.rowWith("DATE")).join(" | ").toStdString(),
                  "DATE | SLIP | PATIENT | DOCTOR | S2 NO. | ISSUED | RETURNED | CORRECTED | "
                  "BALANCE");
    }
}

// The senior report's discount of a patient's lines is the one the posted lists show for them:
// returns and corrections take theirs back, however the correction is stored. (The lists find
// admissions and visits by their numbers.)
TEST_F(ReportFaults, SeniorDiscountIsThePostedListsDiscount) {
    ASSERT_EQ(mdlMain::gintSeniorDiscount, 20); // the demo's rate
    folder.addItem({.id = "SD-TAB",
                    .name = "SDTAB",
                    .stock = 100,
                    .priceIn = 4.5,
                    .master = {{"IsSeniorDiscounted", 1}}});
    folder.addItem({.id = "SD-IV",
                    .name = "SDIV",
                    .stock = 100,
                    .priceIn = 80,
                    .master = {{"IsSeniorDiscounted", 0}}});
    folder.addAdmission({.id = "2599901",
                         .last = "LUNA",
                         .first = "ROSA",
                         .admitted = "2001-03-01 08:00:00",
                         .station = "SW",
                         .doctor = "107",
                         .senior = true,
                         .admission = {{"PharmaSeniorDiscounted", 1}}});
    folder.addRow("Patient_Data.tbMaster", {{"HospNum", "H61399B"}, {"LastName", "SOL"}});
    folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", "61399B"},
                                                {"HospNum", "H61399B"},
                                                {"AdmDate", "2001-03-12 08:00:00"},
                                                {"PatientType", "O"},
                                                {"SeniorCitizen", 1},
                                                {"PharmaSeniorDiscounted", 1}});
    post({"2599901", "SD-TAB", at(12, 9), "SD01", 10, 45, "1001", "107"});
    post({"2599901", "SD-IV", at(12, 9), "SD01", 2, 160, "1001", "107"});
    post({.patient = "2599901",
          .item = "SD-TAB",
          .when = at(12, 10),
          .slip = "SD01",
          .quantity = 2,
          .amount = 9,
          .doctor = "107",
          .kind = 2,
          .creditMemo = "SDCM1"});
    post({.patient = "2599901",
          .item = "SD-TAB",
          .when = at(12, 11),
          .slip = "SD01",
          .quantity = 1,
          .amount = 4.5,
          .doctor = "107",
          .kind = 3,
          .creditMemo = "SDAS1"});
    post({.patient = "61399B",
          .item = "SD-TAB",
          .when = at(12, 12),
          .slip = "SD02",
          .quantity = 5,
          .amount = 22.5,
          .doctor = "101",
          .outPatient = true,
          .position25 = "0"});
    post({.patient = "61399B",
          .item = "SD-TAB",
          .when = at(12, 13),
          .slip = "SD02",
          .quantity = 1,
          .amount = 4.5,
          .doctor = "101",
          .outPatient = true,
          .kind = 3,
          .creditMemo = "SDAS2",
          .lineCode = "PC"});

    double listed = 0;
    for (const auto& [id, outPatient] : {std::pair{"2599901", false}, std::pair{"61399B", true}}) {
        const auto kind =
            outPatient ? frmListPosted::Kind::OutPatient : frmListPosted::Kind::InPatient;
        frmListPosted::state(kind).IDNum = id;
        std::unique_ptr<frmListPosted> list;
        if (outPatient)
            list = std::make_unique<frmListPostedOP>();
        else
            list = std::make_unique<frmListPosted>();
        list->show();
        listed += list->findChild<QLabel*>("lblDiscount")->text().remove(',').toDouble();
    }
    EXPECT_NEAR(listed, 6.3 + 3.6, 0.001); // (45 - 9 - 4.5) and (22.5 - 4.5) at 20 %
    const PrintedFigures printed = show(27, march(12, 12));
    EXPECT_EQ(printed.rows.size(), 6);
    EXPECT_EQ(total(printed, "TotalDiscount"), figure(listed));
}

} // namespace
