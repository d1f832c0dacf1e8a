// The viewer's own report files on the demo hospital: each shows the rows its data source should
// give, checked against SQL over the same rows.

#include "ListedRows.h"
#include "ViewerTest.h"

#include "platform/db/Connection.h"
#include "platform/report/PagePainter.h"
#include "support/Screenshot.h"

#include <QSet>

namespace {

using namespace platform::report;
using reportstest::ViewerTest;

// Each test opens a report by its code through open, then reads the laid-out PageModel that the
// viewer holds. The static helpers below walk that model's pages and items; count and the SQL in
// the tests read the same rows from folder's database.
class ReportDefinitionsTest : public ViewerTest {
protected:
    // The demo starts with no item at its critical level: five of them, with their suppliers, are
    // brought down to it, as postings would.
    void SetUp() override {
        // The base setup runs first, and the update below then works on the demo data through
        // folder's connection.
        ViewerTest::SetUp();
        // ORDER BY ItemID with LIMIT 5 picks the same five items on every run. Only active stock
        // rows at location '20' change, and only for items with a supplier and a master status
        // other than '1'. The first test's criticalItems > 1 and the second test's supplier search
        // rely on these rows.
        folder.connection().execute(
            "UPDATE Inventory.tbinvent SET StockOnHand = CriticalLevel WHERE LocationID = '20' "
            "AND ItemStatus = '0' AND ItemID IN (SELECT m.ItemID FROM Inventory.tbInvMaster m "
            "WHERE m.SupplierID IS NOT NULL AND m.ItemStatus <> '1' ORDER BY m.ItemID LIMIT 5)");
    }

