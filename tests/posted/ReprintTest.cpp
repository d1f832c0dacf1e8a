// The reprints behind a line of the posted lists: the charge slip, the credit memo and the
// adjustment slip of an admission and of an out-patient visit, their print lines before and after,
// the station they name, and what the user is told when nothing or not everything printed.

#include "core/SlipPrinting.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/ModelGrid.h"
#include "posted/Reprints.h"
#include "posted/frmListPosted.h"
#include "support/PdfPrinter.h"
#include "support/PharmacyTest.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QPushButton>

namespace {

using posted::ListSide;

const QString kAdmission = QStringLiteral("2599501");
const QString kVisit = QStringLiteral("61299A");

class ReprintTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn({.hospitalName = "ST. CAMILLUS MEDICAL CENTER",
                         .hospitalAddress = "Rizal Street, Dagupan City"});
        if (HasFatalFailure())
            return;
        slips.emplace(scratch.filePath("slips"));
        folder.addEmployee("1077", "15", "X", "DELA CRUZ, MARIA", "MDC");
        folder.addRow("Inventory.tbForGeneric",
                      {{"GenericID", 99001}, {"GenericName", "AMLODIPINE"}});
        folder.addRow("Inventory.tbForGeneric", {{"GenericID", 99002}, {"GenericName", "  "}});
        folder.addItem({.id = "770001", .name = "NORVASC", .desc = "5MG TAB", .generic = 99001});
        folder.addItem({.id = "770002", .name = "GAUZE", .desc = "4X4", .generic = 99002});
        folder.addItem({.id = "770003", .name = "COTTON", .desc = "ROLL"});
        folder.addAdmission({.id = kAdmission,
                             .last = "SANTOS",
                             .first = "ANA",
                             .sex = "FEMALE",
                             .age = "71",
                             .room = "301",
                             .station = "MW"});
        folder.addRow("Patient_Data.tbMaster", {{"HospNum", "H" + kVisit},
                                                {"LastName", "REYES"},
                                                {"FirstName", "JOSE"},
                                                {"Sex", "M"}});
        folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", kVisit},
                                                    {"HospNum", "H" + kVisit},
                                                    {"AdmDate", "2026-03-12 08:00:00"},
                                                    {"Age", "40"}});
        // The admission's slip CS100 from the ICU (posted by two dispensers, one line on an item
        // since removed from the master), its credit memo and adjustment slip.
        folder.addRow("Station.tbnursecommunicationfile",
                      {{"RequestNum", 88001}, {"IdNum", kAdmission}, {"StationID", "ICU"}});
        line(kAdmission, "770001", "CS100", 10, 100, "1001", {}, {}, "BID", "88001");
        line(kAdmission, "770002", "CS100", 2, 10, "1077");
        line(kAdmission, "779999", "CS100", 1, 5, "1077");
        line(kAdmission, "770001", "CS100", -3, 30, "1077", 2, "CM7");
        line(kAdmission, "770003", "CS100", 1, 7.5, "1001", 3, "AS9");
        line(kVisit, "770001", "OP500", 4, 40, "1001");
        line(kVisit, "770002", "OP500", -1, 5, "1001", 2, "CM8");
    }
    void TearDown() override {
        window.reset();
        slips.reset();
        PharmacyTest::TearDown();
    }

    void line(const QString& id, const QString& item, const QString& slip, double qty,
              double amount, const QString& user, QVariant kind = {}, QVariant memo = {},
              QVariant dosage = {}, QVariant request = {}) {
        folder.addRow("Inventory.tbInvStockCard", {{"IdNum", id},
                                                   {"HospNum", "H" + id},
                                                   {"ItemID", item},
                                                   {"TransDate", "2026-03-12 09:00:00"},
                                                   {"RefNum", slip},
                                                   {"Quantity", qty},
                                                   {"Amount", amount},
                                                   {"UserID", user},
                                                   {"SummaryCode", kind.isNull() ? "PH" : "PC"},
                                                   {"DosageID", dosage},
                                                   {"RequestNum", request},
                                                   {"TransactionKind", kind},
                                                   {"CreditMemoNum", memo}});
    }

    // The print lines kept under a slip, one "user|description|quantity|amount|dosage" a line.
    std::string chargeLines(const QString& slip) {
        QStringList lines;
        const db::Recordset kept =
            folder.query("SELECT UserID, Description, Quantity, Amount, Dosage FROM "
                         "Inventory.tbPharmaChargePrint WHERE RefNum = ? ORDER BY LineID",
                         {slip});
        for (const auto& row : kept.rows())
            lines << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(row.at(0).toString(), row.at(1).toString())
                         .arg(row.at(2).toDouble())
                         .arg(row.at(3).toDouble())
                         .arg(row.at(4).toString());
        return lines.join("\n").toStdString();
    }
    // One "user|description|quantity|amount|charge slip|issued" a line.
    std::string cmLines(const QString& memo) {
        QStringList lines;
        const db::Recordset kept =
            folder.query("SELECT UserID, Description, Quantity, Amount, ChargeSlip, QtyIssued "
                         "FROM Inventory.tbPharmaCMPrint WHERE RefNum = ? ORDER BY LineID",
                         {memo});
        for (const auto& row : kept.rows())
            lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(row.at(0).toString(), row.at(1).toString())
                         .arg(row.at(2).toDouble())
                         .arg(row.at(3).toDouble())
                         .arg(row.at(4).toString())
                         .arg(row.at(5).toInt());
        return lines.join("\n").toStdString();
    }

    support::TestDataFolder folder;
    std::optional<support::PdfPrinter> slips;
    std::unique_ptr<frmListPosted> window;
};

