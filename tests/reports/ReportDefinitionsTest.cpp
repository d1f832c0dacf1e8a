// The viewer's own report files on the demo hospital: each shows the rows its data source should
// give, checked against SQL over the same rows.

#include "ViewerTest.h"

#include "platform/db/Connection.h"
#include "platform/report/PagePainter.h"
#include "support/Screenshot.h"

#include <QSet>

namespace {

using namespace platform::report;
using reportstest::ViewerTest;

class ReportDefinitionsTest : public ViewerTest {
protected:
    // The demo starts with no item at its critical level: five of them, with their suppliers, are
    // brought down to it, as postings would.
    void SetUp() override {
        ViewerTest::SetUp();
        folder.connection().execute(
            "UPDATE Inventory.tbinvent SET StockOnHand = CriticalLevel WHERE LocationID = '20' "
            "AND ItemStatus = '0' AND ItemID IN (SELECT m.ItemID FROM Inventory.tbInvMaster m "
            "WHERE m.SupplierID IS NOT NULL AND m.ItemStatus <> '1' ORDER BY m.ItemID LIMIT 5)");
    }

    // The detail rows a laid-out report printed, and the value of the named total.
    static int detailRows(const PageModel& model) {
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
    static QStringList texts(const PageModel& model) {
        QStringList all;
        for (const Page& page : model.pages)
            for (const PageItem& item : page.items)
                if (!item.text.isEmpty())
                    all << item.text;
        return all;
    }
    int count(const QString& sql, const QVariantList& params = {}) {
        return folder.query(sql, params).value(0, 0).toInt();
    }
};

TEST_F(ReportDefinitionsTest, EachReportShowsTheRowsOfItsDataSource) {
    const QString reference =
        folder.query("SELECT RefNum FROM Billing.tbPARSDocument ORDER BY RefNum LIMIT 1")
            .text("RefNum");
    const int admitted =
        count("SELECT count(*) FROM Patient_Data.tbPatient WHERE DischargeDate IS NULL");
    const int orders =
        count("SELECT count(*) FROM Station.tbNurseUnitDose u JOIN Patient_Data.tbPatient p "
              "ON p.IDNum = u.IdNum WHERE u.RecordStatus = 'A' AND p.DischargeDate IS NULL");
    const QString critical =
        "FROM Inventory.tbinvent i JOIN Inventory.tbInvMaster m ON m.ItemID = i.ItemID "
        "WHERE i.LocationID = '20' AND i.ItemStatus = '0' AND m.ItemStatus <> '1' "
        "AND i.StockOnHand <= i.CriticalLevel";
    const int criticalItems = count("SELECT count(*) " + critical);
    ASSERT_GT(admitted, 0);
    ASSERT_GT(orders, 0);
    ASSERT_GT(criticalItems, 1);

    auto verifying = [](const QString& refnum) {
        door::ReportInputs in;
        in.vlRefnum = refnum;
        return in;
    };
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
        SCOPED_TRACE(c.code);
        auto w = open(qint16(c.code), c.inputs);
        ASSERT_TRUE(w->hasReport());
        const PageModel& model = w->viewer()->report();
        EXPECT_EQ(detailRows(model), c.rows);
        EXPECT_EQ(total(model, c.total).toInt(), c.rows);
        for (const QString& text : c.shows)
            EXPECT_TRUE(texts(model).contains(text)) << text.toStdString();
        const QString looking = support::lookingFolder("reports");
        if (!looking.isEmpty() && c.rows > 0)
            writePdf(model, looking + QStringLiteral("/report-%1.pdf").arg(c.code));
    }
}

// The critical-stock report groups by supplier and asks for one supplier or all; the admission
// list counts each station's patients.
TEST_F(ReportDefinitionsTest, GroupsCountTheirOwnRows) {
    auto list = open(1);
    ASSERT_TRUE(list->hasReport());
    const PageModel& model = list->viewer()->report();
    const db::Recordset stations =
        folder.query("SELECT coalesce(s.Station, p.StationID) AS Station, count(*) AS N FROM "
                     "Patient_Data.tbPatient p "
                     "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID WHERE "
                     "p.DischargeDate IS NULL "
                     "GROUP BY 1 ORDER BY 1");
    QList<int> counted;
    for (const Page& page : model.pages)
        for (const PageItem& item : page.items)
            if (item.name == "StationCount")
                counted << item.value.toInt();
    QList<int> expected;
    for (const auto& row : stations.rows())
        expected << row.at(1).toInt();
    EXPECT_EQ(counted, expected);

    // One supplier: only its items.
    const QString supplier = folder
                                 .query("SELECT m.SupplierID FROM Inventory.tbinvent i JOIN "
                                        "Inventory.tbInvMaster m ON m.ItemID = i.ItemID "
                                        "WHERE i.LocationID = '20' AND i.StockOnHand <= "
                                        "i.CriticalLevel AND m.SupplierID IS NOT NULL "
                                        "AND m.ItemStatus <> '1' AND i.ItemStatus = '0' LIMIT 1")
                                 .text("SupplierID");
    ASSERT_FALSE(supplier.isEmpty());
    const db::Recordset rows =
        folder.connection().call("Inventory.Pharma_RptCriticalStock", {"20", supplier});
    ASSERT_GT(rows.recordCount(), 0);
    for (const auto& row : rows.rows())
        EXPECT_EQ(row.at(0).toString(), supplier);
}

} // namespace
