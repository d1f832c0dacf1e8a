/*
 * Prints the pharmacy's charge slip, charge slip preview and assessment slip through SlipPrinting,
 * then checks the text of the PDFs they produce. The fixture seeds three items, only one of which
 * has a generic name, and post writes stock-card charge lines. chargeSlipValues supplies the
 * report parameters, and printAndRead prints, reads the new PDF and keeps a copy. The tests show
 * which rows each report picks: lines of its own slip and workstation, print lines ahead of posted
 * lines, and the preview rows of one patient and employee. A layout test finds one Code 128
 * barcode of the reference on each slip, and a plain test covers SlipStationName.
 */
#include "SlipPrintingTest.h"
#include "support/Pesos.h"

#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "platform/report/Report.h"

namespace {

using SlipPrinting::PrintSlipReport;
using SlipPrinting::ReportParameters;
using slipprinting::SlipPrintingTest;
using support::pdfText;

// Passed to the charge slips as HOSPITALNAME; the assessment slip gets no such parameter and shows
// the hospital read by LoadHospitalInfo.
const QString kHospital = QStringLiteral("SAN LORENZO GENERAL HOSPITAL");
const QString kAddress = QStringLiteral("McArthur Highway, Brgy. San Isidro, Tarlac City");

// Three slips' worth of items, lines and patients.
class SlipsTest : public SlipPrintingTest {
protected:
    void SetUp() override {
        SlipPrintingTest::SetUp();
        // Only item 90101 is tied to this generic, so only the ceftriaxone line prints a generic
        // name.
        folder->addRow("Inventory.tbForGeneric",
                       {{"GenericID", 90001}, {"GenericName", "Ceftriaxone sodium"}});
        folder->addItem(
            {.id = "90101", .name = "CEFTRIAXONE", .desc = "1 g vial", .generic = 90001});
        folder->addItem({.id = "90102", .name = "PARACETAMOL", .desc = "500 mg tablet"});
        folder->addItem({.id = "90103", .name = "LACTATED RINGER'S", .desc = "1 L bottle"});
    }

    // A charge line as the posting writes it.
    void post(const QString& slip, const QString& host, const QString& item, double quantity,
              double amount, const QString& dosage, const QVariant& creditMemo = {}) {
        // Patient, hospital number, date, summary code PH and user 1001 are fixed; callers vary
        // slip, workstation, item, quantity, amount, dosage and credit memo.
        folder->addRow("Inventory.tbInvStockCard", {{"HospNum", "0004512"},
                                                    {"IdNum", "2500012"},
                                                    {"ItemID", item},
                                                    {"TransDate", "2026-03-12 14:20:00"},
                                                    {"RefNum", slip},
                                                    {"Quantity", quantity},
                                                    {"Amount", amount},
                                                    {"UserID", "1001"},
                                                    {"DosageID", dosage},
                                                    {"SummaryCode", "PH"},
                                                    {"CreditMemoNum", creditMemo},
                                                    {"HostID", host}});
    }

    // The preview test replaces STATION by position as entry 11 (NAME is entry 0), so the order of
    // these pairs must stay.
    static ReportParameters chargeSlipValues(const QString& slip, const QString& inputUser,
                                             const QString& transType) {
        return {{"NAME", "DELA CRUZ, JUAN P."},
                {"ADMNUM", "2500012"},
                {"HOSPNUM", "0004512"},
                {"ROOM", "MW (301)"},
                {"ENCODER", "MLD"},
                {"ISSUEDBY", "GARCIA, LIZA"},
                {"TRANSTYPE", transType},
                {"INPUTUSERID", inputUser},
                {"REFNUM", slip},
                {"DOCTOR", "SANTOS, MIGUEL R."},
                {"COMPANY", "C0012 - PHILCARE HMO"},
                {"STATION", "Intensive Care Unit"},
                {"AGE", "67"},
                {"SEX", "M"},
                {"HOSPITALNAME", kHospital},
                {"HOSPITALADDRESS", kAddress}};
    }

    // Prints and reads back the one PDF the print wrote.
    QString printAndRead(const QString& file, const ReportParameters& values,
                         const QString& keepAs) {
        PrintSlipReport(file, values, false, false);
        const QString text = slips->newPrintText();
        // A copy is kept under keepAs in a slips folder so the printed slip can be looked at by
        // hand.
        support::keepForLooking(slips->last(), keepAs, "slips");
        return text;
    }