    // The detail rows a laid-out report printed, and the value of the named total.
    static int detailRows(const PageModel& model) {
        // A set, so a row that printed several items on the detail band counts once; the result is
        // the number of distinct detail rows.
        QSet<int> rows;
        for (const Page& page : model.pages)
            for (const PageItem& item : page.items)
                if (item.section == SectionKind::Detail)
                    rows.insert(item.row);
        return int(rows.size());
    }
    static QVariant total(const PageModel& model, const QString& name) {
        for (const Page& page : model.pages)
            for (const PageItem& item : page.items)
                if (item.name == name)
                    return item.value;
        return {};
    }
    // Collects every non-empty item text in page order. The tests check membership in this list,
    // so an expected heading must match a whole item text, not part of one.
    static QStringList texts(const PageModel& model) {
        QStringList all;
        for (const Page& page : model.pages)
            for (const PageItem& item : page.items)
                if (!item.text.isEmpty())
                    all << item.text;
        return all;
    }
    // Reads the first column of the first row, so sql should yield a single value such as
    // count(*).
    int count(const QString& sql, const QVariantList& params = {}) {
        return folder.query(sql, params).value(0, 0).toInt();
    }
    // A "PC" line is a return, as the return window posts it: under a credit memo.
    static QVariant returned(const QString& code) {
        // Only "PC" lines get a TransactionKind of 2; every other code gets a null value.
        return code == QLatin1String("PC") ? QVariant(2) : QVariant();
    }
    // Paired with returned: a "PC" line also carries credit flag "C", and charges carry a null
    // flag.
    static QVariant creditFlag(const QString& code) {
        return code == QLatin1String("PC") ? QVariant(QStringLiteral("C")) : QVariant();
    }
};

TEST_F(ReportDefinitionsTest, EachReportShowsTheRowsOfItsDataSource) {
    // The first statement reference in RefNum order is the one case 18 must find.
    const QString reference =
        folder.query("SELECT RefNum FROM Billing.tbPARSDocument ORDER BY RefNum LIMIT 1")
            .text("RefNum");
    // Patients with no discharge date are the admitted ones that report 1 must list and count.
    const int admitted =
        count("SELECT count(*) FROM Patient_Data.tbPatient WHERE DischargeDate IS NULL");
    // The expected unit dose row count comes from the helper's active orders over the current
    // admissions.
    const int orders =
        int(reportstest::activeUnitDoseOrders(folder, reportstest::admissions(folder)).size());
    // Counts the pharmacy items at their critical level, including the five that SetUp brought
    // down.
    int criticalItems = 0;
    for (const reportstest::PharmacyItem& item : reportstest::pharmacyItems(folder))
        criticalItems += item.atCriticalLevel() ? 1 : 0;
    // If any of these counts were 0, a report that printed nothing would still match it, because
    // both its rows and its total would read 0.
    ASSERT_GT(admitted, 0);
    ASSERT_GT(orders, 0);
    ASSERT_GT(criticalItems, 1);

    // Builds inputs with only vlRefnum set, which is how the statement report is told which
    // document to show.
    auto verifying = [](const QString& refnum) {
        door::ReportInputs in;
        in.vlRefnum = refnum;
        return in;
    };
    // For each case: report code, its inputs, expected detail rows, the name of a total that must
    // equal that row count, and texts that must print.
    const struct {
        int code;
        door::ReportInputs inputs;
        int rows;
        QString total; // the report's count of them
        QStringList shows;
    } cases[] = {
        {1,
         {},
         admitted,
         "PatientCount",
         {"ADMISSION LIST", reportstest::kHospital, reportstest::kAddress}},
        {3, {}, orders, "TotalOrders", {"PATIENTS' UNIT DOSE REPORT", reportstest::kHospital}},
        {18,
         verifying(reference),
         1,
         "Found",
         {reference, "STATEMENT OF ACCOUNT", reportstest::kHospital}},
        {18, verifying("SOA' OR '1'='1"), 0, "Found", {}},
        {24, {}, criticalItems, "ItemCount", {"CRITICAL STOCK REPORT", reportstest::kHospital}},
        // Every field 0: the heading is the hospital's own, read from the data.
        {26,
         {},
         criticalItems,
         "ItemCount",
         {"PHARMACY CRITICAL STOCKS", "SAN LORENZO GENERAL HOSPITAL"}},
    };
    for (const auto& c : cases) {
        // Labels any failure inside this iteration with the report code.
        SCOPED_TRACE(c.code);
        auto w = open(qint16(c.code), c.inputs);
        // ASSERT returns from the whole test body, so a report that fails to open ends every
        // remaining case too.
        ASSERT_TRUE(w->hasReport());
        const PageModel& model = w->viewer()->report();
        EXPECT_EQ(detailRows(model), c.rows);
        // The report's own count must agree with its printed rows. A missing total reads 0, which
        // only matches the zero-row case.
        EXPECT_EQ(total(model, c.total).toInt(), c.rows);
        for (const QString& text : c.shows)
            EXPECT_TRUE(texts(model).contains(text)) << text.toStdString();
        // A PDF is written only when a looking folder is set and the case has rows, so the
        // statement case with no match writes none.
        const QString looking = support::lookingFolder("reports");
        if (!looking.isEmpty() && c.rows > 0)
            writePdf(model, looking + QStringLiteral("/report-%1.pdf").arg(c.code));
    }
}

// The critical-stock report groups by supplier and asks for one supplier or all; the admission
// list counts each station's patients.
TEST_F(ReportDefinitionsTest, GroupsCountTheirOwnRows) {
    // Report 1 is the admission list, which holds one StationCount total per station group.
    auto list = open(1);
    ASSERT_TRUE(list->hasReport());
    const PageModel& model = list->viewer()->report();
    // Expected per-station counts of admitted patients. coalesce falls back to the StationID when
    // tbCoStation has no row for it, and GROUP BY 1 ORDER BY 1 sorts the groups by that name.
    const db::Recordset stations =
        folder.query("SELECT coalesce(s.Station, p.StationID) AS Station, count(*) AS N FROM "
                     "Patient_Data.tbPatient p "
                     "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID WHERE "
                     "p.DischargeDate IS NULL "
                     "GROUP BY 1 ORDER BY 1");
    // Collects the station totals in page order. Comparing whole lists requires the same number of
    // groups and the same order as the SQL.
    QList<int> counted;
    for (const Page& page : model.pages)
        for (const PageItem& item : page.items)
            if (item.name == "StationCount")
                counted << item.value.toInt();
    QList<int> expected;
    // Column 1 is N, the patient count of each station.
    for (const auto& row : stations.rows())
        expected << row.at(1).toInt();
    EXPECT_EQ(counted, expected);

    // One supplier: its items at their critical level, and only those.
    QString supplier;
    int itsItems = 0;
    // The supplier is the first one found among critical items in pharmacyItems order, and
    // itsItems counts that supplier's critical items only.
    for (const reportstest::PharmacyItem& item : reportstest::pharmacyItems(folder)) {
        if (!item.atCriticalLevel() || item.supplierId.isEmpty())
            continue;
        if (supplier.isEmpty())
            supplier = item.supplierId;
        itsItems += item.supplierId == supplier ? 1 : 0;
    }
    // SetUp brought down only items with a supplier, so at least one must be found here.
    ASSERT_FALSE(supplier.isEmpty());
    // Calls the report's stored procedure directly, with location "20" and the chosen supplier.
    const db::Recordset rows =
        folder.connection().call("Inventory.Pharma_RptCriticalStock", {"20", supplier});
    EXPECT_EQ(rows.recordCount(), itsItems);
    // Every returned row must belong to the requested supplier, read from its first column.
    for (const auto& row : rows.rows())
        EXPECT_EQ(row.at(0).toString(), supplier);
}

// The day reports on a small fixture around one day: lines and discharges of the day before and
// after, of another dispenser, of cash sales and of the other kind of patient must not count.
// Its day lies long before the demo hospital's own history, as the next tests' days do.
TEST_F(ReportDefinitionsTest, DayReportsShowTheDaysRowsAndTotals) {
    const QString day = QStringLiteral("2001-03-12");
    // R-1 and R-2 are discharged on the day at 09:15 and 23:59. R-3 is discharged one second
    // before the day and R-4 at the midnight after it, so the discharge list must show exactly 2.
    for (const auto& [id, discharged] :
         {std::pair{"R-1", "2001-03-12 09:15:00"}, std::pair{"R-2", "2001-03-12 23:59:00"},
          std::pair{"R-3", "2001-03-11 23:59:59"}, std::pair{"R-4", "2001-03-13 00:00:00"}}) {
        folder.addAdmission({.id = id, .last = id, .admitted = "2001-03-01 08:00:00"});
        // addAdmission leaves the patient admitted, so the discharge date is set afterwards.
        folder.exec("UPDATE Patient_Data.tbPatient SET DischargeDate = ? WHERE IDNum = ?",
                    {discharged, id});
    }
    // R-5 and R-6 get notices on the day and R-7 the next morning. All three stay admitted, so the
    // notices join below sees each of them.
    for (const auto& [id, notice] :
         {std::pair{"R-5", "2001-03-12 10:00:00"}, std::pair{"R-6", "2001-03-12 11:00:00"},
          std::pair{"R-7", "2001-03-13 08:00:00"}}) {
        folder.addAdmission({.id = id, .last = id, .admitted = "2001-03-01 08:00:00"});
        folder.addRow("Station.tbDischargeNotice", {{"IDNum", id}, {"NoticeDate", notice}});
    }
    // Only R-5 gets a clearance, from department PH. R-6 gets a nurse communication line and R-7
    // gets neither, giving case 14 its "NOT CLEARED" rows.
    folder.addRow("Billing.tbClearance", {{"IDNum", "R-5"},
                                          {"RevenueID", "PH"},
                                          {"UserID", "1001"},
                                          {"ClearDate", "2001-03-12 12:00:00"}});
    folder.addRow("Station.tbnursecommunicationfile",
                  {{"IdNum", "R-6"}, {"ItemID", "RD-ITEM"}, {"Quantity", 1}});
    // Each slip's unit price is its amount plus 20, less a discount of 20. CI-1 grosses 100 and
    // CI-2 grosses 65.5, so case 8 expects gross 165.5, discount 40 and net 125.5. CI-3 is dated
    // the day before and is left out.
    for (const auto& [slip, reportDate, amount] :
         {std::tuple{"CI-1", "2001-03-12", 80.0}, std::tuple{"CI-2", "2001-03-12", 45.5},
          std::tuple{"CI-3", "2001-03-11", 1000.0}})
        folder.addRow("Inventory.tbPharmaCashStockCard", {{"CISlip", slip},
                                                          {"ORNumber", "OR-" + QString(slip)},
                                                          {"CashIDnum", "WALK-IN"},
                                                          {"ItemID", "RD-ITEM"},
                                                          {"Quantity", 1},
                                                          {"UnitPrice", amount + 20},
                                                          {"Discount", 20},
                                                          {"Amount", amount},
                                                          {"ReportDate", reportDate},
                                                          {"Shift", 2}});
    // Notices of patients still admitted: case 14 adds a cutoff before the next day, and case 17
    // takes them all.
    const QString notices = "FROM Station.tbDischargeNotice n JOIN Patient_Data.tbPatient p ON "
                            "p.IDNum = n.IDNum WHERE p.DischargeDate IS NULL";
    // Numbers the posted lines so that each gets its own RefNum, RD1 through RD10.
    int line = 0;
    // Every line is 2 units at location "20" on shift 1. account fills AccountNum only for the
    // company-billed out-patient lines.
    auto post = [&](const QString& idNum, const QString& when, const QString& code, double amount,
                    const QVariant& type, const QString& user, const QVariant& account = {}) {
        folder.addRow("Inventory.tbInvStockCard", {{"IdNum", idNum},
                                                   {"ItemID", "RD-ITEM"},
                                                   {"TransDate", when},
                                                   {"RefNum", QStringLiteral("RD%1").arg(++line)},
                                                   {"Quantity", 2},
                                                   {"Amount", amount},
                                                   {"SummaryCode", code},
                                                   {"TransactionKind", returned(code)},
                                                   {"CreditFlag", creditFlag(code)},
                                                   {"PatientType", type},
                                                   {"UserID", user},
                                                   {"Shift", 1},
                                                   {"AccountNum", account},
                                                   {"LocationID", "20"}});
    };
    // One class "S" company and one class "C" company. Case 13 keeps only the class "S" account's
    // line of 20, while case 12 prints both names plus "(NO ACCOUNT)" for OPD-1A's lines.
    folder.addRow("Build_File.tbCoCompany",
                  {{"AccountNum", "E-1"}, {"Company", "SR. MARIA CRUZ"}, {"Class", "S"}});
    folder.addRow("Build_File.tbCoCompany",
                  {{"AccountNum", "C-1"}, {"Company", "ACME TRADING"}, {"Class", "C"}});
    // in is a null QVariant, so its lines have a NULL PatientType, which the inPatients filter
    // reads as in-patient; out marks lines "O".
    const QVariant in, out = QStringLiteral("O");
    // The in-patient lines of the day are 100.25 and 10 charged and 40 returned, so DayNet is
    // 100.25 + 10 - 40 = 70.25.
    post("R-1", day + " 08:00:00", "PH", 100.25, in, "D1");
    post("R-1", day + " 13:00:00", "PC", 40, in, "D1");
    post("R-2", day + " 23:59:59", "PH", 10, in, "D2");
    // These two R-2 lines fall one second before the day and at the midnight after it. The day
    // reports skip both; the range reports keep the first, since the range includes the 11th.
    post("R-2", "2001-03-11 23:59:59", "PH", 7, in, "D1");
    post("R-2", "2001-03-13 00:00:00", "PH", 7, in, "D1");
    // Out-patient charges are 55.5 + 20 + 30 = 105.5 and the return is 5.5, so case 5 expects
    // DayNet 100.
    post("OPD-1A", day + " 10:00:00", "PH", 55.5, out, "D1");
    post("OPD-1A", day + " 11:00:00", "PC", 5.5, out, "D1");
    post("OPD-2B", day + " 10:30:00", "PH", 20, out, "D2", "E-1");
    post("OPD-3C", day + " 10:40:00", "PH", 30, out, "D2", "C-1");
    // The lines filter drops IdNum 'CASH', but case 11 counts it as one of D1's charges: 100.25 +
    // 55.5 + 999 = 1154.75.
    post("CASH", day + " 12:00:00", "PH", 999, out, "D1");

    // A half-open day: 23:59:59 on the day is inside and 00:00:00 of the next day is not. The
    // trailing AND lets a condition be appended.
    const QString lines = "FROM Inventory.tbInvStockCard WHERE TransDate >= '2001-03-12' AND "
                          "TransDate < '2001-03-13' AND IdNum <> 'CASH' AND ";
    // Reads the first value of the result as a double.
    auto money = [&](const QString& sql) { return folder.query(sql).value(0, 0).toDouble(); };
    door::ReportInputs inputs;
    // The report date carries 17:30, yet case 2 still counts R-2 discharged at 23:59, so only the
    // date part may select the day.
    inputs.ReportDate = QDateTime(QDate(2001, 3, 12), QTime(17, 30));
    // A copy of inputs that also names dispenser D1, for case 11.
    door::ReportInputs dispenser = inputs;
    dispenser.DispenserCode = "D1";
    // Range dates are month/day/year strings.
    door::ReportInputs range;
    range.StartDate = "03/11/2001";
    range.EndDate = "03/12/2001";
    range.DrugCode = "RD-ITEM";
    range.DrugName = "RD DRUG";
    range.OnHand = "12";
    range.DispenserCode = "D1";
    range.ItemID = "RD-ITEM";
    range.ItemName = "RD DRUG 10MG";
    range.LocationID = "20";
    // Today's 5 on hand after 2 issued since the range: 7 at its end, 17 before its net 10.
    folder.addRow("Inventory.tbinvent",
                  {{"ItemID", "RD-ITEM"}, {"LocationID", "20"}, {"StockOnHand", 5}});
    // A copy of the range with Checked set, which must find no rows at all.
    door::ReportInputs elsewhere = range; // location 17
    elsewhere.Checked = true;
    // Lines of both range days at location '20' with a charge or return code, ending in AND so a
    // condition can follow.
    const QString ranged = "FROM Inventory.tbInvStockCard WHERE TransDate >= '2001-03-11' AND "
                           "TransDate < '2001-03-13' AND LocationID = '20' AND SummaryCode IN "
                           "('PH', 'PC') AND ";
    // In range, RD-ITEM has 7 "PH" lines and 2 "PC" lines of 2 units each: 14 issued, 4 returned
    // and a net of 10.
    const QString item = ranged + "ItemID = 'RD-ITEM'";
    // Returns subtract from the sum. For D1 in range this gives 100.25 - 40 + 7 + 55.5 - 5.5 + 999
    // = 1116.25.
    const QString sold = "sum(CASE WHEN SummaryCode = 'PC' THEN -Amount ELSE Amount END) ";
    const QString inPatients = lines + "PatientType IS NULL";
    const QString outPatients = lines + "PatientType = 'O'";
    // For each case: report code, inputs, expected detail rows, named totals with their expected
    // values, and texts that must print.
    const struct {
        int code;
        door::ReportInputs inputs;
        int rows;
        QList<std::pair<QString, double>> totals;
        QStringList shows;
    } cases[] = {
        {2,
         inputs,
         2,
         {{"DischargeCount", 2}},
         {"DAILY DISCHARGE LIST", "Discharged on 03/12/2001"}},
        {4,
         inputs,
         count("SELECT count(*) " + inPatients),
         {{"DayCharges", money("SELECT sum(Amount) " + inPatients + " AND SummaryCode = 'PH'")},
          {"DayReturns", -money("SELECT sum(Amount) " + inPatients + " AND SummaryCode = 'PC'")},
          {"DayNet", 70.25}},
         // The fixture's admissions have no station: no empty heading.
         {"DAILY INCOME REPORT", "For 03/12/2001", reportstest::kHospital, "(NO STATION)"}},
        {5,
         inputs,
         count("SELECT count(*) " + outPatients),
         {{"DayCharges", 105.5}, {"DayReturns", -5.5}, {"DayNet", 100}},
         {"DAILY INCOME REPORT (OPD)", reportstest::kAddress}},
        {12,
         inputs,
         count("SELECT count(*) " + outPatients),
         {{"DayNet", 100}},
         {"DAILY INCOME REPORT (ZUL)", "ACME TRADING", "SR. MARIA CRUZ", "(NO ACCOUNT)"}},
        // Employees' accounts only.
        {13,
         inputs,
         1,
         {{"EmployeeCharges", 20}, {"DayNet", 20}},
         {"DAILY INCOME REPORT (SISTER'S MEDICINES)", "SR. MARIA CRUZ"}},
        {7,
         range,
         count("SELECT count(*) " + item),
         {{"TotalIssued", money("SELECT sum(Quantity) " + item + " AND SummaryCode = 'PH'")},
          {"TotalReturned", money("SELECT sum(Quantity) " + item + " AND SummaryCode = 'PC'")},
          {"TotalNet", 10}},
         {"DRUG DISTRIBUTION REPORT", "RD DRUG   (On hand: 12)", "From 03/11/2001 to 03/12/2001"}},
        {7, elsewhere, 0, {}, {}},
        {25,
         range,
         count("SELECT count(*) " + item),
         {{"OpeningBalance", 17}, {"ClosingBalance", 7}, {"TotalIssued", 14}},
         {"RD DRUG 10MG", "PDEA REPORT", "SAN LORENZO GENERAL HOSPITAL"}},
        {8,
         inputs,
         2,
         {{"TotalGross", 165.5}, {"TotalDiscount", 40}, {"TotalNet", 125.5}},
         {"CASH DAILY INCOME REPORT", "OR-CI-2", "WALK-IN", "GROSS", "LESS DISCOUNT", "NET"}},
        {14,
         inputs,
         count("SELECT count(*) " + notices + " AND n.NoticeDate < '2001-03-13'"),
         {},
         {"PATIENTS FOR DISCHARGE", "As of 03/12/2001", "NOT CLEARED"}},
        {17,
         {},
         count("SELECT count(*) " + notices),
         {},
         {"PATIENTS WITH DISCHARGE NOTICE", "Clearance of department PH"}},
        {22, range, count("SELECT count(*) " + item), {{"TotalNet", 10}}, {"S2 NO.", "DISPENSER"}},
        {20,
         range,
         1,
         {{"TotalAmount", money("SELECT " + sold + item + " AND UserID = 'D1'")}},
         {"DISTRIBUTION REPORT", "Dispenser D1"}},
        {21,
         range,
         count("SELECT count(DISTINCT ItemID) " + ranged + "1 = 1"),
         {{"TotalAmount", money("SELECT " + sold + ranged + "1 = 1")}},
         {"DISTRIBUTION REPORT (ALL ITEMS)"}},
        {11,
         dispenser,
         // Cash sales are the dispenser's charges too.
         count("SELECT count(*) FROM Inventory.tbInvStockCard WHERE UserID = 'D1' AND "
               "SummaryCode = 'PH' AND substr(TransDate, 1, 10) = '2001-03-12'"),
         {{"TotalAmount", 1154.75}},
         {"LIST OF POSTED MEDICINES BY DISPENSER", "Dispenser D1   Date 03/12/2001"}},
    };
    // Unlike the first test, this loop writes a PDF even for a case with no rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto w = open(qint16(c.code), c.inputs);
        ASSERT_TRUE(w->hasReport());
        const PageModel& model = w->viewer()->report();
        EXPECT_EQ(detailRows(model), c.rows);
        // Each listed total is compared to within 0.001, so sums of decimal amounts pass.
        for (const auto& [name, value] : c.totals)
            EXPECT_NEAR(total(model, name).toDouble(), value, 0.001) << name.toStdString();
        for (const QString& text : c.shows)
            EXPECT_TRUE(texts(model).contains(text)) << text.toStdString();
        const QString looking = support::lookingFolder("reports");
        if (!looking.isEmpty())
            writePdf(model, looking + QStringLiteral("/report-%1.pdf").arg(c.code));
    }
}

