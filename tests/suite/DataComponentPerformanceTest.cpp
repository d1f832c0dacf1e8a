#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/demo/DemoHospital.h"
#include "platform/db/Connection.h"
#include "suite/ComponentNames.h"
#include "suite/PatientComponent.h"
#include "support/PharmacyTest.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// A hospital of 500 admitted patients with 10,000 pending request lines, made once.
class BoardLoadTest : public support::PharmacyTest {
protected:
    static void SetUpTestSuite() {
        hospitaldb::registerStandIns();
        dir = std::make_unique<QTemporaryDir>();
        const QString folder = dir->filePath("large");
        hospitaldb::initDataFolder(folder);
        connection = db::Connection::openFolder(folder);
        hospitaldb::DemoSize size;
        size.admittedPatients = 500;
        size.pendingRequests = 10000;
        size.stockCardLines = 2000;
        hospitaldb::fillDemo(*connection, size);
    }
    static void TearDownTestSuite() {
        connection.reset();
        dir.reset();
    }

    void SetUp() override {
        PharmacyTest::SetUp();
        patients = std::make_unique<suite::PatientComponent>(suite::names::PatientComponent);
        ASSERT_TRUE(patients->InitConnect(connection->connectionString()));
    }

    // The best of three reloads, in milliseconds.
    double bestReload(const QString& station, int option, int sort, const QString& kind) {
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            const db::Recordset rs = patients->LoadCommunication(station, "", option, sort, kind);
            best = std::min(best, timer.nsecsElapsed() / 1e6);
            EXPECT_GT(rs.recordCount(), 0);
        }
        return best;
    }

    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::shared_ptr<db::Connection> connection;
    std::unique_ptr<suite::PatientComponent> patients;
};

TEST_F(BoardLoadTest, WholeBoardReloadsWellWithinItsBudget) {
    const int pending = connection
                            ->open("SELECT count(*) AS n FROM Station.tbnursecommunicationfile "
                                   "WHERE RecordStatus = 'P'")
                            .field("n")
                            .toInt();
    ASSERT_GE(pending, 10000);

    const double sorted = bestReload("", 2, 2, "I");
    const double fifo = bestReload("", 2, 1, "I");
    const double station = bestReload("MW", 1, 2, "I");
    const double outPatients = bestReload("", 2, 2, "O");
    RecordProperty("sorted_ms", QString::number(sorted, 'f', 1).toStdString());
    RecordProperty("fifo_ms", QString::number(fifo, 'f', 1).toStdString());
    std::printf("LoadCommunication over %d pending lines: sorted %.1f ms, FIFO %.1f ms, one "
                "station %.1f ms, out-patients %.1f ms\n",
                pending, sorted, fifo, station, outPatients);
    EXPECT_LT(sorted, 100);
    EXPECT_LT(fifo, 100);
    EXPECT_LT(station, 100);
    EXPECT_LT(outPatients, 100);
}

// The request table and the patients are reached through their indexes, never scanned whole.
TEST_F(BoardLoadTest, BoardQueryUsesTheIndexes) {
    if (connection->engine() != db::Engine::SQLite)
        GTEST_SKIP() << "the server's planner chooses its own plans";
    QList<std::pair<QString, QVariantList>> statements;
    connection->setTrace([&](const QString& sql, const QVariantList& params) {
        statements.append({sql, params});
    });
    patients->LoadCommunication("", "", 2, 2, "I");
    patients->LoadCommunication("MW", "", 1, 1, "I");
    patients->LoadCommunication("", "", 2, 1, "O");
    connection->setTrace({});
    ASSERT_EQ(statements.size(), 3);

    for (const auto& [statement, params] : std::as_const(statements)) {
        const db::Recordset plan = connection->open("EXPLAIN QUERY PLAN " + statement, params);
        QStringList steps;
        for (int row = 0; row < plan.recordCount(); ++row)
            steps << plan.value(row, plan.fieldIndex("detail")).toString();
        const QString all = steps.join("\n");
        SCOPED_TRACE(all.toStdString());
        EXPECT_TRUE(all.contains("ixCommPending"));
        for (const QString& step : std::as_const(steps)) {
            // "r" is the grouping of the pending lines, read once as it is made.
            if (step.startsWith("SCAN ") && step != "SCAN r")
                ADD_FAILURE() << "a table read in full: " << step.toStdString();
        }
    }
}

} // namespace