    static void expectAll(const QString& text, const QStringList& pieces) {
        // Each missing piece is reported together with the whole text, so one run shows every gap.
        for (const QString& piece : pieces)
            EXPECT_TRUE(text.contains(piece)) << piece.toStdString() << "\n" << text.toStdString();
    }
};

TEST_F(SlipsTest, ChargeSlipHoldsTheHeadingPatientLinesTotalAndSignatures) {
    // Amounts are line totals, not unit prices: 1,850 + 25 + 435 gives the 2,310.00 total over 3
    // items.
    post("00100625", "PHARMA-09", "90101", 2, 1850, "Q12H");
    post("00100625", "PHARMA-09", "90102", 10, 25, "Q4H PRN");
    post("00100625", "PHARMA-09", "90103", 3, 435, "KVO");
    // Not on this slip: a return from it and a line another workstation posted under the number.
    post("00100625", "PHARMA-09", "90102", -2, -5, "", "CM004130");
    post("00100625", "PHARMA-02", "90103", 1, 145, "KVO");

    // INPUTUSERID PHARMA-09 matches the workstation of the lines to print; CF prints as Type: CF.
    const QString text = printAndRead(
        "\\ChargeSlip.rpt", chargeSlipValues("00100625", "PHARMA-09", "CF"), "ChargeSlip");

    expectAll(text, {kHospital,
                     kAddress,
                     "CHARGE SLIP",
                     "00100625",
                     "Patient: DELA CRUZ, JUAN P.",
                     "Adm. No.: 2500012",
                     "Hosp. No.: 0004512",
                     "Age / Sex: 67 / M",
                     "Room: MW (301)",
                     "Station: Intensive Care Unit",
                     "Doctor: SANTOS, MIGUEL R.",
                     "Type: CF",
                     "Account: C0012 - PHILCARE HMO",
                     "2 CEFTRIAXONE (1 g vial) Ceftriaxone sodium Q12H 1,850.00",
                     "10 PARACETAMOL 500 mg tablet Q4H PRN 25.00",
                     "3 LACTATED RINGER'S 1 L bottle KVO 435.00",
                     "3 item(s) TOTAL AMOUNT 2,310.00",
                     "MLD GARCIA, LIZA",
                     "Encoded by Issued by Received by",
                     "Page 1 of 1"});
    // The PHARMA-02 line and the credit-memo return are left out of both the lines and the total.
    EXPECT_FALSE(text.contains("145.00"));
    EXPECT_FALSE(text.contains("-5.00"));
}

TEST_F(SlipsTest, ChargeSlipTakesItsPrintLinesBeforeThePostedLines) {
    post("00100630", "PHARMA-09", "90101", 2, 1850, "Q12H");
    post("00100630", "PHARMA-09", "90102", 10, 25, "Q4H PRN");

    // Both cases print the same slip; the second writes print lines first, and the report then
    // shows them in place of the posted lines.
    struct Case {
        const char* name;
        const char* userKey; // print lines written under it; none when empty
        QStringList shown;
        QStringList notShown;
    };
    // The posted case prints the generic after the bracketed description and totals 1,850 + 25 =
    // 1,875.00; the print-line case prints the description as AppendCharge stored it and totals
    // only its one line, 1,850.00.
    const Case cases[] = {
        {"posted lines of this workstation",
         "",
         {"2 CEFTRIAXONE (1 g vial) Ceftriaxone sodium Q12H 1,850.00", "TOTAL AMOUNT 1,875.00"},
         {}},
        {"reprint lines under the same key",
         "PHARMA-09",
         {"2 CEFTRIAXONE 1 g vial (Ceftriaxone sodium) Q12H 1,850.00", "TOTAL AMOUNT 1,850.00"},
         {"PARACETAMOL", "1,875.00"}},
    };
    // The cases run in order within one test, and the posted case must come first because the
    // print lines the second case writes stay in the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty key writes no print lines; PHARMA-09 is the same key as INPUTUSERID, so the
        // report picks these lines up.
        if (*c.userKey)
            mdlMain::AppendCharge(c.userKey, "00100630",
                                  "CEFTRIAXONE 1 g vial (Ceftriaxone sodium)", 2, 1850_php,
                                  "2500012", "90101", "Q12H");
        const QString text =
            printAndRead("\\ChargeSlip.rpt", chargeSlipValues("00100630", "PHARMA-09", "Reprint"),
                         QStringLiteral("ChargeSlip-%1").arg(*c.userKey ? "reprint" : "posted"));
        expectAll(text, c.shown);
        for (const QString& piece : c.notShown)
            EXPECT_FALSE(text.contains(piece)) << piece.toStdString();
    }
}