// This test and the next post on days long before the demo hospital's own history, which runs
// back a year or more from today, so that no demo line falls into their range whatever the day.
// The income summary is rebuilt by this workstation for its range: a line per day with the
// patients' charges and returns, out-patient charges and the cash report date's sales; cash lines
// on the stock card, the days outside the range and another workstation's rebuild do not count.
TEST_F(ReportDefinitionsTest, IncomeSummaryShowsThisWorkstationsRebuild) {
    // Every line is 1 unit of IS-ITEM at location "20" under one RefNum. cashId marks a line as
    // belonging to a cash sale.
    auto post = [&](const QString& idNum, const QString& when, const QString& code, double amount,
                    const QVariant& type, const QVariant& cashId = {}) {
        folder.addRow("Inventory.tbInvStockCard", {{"IdNum", idNum},
                                                   {"ItemID", "IS-ITEM"},
                                                   {"TransDate", when},
                                                   {"RefNum", "IS1"},
                                                   {"Quantity", 1},
                                                   {"Amount", amount},
                                                   {"SummaryCode", code},
                                                   {"TransactionKind", returned(code)},
                                                   {"CreditFlag", creditFlag(code)},
                                                   {"PatientType", type},
                                                   {"CashIDnum", cashId},
                                                   {"LocationID", "20"}});
    };
    const QVariant in, out = QStringLiteral("O");
    // In range, the in-patient lines are a charge of 100 on the 11th and a return of 40 on the
    // 12th. The out-patient lines are a charge of 55.5 and a return of 5.5, both on the 12th.
    post("IS-1", "2001-03-11 08:00:00", "PH", 100, in);
    post("IS-1", "2001-03-12 09:00:00", "PC", 40, in);
    post("IS-2A", "2001-03-12 23:59:59", "PH", 55.5, out);
    post("IS-2A", "2001-03-12 10:00:00", "PC", 5.5, out);
    // Neither the 'CASH' line nor the line carrying a CashIDnum may count; the cash figure comes
    // from the cash stock card instead.
    post("CASH", "2001-03-12 10:00:00", "PH", 999, out);
    post("IS-2A", "2001-03-12 10:00:00", "PH", 888, out, "IS-2A"); // a cash sale's line
    // These lines fall on the 10th and the 13th: outside this workstation's range, but inside the
    // other workstation's range.
    post("IS-1", "2001-03-10 23:59:59", "PH", 7, in);
    post("IS-1", "2001-03-13 00:00:00", "PH", 7, in);
    // Cash sales count by ReportDate, so only 30 on the 11th and 80 on the 12th fall in range,
    // making GrandCash 110.
    for (const auto& [reportDate, amount] :
         {std::pair{"2001-03-10", 1000.0}, std::pair{"2001-03-11", 30.0},
          std::pair{"2001-03-12", 80.0}, std::pair{"2001-03-13", 1000.0}})
        folder.addRow("Inventory.tbPharmaCashStockCard", {{"CISlip", "IS-CI"},
                                                          {"ItemID", "IS-ITEM"},
                                                          {"Quantity", 1},
                                                          {"Amount", amount},
                                                          {"ReportDate", reportDate}});
    db::Connection& c = folder.connection();
    // A rebuild deletes first and then runs both loads over the same start and end.
    auto rebuild = [&](const QString& start, const QString& end) {
        c.call("Inventory.dbo.PharmaIncomeSummary_Delete");
        c.call("Inventory.dbo.PharmaIncomeSummary_Load", {start, end});
        c.call("Inventory.dbo.PharmaIncomeSummary_Load_Two", {start, end});
    };
    // Keeps this workstation's Host_ID so it can be restored after the other workstation's
    // rebuild.
    const QVariant here = c.open("SELECT Host_ID() AS HostID").value(0, 0);
    rebuild("03/11/2001", "03/12/2001");
    // A second load of the same range replaces its days.
    c.call("Inventory.dbo.PharmaIncomeSummary_Load", {"03/11/2001", "03/12/2001"});
    c.call("Inventory.dbo.PharmaIncomeSummary_Load_Two", {"03/11/2001", "03/12/2001"});
    // Another workstation rebuilds another range meanwhile.
    c.overrideFunction("Host_ID", "OTHER-PC");
    // The other workstation's rebuild, including its delete, must leave this workstation's rows in
    // place for report 6 to read.
    rebuild("03/10/2001", "03/13/2001");
    // Restores the real host before the report is opened, so the report reads this workstation's
    // rows.
    c.overrideFunction("Host_ID", here);

    door::ReportInputs range;
    range.StartDate = "03/11/2001";
    range.EndDate = "03/12/2001";
    auto w = open(6, range);
    ASSERT_TRUE(w->hasReport());
    const PageModel& model = w->viewer()->report();
    // Two rows for two days means the repeated load replaced its days and did not add to them.
    EXPECT_EQ(detailRows(model), 2);
    // 03/11: 100 in-patient and 30 cash; 03/12: 45.5 returned, 55.5 OPD and 80 cash.
    for (const auto& [name, value] :
         {std::pair{"GrandInPatient", 100.0}, std::pair{"GrandReturns", -45.5},
          std::pair{"GrandOPD", 55.5}, std::pair{"GrandCash", 110.0},
          std::pair{"GrandTotal", 220.0}})
        EXPECT_NEAR(total(model, name).toDouble(), value, 0.001) << name;
    for (const QString& text :
         {QStringLiteral("INCOME SUMMARY REPORT"), QStringLiteral("From 03/11/2001 to 03/12/2001"),
          reportstest::kHospital})
        EXPECT_TRUE(texts(model).contains(text)) << text.toStdString();
    // The other workstation's range covers the 10th to the 13th, which gives one summary row per
    // day: 4.
    EXPECT_EQ(
        count("SELECT count(*) FROM Inventory.tbPharmaIncomeSummary WHERE HostID = 'OTHER-PC'"), 4);
    const QString looking = support::lookingFolder("reports");
    if (!looking.isEmpty())
        writePdf(model, looking + QStringLiteral("/report-6.pdf"));
}

