// People's names print whole on one line in the reports that list them beside many other
// columns: the logbook's patient, station, doctor and dispenser, the discharge notices' patient,
// nurse and clearing employee.

#include "ViewerTest.h"

#include "platform/Clock.h"
#include "platform/report/PagePainter.h"
#include "support/Screenshot.h"

#include <QSet>

namespace {

using namespace platform::report;
using reportstest::ViewerTest;

class PrintedNamesTest : public ViewerTest {};

TEST_F(PrintedNamesTest, NamesPrintOnOneLine) {
    // The demo's longest dispenser and nurse names (each wrapped in the earlier columns) on every
    // line of the most charged item and on every notice.
    const QString item =
        folder
            .query("SELECT ItemID FROM Inventory.tbInvStockCard WHERE SummaryCode = 'PH' AND "
                   "LocationID = '20' GROUP BY ItemID ORDER BY count(*) DESC, ItemID LIMIT 1")
            .text("ItemID");
    ASSERT_FALSE(item.isEmpty());
    folder.exec("UPDATE PASSWORD.tbpasswordmain SET Name = 'DELA CRUZ, MARIA L.' "
                "WHERE EmployeeID = '1001'");
    folder.exec("UPDATE Inventory.tbInvStockCard SET UserID = '1001' WHERE ItemID = ?", {item});
    ASSERT_GT(folder.exec("UPDATE Station.tbDischargeNotice SET DischargeNurse = "
                          "'KRISTOFFER L. NAVARRO'"),
              0);

    door::ReportInputs logbook;
    const QDate today = platform::clock::today();
    logbook.StartDate = today.addYears(-5).toString("MM/dd/yyyy");
    logbook.EndDate = today.toString("MM/dd/yyyy");
    logbook.DrugCode = item;
    const struct {
        int code;
        door::ReportInputs inputs;
        QSet<QString> names; // the items that print people's (and stations') names
        QString longest;
    } cases[] = {
        {22, logbook, {"PatientName", "Station", "Doctor", "Dispenser"}, "DELA CRUZ, MARIA L."},
        {17, {}, {"PatientName", "Station", "Nurse", "ClearedBy"}, "KRISTOFFER L. NAVARRO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto w = open(qint16(c.code), c.inputs);
        ASSERT_TRUE(w->hasReport());
        const PageModel& model = w->viewer()->report();
        QStringList printed;
        for (const Page& page : model.pages)
            for (const PageItem& shown : page.items)
                if (shown.section == SectionKind::Detail && c.names.contains(shown.name)) {
                    printed << shown.text;
                    EXPECT_EQ(shown.runs.size(), 1)
                        << shown.name.toStdString() << ": " << shown.text.toStdString();
                }
        EXPECT_TRUE(printed.contains(c.longest)) << printed.join(" | ").toStdString();
        const QString looking = support::lookingFolder("reports");
        if (!looking.isEmpty())
            writePdf(model, looking + QStringLiteral("/names-%1.pdf").arg(c.code));
    }
}

} // namespace
