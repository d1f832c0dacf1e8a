// The employee picker searches at every keystroke: over a master file of 100,000 patients the
// search answers well within a keystroke's time.

#include "hospitaldb/BulkInsert.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "support/PharmacyTest.h"
#include "support/TestDataFolder.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// Starts from a schema with no rows, so the 100,000 patients below are the whole master file.
class EmployeeSearchPerformanceTest : public support::PharmacyTest {
protected:
    support::TestDataFolder folder{support::TestDataFolder::Content::Schema};
};

TEST_F(EmployeeSearchPerformanceTest, AnswersWithin50MsOverAHundredThousandPatients) {
    db::Connection& c = folder.connection();
    {
        // One transaction for all the rows, committed once after the flush.
        db::Transaction fill(c);
        hospitaldb::BulkInsert master(c, QStringLiteral("Patient_Data.tbMaster"),
                                      {QStringLiteral("HospNum"), QStringLiteral("LastName"),
                                       QStringLiteral("FirstName"), QStringLiteral("EmployeeID"),
                                       QStringLiteral("MasterAccountCode")});
        const QStringList lastNames = {QStringLiteral("SANTOS"), QStringLiteral("REYES"),
                                       QStringLiteral("CRUZ"),   QStringLiteral("BAUTISTA"),
                                       QStringLiteral("GARCIA"), QStringLiteral("MENDOZA")};
        for (int n = 0; n < 100000; ++n) {
            // One patient in fifty is an employee with an account.
            const bool employee = n % 50 == 0;
            // HospNum is "9" plus n in six zero-padded digits; for example, n = 42 gives
            // "9000042". The last name for n = 7 is REYES7 (7 % 6 picks REYES, 7 % 997 = 7).
            // Non-employees get null EmployeeID and account.
            master.add({QStringLiteral("9%1").arg(n, 6, 10, QLatin1Char('0')),
                        lastNames.at(n % lastNames.size()) + QString::number(n % 997),
                        QStringLiteral("NAME%1").arg(n), employee ? QVariant(n) : QVariant(),
                        employee ? QVariant(QStringLiteral("S%1").arg(n)) : QVariant()});
        }
        // The flush comes before the commit, so rows still buffered are written inside the
        // transaction.
        master.flush();
        fill.commit();
    }

    double worst = 0;
    for (const QString& text :
         {QString(), QStringLiteral("S"), QStringLiteral("SANTOS1"),
          QStringLiteral("REYES12, NAME"), QStringLiteral("9000"), QStringLiteral("ZZZ")}) {
        double best = 1e9;
        int rows = 0;
        // The best of three runs is kept, so a single slow first run does not decide the result.
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            const db::Recordset found =
                c.call(QStringLiteral("Inventory.Pharma_CompanySearchEmp"), {text});
            rows = found.recordCount();
            best = std::min(best, timer.nsecsElapsed() / 1e6);
        }
        std::printf("Pharma_CompanySearchEmp '%s': %d rows in %.1f ms\n", qPrintable(text), rows,
                    best);
        // worst is the slowest search text's best time; that is what the limit below judges.
        worst = std::max(worst, best);
        if (text.isEmpty()) {
            // An empty text lists every employee with an account: 100,000 / 50 = 2,000.
            EXPECT_EQ(rows, 2000);
        }
    }
    // The worst time is recorded in the test's XML report as well as printed.
    RecordProperty("worst_ms", QString::number(worst, 'f', 1).toStdString());
    EXPECT_LT(worst, 50);
}

} // namespace