// The senior citizens' lines by supplier: the discount is the dispensing rate on the items that
// take it, for the admissions and visits the pharmacy discounts; returns count negative.
TEST_F(ReportDefinitionsTest, SeniorReportShowsSeniorsLinesBySupplier) {
    // Two suppliers; only the first prints when report 27 is asked for SC-S1.
    for (const auto& [id, name] :
         {std::pair{"SC-S1", "ALPHA PHARMA"}, std::pair{"SC-S2", "BETA DRUGS"}})
        folder.addRow("Inventory.tbInvSupplier", {{"SupplierID", id}, {"SupplierName", name}});
    folder.addItem({.id = "SC-A", .name = "SCDRUG A"});
    folder.addItem({.id = "SC-B", .name = "SCDRUG B"});
    folder.exec("UPDATE Inventory.tbInvMaster SET SupplierID = 'SC-S1' WHERE ItemID = 'SC-A'");
    // SC-B's supplier is the second one, and its item does not take the senior discount.
    folder.exec("UPDATE Inventory.tbInvMaster SET SupplierID = 'SC-S2', IsSeniorDiscounted = 0 "
                "WHERE ItemID = 'SC-B'");
    folder.addAdmission({.id = "SC-1", .last = "SENIOR", .first = "ANA"});
    folder.addAdmission({.id = "SC-3", .last = "YOUNG", .first = "BEN"});
    // Only SC-1 is flagged as a senior whose pharmacy lines are discounted; SC-3 stays an ordinary
    // patient.
    folder.exec("UPDATE Patient_Data.tbPatient SET SeniorCitizen = 1, PharmaSeniorDiscounted = 1 "
                "WHERE IDNum = 'SC-1'");
    // This senior ID must print on the report.
    folder.exec("UPDATE Patient_Data.tbMaster SET SeniorCitizenID = 'OSCA-0101' WHERE HospNum = "
                "'HSC-1'");
    // A senior out-patient whose visit the pharmacy does not discount.
    folder.addRow("Patient_Data.tbOutPatient",
                  {{"IDNum", "SC-2O"}, {"HospNum", "HSC-1"}, {"SeniorCitizen", 1}});
    // Sets a discount rate of 20, which case totals below read as 20 percent.
    folder.exec("UPDATE Inventory.tbPharmaOptions SET SeniorCitizenDiscount = 20");
    // Every line is 1 unit at location "20"; type "O" marks an out-patient visit.
    auto post = [&](const QString& idNum, const QString& item, const QString& when,
                    const QString& code, double amount, const QVariant& type = {}) {
        folder.addRow("Inventory.tbInvStockCard", {{"IdNum", idNum},
                                                   {"ItemID", item},
                                                   {"TransDate", when},
                                                   {"RefNum", "SC9"},
                                                   {"Quantity", 1},
                                                   {"Amount", amount},
                                                   {"SummaryCode", code},
                                                   {"TransactionKind", returned(code)},
                                                   {"CreditFlag", creditFlag(code)},
                                                   {"PatientType", type},
                                                   {"LocationID", "20"}});
    };
    // In range: SC-1 charged 100 and returned 50 on SC-A and charged 30 on SC-B, and SC-2O charged
    // 40. That is 4 rows and 100 - 50 + 30 + 40 = 120. The discount is 20% of 100 less 20% of 50 =
    // 10; SC-B and SC-2O's visit take none. SC-3 is not a senior and the 900 falls on the 13th, so
    // neither counts.
    post("SC-1", "SC-A", "2001-03-12 08:00:00", "PH", 100);
    post("SC-1", "SC-A", "2001-03-12 09:00:00", "PC", 50);
    post("SC-1", "SC-B", "2001-03-11 09:00:00", "PH", 30);
    post("SC-2O", "SC-A", "2001-03-12 10:00:00", "PH", 40, QStringLiteral("O"));
    post("SC-3", "SC-A", "2001-03-12 10:00:00", "PH", 70);
    post("SC-1", "SC-A", "2001-03-13 00:00:00", "PH", 900);

    auto inputs = [](const QString& supplier) {
        door::ReportInputs in;
        in.StartDate = "03/11/2001";
        in.EndDate = "03/12/2001";
        in.SupplierID = supplier;
        return in;
    };
    // With SC-S1 only SC-A's lines remain: 100 - 50 + 40 = 90 in 3 rows, with the same discount of
    // 10. An unknown supplier gives no rows and totals of 0.
    const struct {
        QString supplier;
        int rows;
        double amount, discount;
    } cases[] = {{"", 4, 120, 10}, {"SC-S1", 3, 90, 10}, {"NOSUCH", 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supplier.toStdString());
        auto w = open(27, inputs(c.supplier));
        ASSERT_TRUE(w->hasReport());
        const PageModel& model = w->viewer()->report();
        EXPECT_EQ(detailRows(model), c.rows);
        EXPECT_NEAR(total(model, "TotalAmount").toDouble(), c.amount, 0.001);
        EXPECT_NEAR(total(model, "TotalDiscount").toDouble(), c.discount, 0.001);
        // An empty report has no texts to check, so the loop moves on to the next case.
        if (c.rows == 0)
            continue;
        for (const QString& text :
             {QStringLiteral("SENIOR CITIZEN DISPENSED REPORT"), QStringLiteral("ALPHA PHARMA"),
              QStringLiteral("OSCA-0101"), QStringLiteral("SAN LORENZO GENERAL HOSPITAL")})
            EXPECT_TRUE(texts(model).contains(text)) << text.toStdString();
        // The second supplier's name must print only when no supplier is given.
        EXPECT_EQ(texts(model).contains("BETA DRUGS"), c.supplier.isEmpty());
        const QString looking = support::lookingFolder("reports");
        if (!looking.isEmpty() && c.supplier.isEmpty())
            writePdf(model, looking + QStringLiteral("/report-27.pdf"));
    }
}

} // namespace