TEST_F(SlipsTest, PreviewSlipReadsThePreviewRowsOfItsPatientAndEmployee) {
    // Adds a preview row of slip 00100626 at PHARMA-09; only patient, employee, item, quantity,
    // amount and dosage vary.
    auto preview = [&](const QString& patient, const QString& employee, const QString& item,
                       double quantity, double amount, const QString& dosage) {
        folder->addRow("Inventory.tbPharmaChargePreview", {{"HospNum", "0004512"},
                                                           {"IdNum", patient},
                                                           {"ItemID", item},
                                                           {"TransDate", "03/12/2026 14:05:00"},
                                                           {"SummaryCode", "PH"},
                                                           {"RefNum", "00100626"},
                                                           {"Quantity", quantity},
                                                           {"QtyIssued", 0},
                                                           {"Amount", amount},
                                                           {"UserID", employee},
                                                           {"DosageID", dosage},
                                                           {"LocationID", "20"},
                                                           {"HostID", "PHARMA-09"}});
    };
    preview("2500012", "1001", "90101", 2, 1850, "Q12H");
    preview("2500012", "1001", "90103", 4, 580, "KVO");
    preview("2500013", "1001", "90102", 20, 50, "Q4H"); // another patient under the number
    preview("2500012", "1002", "90102", 30, 75, "Q4H"); // another employee's preview

    // With INPUTUSERID 1001 and ADMNUM 2500012, only the first two rows are expected: 1,850 + 580
    // = 2,430.00 over 2 items.
    ReportParameters values = chargeSlipValues("00100626", "1001", "MP");
    // Entry 11 of chargeSlipValues is STATION, replaced by position.
    values.replace(11, {"STATION", " MW - Medical Ward"});
    const QString text = printAndRead("\\ChargeSlip_Preview.rpt", values, "ChargeSlip_Preview");

    expectAll(text, {kHospital, "CHARGE SLIP PREVIEW", "Not posted", "00100626",
                     "Patient: DELA CRUZ, JUAN P.", "Station: MW - Medical Ward", "Type: MP",
                     "2 CEFTRIAXONE (1 g vial) Ceftriaxone sodium Q12H 1,850.00",
                     "4 LACTATED RINGER'S 1 L bottle KVO 580.00", "2 item(s) TOTAL AMOUNT 2,430.00",
                     "MLD GARCIA, LIZA"});
    // Neither the other patient's row nor the other employee's paracetamol row reaches the
    // preview.
    EXPECT_FALSE(text.contains("PARACETAMOL"));
}