// How a print line describes its item: the in-patient charge slip names the drug first, the
// others the generic; a generic of blanks still counts as one, an empty one does not.
TEST(ReprintDescription, FollowsTheSlipAndTheGeneric) {
    const struct {
        bool drugFirst;
        const char* generic;
        const char* expected;
    } cases[] = {
        {true, "AMLODIPINE", "NORVASC (5MG TAB) AMLODIPINE"},
        {false, "AMLODIPINE", "AMLODIPINE 5MG TAB (NORVASC)"},
        {true, "  ", "NORVASC (5MG TAB) "},
        {false, "  ", " 5MG TAB (NORVASC)"},
        {true, "", "NORVASC 5MG TAB"},
        {false, "", "NORVASC 5MG TAB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(posted::ReprintDescription(c.drugFirst, c.generic, " 5MG TAB ", "NORVASC "),
                  c.expected)
            << c.generic << c.drugFirst;
}

// The in-patient charge slip: every found line under the first line's poster (so the slip shows
// all of them), the dosage kept, the station named from the table, the lines left on the server;
// the item not found is left off and named.
TEST_F(ReprintTest, InPatientChargeSlip) {
    folder.addRow("Inventory.tbPharmaChargePrint", {{"UserID", "1001"},
                                                    {"RefNum", "CS100"},
                                                    {"IdNum", kAdmission},
                                                    {"Description", "OLD LINE"}});
    messages.expect("These items were not found and are not on slip CS100: 779999.");
    const posted::ReprintOutcome outcome = posted::GetChargeRecords(
        ListSide::InPatient, kAdmission, "CS100", {" DR. CRUZ", " MW - MEDICAL WARD", " 71", " F"});
    posted::TellReprintOutcome(outcome, "CS100");
    EXPECT_TRUE(outcome.printed);
    EXPECT_EQ(chargeLines("CS100"), "1001|NORVASC (5MG TAB) AMLODIPINE|10|100|BID\n"
                                    "1001|GAUZE (4X4) |2|10|");
    const QString text = slips->newPrintText();
    for (const char* shown : {"Reprint", "SANTOS, ANA", "Intensive Care Unit", "DR. CRUZ",
                              "NORVASC (5MG TAB) AMLODIPINE", "GAUZE (4X4)", "110.00"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
    support::keepForLooking(slips->last(), "ChargeSlip-reprint", "posted");
}

// A reprint is the slip as it charged: a correction posted later under the slip's number (as the
// correction window posts it, a 'PH' line of transaction kind 3) prints on its own adjustment
// slip, never on the charge slip again, nor on the slip's labels. So does a return that another
// program of the hospital's filed with the charge lines' code 'PH' (by its kind, or by its credit
// flag alone): the posted lists show it as returned, whatever its code.
TEST_F(ReprintTest, ChargeSlipLeavesItsCorrectionsAndReturnsOut) {
    const auto credit = [this](const QString& id, const char* item, const char* slip,
                               const char* memo, double amount, QVariant kind, QVariant flag = {}) {
        folder.addRow("Inventory.tbInvStockCard", {{"IdNum", id},
                                                   {"HospNum", "H" + id},
                                                   {"ItemID", item},
                                                   {"TransDate", "2026-03-12 10:00:00"},
                                                   {"RefNum", slip},
                                                   {"Quantity", 1},
                                                   {"Amount", amount},
                                                   {"UserID", "1001"},
                                                   {"SummaryCode", "PH"},
                                                   {"TransactionKind", kind},
                                                   {"CreditFlag", flag},
                                                   {"CreditMemoNum", memo}});
    };
    credit(kAdmission, "770002", "CS100", "AS10", 3.75, 3);
    credit(kVisit, "770001", "OP500", "AS11", 10, 3);
    credit(kAdmission, "770001", "CS100", "CM12", 10, 2, "C");
    credit(kAdmission, "770002", "CS100", "CM13", 5, {}, "C");
    credit(kVisit, "770001", "OP500", "CM14", 10, 2);

    posted::GetChargeRecords(ListSide::InPatient, kAdmission, "CS100", {});
    EXPECT_EQ(chargeLines("CS100"), "1001|NORVASC (5MG TAB) AMLODIPINE|10|100|BID\n"
                                    "1001|GAUZE (4X4) |2|10|");
    EXPECT_TRUE(slips->newPrintText().contains("110.00"));
    posted::GetCreditMemo(ListSide::InPatient, kAdmission, "AS10", 2);
    EXPECT_EQ(cmLines("AS10"), "1001| 4X4 (GAUZE)|1|3.75|CS100|0");
    slips->newPrints();

    db::Connection& c = folder.connection();
    for (const auto& [id, slip, lines] :
         {std::tuple{kAdmission, "CS100", 3}, std::tuple{kVisit, "OP500", 1}}) {
        EXPECT_EQ(c.call("Inventory.dbo.Pharma_GetChargePrint", {id, slip}).recordCount(), lines)
            << slip;
        EXPECT_EQ(c.call("Inventory.dbo.Pharma_ReportChargeslipBarCode", {slip, id, "1001", "PC1"})
                      .recordCount(),
                  lines)
            << slip;
    }
    posted::GetChargeRecords(ListSide::OutPatient, kVisit, "OP500", {{}, {}, " 40", " M"});
    const QString text = slips->newPrintText();
    EXPECT_TRUE(text.contains("1 item(s) TOTAL AMOUNT 40.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("50.00")) << text.toStdString();
}

// Credit memo and adjustment slip: the quantity without its sign, the amount as stored, the
// charge slip each line credits, their own "_2" reports.
TEST_F(ReprintTest, InPatientCreditMemoAndAdjustmentSlip) {
    posted::GetCreditMemo(ListSide::InPatient, kAdmission, "CM7", 1);
    EXPECT_EQ(cmLines("CM7"), "1077|AMLODIPINE 5MG TAB (NORVASC)|3|30|CS100|0");
    QString text = slips->newPrintText();
    for (const char* shown : {"CREDIT MEMO", "REPRINT", "CM7", "CS100", "30.00", "DELA CRUZ"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
    support::keepForLooking(slips->last(), "CMSlip_2", "posted");

    posted::GetCreditMemo(ListSide::InPatient, kAdmission, "AS9", 2);
    EXPECT_EQ(cmLines("AS9"), "1001|COTTON ROLL|1|7.5|CS100|0");
    text = slips->newPrintText();
    EXPECT_TRUE(text.contains("ADJUSTMENT SLIP")) << text.toStdString();
    EXPECT_EQ(slips->prints("AdjustSlip_2").size(), 1);
}

// The out-patient reprints print their own slips and leave no print lines behind; a station code
// outside the table prints as it is. The charge slip's account line names the visit's account,
// whatever account its lines were posted under (none here).
TEST_F(ReprintTest, OutPatientSlipsLeaveNoLines) {
    folder.addRow("Build_File.tbCoCompany",
                  {{"AccountNum", "H7701"}, {"Company", "MEDICARD PHILS"}, {"Class", "H"}});
    folder.exec("UPDATE Patient_Data.tbOutPatient SET AccountNum = 'H7701' WHERE IDNum = ?",
                {kVisit});
    folder.addRow("Station.tbnursecommunicationfile",
                  {{"RequestNum", 88002}, {"IdNum", kVisit}, {"StationID", "or"}});
    folder.exec("UPDATE Inventory.tbInvStockCard SET RequestNum = '88002' WHERE RefNum = 'OP500'");
    posted::GetChargeRecords(ListSide::OutPatient, kVisit, "OP500", {{}, {}, " 40", " M"});
    EXPECT_EQ(chargeLines("OP500"), "");
    QString text = slips->newPrintText();
    for (const char* shown :
         {"Reprint", "REYES, JOSE", "AMLODIPINE 5MG TAB (NORVASC)", "or", "(H7701) MEDICARD PHILS"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
    EXPECT_EQ(slips->prints("OPDChargeSlip").size(), 1);

    posted::GetCreditMemo(ListSide::OutPatient, kVisit, "CM8", 1);
    EXPECT_EQ(cmLines("CM8"), "");
    text = slips->newPrintText();
    EXPECT_TRUE(text.contains(" 4X4 (GAUZE)")) << text.toStdString();
    EXPECT_EQ(slips->prints("OPDCMSlip_2").size(), 1);
}

// Nothing posted under the slip, or a patient not found: nothing prints and the user is told; an
// error (a report file missing) comes back with the routine's source. The print lines were
// committed before the print: a failed print leaves them as a printed slip does (the in-patient
// ones stand, the out-patient ones are erased).
TEST_F(ReprintTest, NothingPrintedAndFailures) {
    posted::ReprintOutcome outcome =
        posted::GetChargeRecords(ListSide::InPatient, kAdmission, "CS999", {});
    EXPECT_TRUE(outcome.noLines);
    messages.expect("Nothing was printed: no line of slip CS999 is posted to this patient.");
    posted::TellReprintOutcome(outcome, "CS999");

    line("2599599", "770001", "CS300", 1, 10, "1001");
    outcome = posted::GetChargeRecords(ListSide::InPatient, "2599599", "CS300", {});
    EXPECT_TRUE(outcome.patientNotFound);
    EXPECT_FALSE(outcome.printed);
    messages.expect("Nothing was printed: the patient of slip CS300 was not found.");
    posted::TellReprintOutcome(outcome, "CS300");
    EXPECT_TRUE(slips->newPrints().isEmpty());

    const QString empty = scratch.filePath("no-reports");
    QDir().mkpath(empty);
    SlipPrinting::setReportsFolder(empty);
    for (ListSide side : {ListSide::InPatient, ListSide::OutPatient}) {
        const QString id = side == ListSide::InPatient ? kAdmission : kVisit;
        try {
            posted::GetCreditMemo(side, id, side == ListSide::InPatient ? "CM7" : "CM8", 1);
            ADD_FAILURE() << "no error";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.source(), side == ListSide::InPatient ? "frmListPosted.GetCreditMemo"
                                                              : "frmListPostedOP.GetCreditMemo");
        }
    }
    try {
        posted::GetChargeRecords(ListSide::InPatient, kAdmission, "CS100", {});
        ADD_FAILURE() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.source(), "frmListPosted.GetChargeRecords");
    }
    EXPECT_EQ(cmLines("CM7"), "1077|AMLODIPINE 5MG TAB (NORVASC)|3|30|CS100|0");
    EXPECT_EQ(cmLines("CM8"), "");
    EXPECT_EQ(chargeLines("CS100"), "1001|NORVASC (5MG TAB) AMLODIPINE|10|100|BID\n"
                                    "1001|GAUZE (4X4) |2|10|");
}

// The list's Reprint follows the selected line's kind exactly ("issued" in lower case prints
// nothing) and is enabled again after an error, whose description is shown.
TEST_F(ReprintTest, ReprintButtonFollowsTheLine) {
    frmListPosted::state().IDNum = kAdmission;
    window = std::make_unique<frmListPosted>();
    window->show();
    platform::ModelGrid& grid = window->flexMSHList();
    ASSERT_EQ(grid.Rows(), 6);
    auto* reprint = window->findChild<QPushButton*>("cmdPrint");
    ASSERT_TRUE(reprint->isEnabled());

    grid.setCurrentCell(4, 0); // the returned line
    ASSERT_EQ(grid.TextMatrix(4, frmListPosted::colKind), "Returned");
    reprint->click();
    EXPECT_EQ(slips->prints("CMSlip_2").size(), 1);
    grid.setCurrentCell(5, 0);
    reprint->click();
    EXPECT_EQ(slips->prints("AdjustSlip_2").size(), 1);

    grid.setTextMatrix(1, frmListPosted::colKind, "issued");
    grid.setCurrentCell(1, 0);
    reprint->click();
    EXPECT_EQ(slips->prints().size(), 2);

    SlipPrinting::setReportsFolder(scratch.filePath("none"));
    grid.setCurrentCell(4, 0);
    messages.expect("");
    reprint->click();
    EXPECT_TRUE(reprint->isEnabled());
}

// A reprint prints each item's description whole, however long its name and strength: the
// charge slip and the credit memo the list's Reprint prints, lines that an earlier version's
// print kept cut short included (the reprint writes them afresh).
TEST_F(ReprintTest, ReprintsPrintTheWholeDescription) {
    const QString name = "AMOXICILLIN TRIHYDRATE + POTASSIUM CLAVULANATE";
    const QString desc = "1.2g powder for injection vial with 20mL diluent ampule";
    folder.exec("UPDATE Inventory.tbInvMaster SET ItemName = ?, ItemDesc = ? WHERE ItemID = ?",
                {name, desc, "770001"});
    const QString drugFirst = name + " (" + desc + ") AMLODIPINE";
    folder.addRow("Inventory.tbPharmaChargePrint", {{"UserID", "1001"},
                                                    {"RefNum", "CS100"},
                                                    {"IdNum", kAdmission},
                                                    {"Description", drugFirst.left(90)}});
    frmListPosted::state().IDNum = kAdmission;
    window = std::make_unique<frmListPosted>();
    window->show();
    platform::ModelGrid& grid = window->flexMSHList();
    auto* reprint = window->findChild<QPushButton*>("cmdPrint");
    const struct {
        int row;
        const char* report;
        QString description;
    } cases[] = {
        {1, "ChargeSlip", drugFirst},
        {4, "CMSlip_2", "AMLODIPINE " + desc + " (" + name + ")"},
    };
    messages.expect("These items were not found and are not on slip CS100: 779999.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        grid.setCurrentCell(c.row, 0);
        reprint->click();
        ASSERT_EQ(slips->prints(c.report).size(), 1);
        const QString printed = slips->prints(c.report).constLast();
        EXPECT_EQ(support::notPrintedInOrder(printed, c.description), "")
            << support::pdfText(printed).toStdString();
        support::keepForLooking(slips->prints(c.report).constLast(), QString(c.report) + "-long",
                                "posted");
    }
    messages.verify();
}

} // namespace