TEST_F(SlipsTest, AssessSlipPrintsCashWithTheStartUpHospitalAndTheEncoderOfNow) {
    // Loads the hospital name and address into the session before the record is changed below.
    ASSERT_TRUE(mdlMain::LoadHospitalInfo());
    // Read at start-up: a later change of the hospital's record does not reach the slip.
    folder->exec("UPDATE Patient_Data.tbHospitalInfo SET Company = 'RENAMED', Address1 = 'GONE'");
    // Cash lines carry CASH in the patient argument, which prints as Adm. No.; the slip prints the
    // description passed here.
    mdlMain::AppendCharge("1001", "PH15231", "AMOXICILLIN 500 mg capsule", 21, 136.5_php, "CASH",
                          "90104", "");
    mdlMain::AppendCharge("1001", "PH15231", "CEFTRIAXONE 1 g vial", 2, 1850_php, "CASH", "90101",
                          "");
    mdlMain::AppendCharge("1002", "PH15231", "ANOTHER USER'S LINE", 1, 99_php, "CASH", "90102", "");

    const QString encoder = mdlMain::gstrEmployeeName; // the demo pharmacist
    ASSERT_FALSE(encoder.isEmpty());
    // The padded name prints as 'Name: REYES, PEDRO S.'; user 1001's two lines give 136.50 +
    // 1,850.00 = 1,986.50.
    SlipPrinting::PrintAssessSlip("  REYES, PEDRO S.  ", "1001", "PH15231");
    mdlMain::gstrEmployeeName = "BAUTISTA, ROSA M."; // someone else logged on meanwhile
    // Printed after gstrEmployeeName changes, to show that the encoder is read at each print.
    SlipPrinting::PrintAssessSlip("REYES, PEDRO S.", "1001", "PH15231");

    const QStringList pdf = slips->newPrints();
    // One PDF per PrintAssessSlip call; the first is taken as the print before the name change.
    ASSERT_EQ(pdf.size(), 2);
    const QString before = pdfText(pdf.at(0)), after = pdfText(pdf.at(1));
    support::keepForLooking(pdf.at(0), "AssessSlip", "slips");

    expectAll(before, {kHospital, kAddress, "ASSESSMENT SLIP", "No. PH15231",
                       "Name: REYES, PEDRO S.", "Adm. No.: CASH",
                       "21 AMOXICILLIN 500 mg capsule 136.50", "2 CEFTRIAXONE 1 g vial 1,850.00",
                       "2 item(s) TOTAL AMOUNT DUE 1,986.50", encoder, "Assessed by"});
    // The renamed company does not appear, because the slip uses what LoadHospitalInfo read.
    EXPECT_FALSE(before.contains("RENAMED"));
    // The other user's line stays off user 1001's slip.
    EXPECT_FALSE(before.contains("ANOTHER USER"));
    EXPECT_TRUE(after.contains("BAUTISTA, ROSA M.")) << after.toStdString();
    // The second slip carries only the new encoder's name.
    EXPECT_FALSE(after.contains(encoder));
}

TEST_F(SlipsTest, EverySlipCarriesItsReferenceAsABarcode) {
    post("00100625", "PHARMA-09", "90101", 2, 1850, "Q12H");
    // The same reference and user values fill each of the three reports.
    for (const char* file : {"\\ChargeSlip.rpt", "\\ChargeSlip_Preview.rpt", "\\AssessSlip.rpt"}) {
        SCOPED_TRACE(file);
        // Built directly from the report file instead of through PrintSlipReport, so the laid-out
        // page can be walked item by item.
        platform::report::Report report(SlipPrinting::reportPath(file));
        // Only REFNUM and INPUTUSERID are set; every other parameter keeps what the file holds.
        for (auto& field : report.parameterFields()) {
            if (field.name() == "REFNUM")
                field.setCurrentValue("00100625");
            else if (field.name() == "INPUTUSERID")
                field.setCurrentValue("PHARMA-09");
        }
        // Tables are repointed to the Inventory schema before the report is filled from the
        // session's connection.
        SlipPrinting::RepointReportTables(report, "Inventory");
        ASSERT_TRUE(report.fill(mdlMain::sessionConnection()));
        const platform::report::PageModel model = report.layout();
        // With a single page, scanning the first page's items covers the whole slip.
        ASSERT_EQ(model.pageCount(), 1);
        int barcodes = 0;
        for (const auto& item : model.pages.first().items) {
            if (item.kind != platform::report::ItemKind::Barcode)
                continue;
            ++barcodes;
            EXPECT_EQ(item.text, "00100625");
            EXPECT_EQ(item.symbology, "code128");
            EXPECT_FALSE(item.picture.isNull());
        }
        // Exactly one barcode per slip, holding the reference 00100625 in Code 128 with a rendered
        // picture.
        EXPECT_EQ(barcodes, 1);
    }
}

// Only the exact upper-case codes OR, ER, DR, ICU and NIC map to names; lower case, a trailing
// space, other codes and an empty code all return the second argument unchanged.
TEST(SlipStationName, NamesTheSpecialStationsAndOtherwiseTakesTheFallback) {
    const std::pair<const char*, const char*> cases[] = {
        {"OR", "Operating Room"},       {"ER", "Emergency Room"},     {"DR", "Delivery Room"},
        {"ICU", "Intensive Care Unit"}, {"NIC", "Neunatal ICU"},      {"icu", " MW - Medical Ward"},
        {"ICU ", " MW - Medical Ward"}, {"MW", " MW - Medical Ward"}, {"", " MW - Medical Ward"}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(SlipPrinting::SlipStationName(code, " MW - Medical Ward"), name) << code;
}

} // namespace
