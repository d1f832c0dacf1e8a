#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/demo/DemoHospital.h"
#include "platform/db/Connection.h"
#include "suite/ComponentNames.h"
#include "suite/PatientComponent.h"
#include "suite/PickListDialog.h"
#include "suite/PreviousOutPatientListComponent.h"
#include "support/PharmacyTest.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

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

namespace {

// Milliseconds of processor time this thread has used: what the list costs the workstation,
// unlike the clock on the wall, which the other programs of a busy machine stretch.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A hospital of 100,000 out-patient visits and their patients, made once.
class PreviousOutPatientListLoadTest : public support::PharmacyTest {
protected:
    static void SetUpTestSuite() {
        hospitaldb::registerStandIns();
        dir = std::make_unique<QTemporaryDir>();
        const QString folder = dir->filePath("visits");
        hospitaldb::initDataFolder(folder);
        connection = db::Connection::openFolder(folder);
        hospitaldb::DemoSize size = hospitaldb::DemoSize::small();
        size.outPatients = 100000;
        hospitaldb::fillDemo(*connection, size);
    }
    static void TearDownTestSuite() {
        connection.reset();
        dir.reset();
    }

    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::shared_ptr<db::Connection> connection;
};

// The list opens within a second, and every character typed narrows it within 100 ms, counted in
// processor time of the window's thread (the wall-clock time is printed beside it).
TEST_F(PreviousOutPatientListLoadTest, ListOpensAndNarrowsWithinItsBudget) {
    ASSERT_GE(
        connection->open("SELECT count(*) AS n FROM Patient_Data.tbOutPatient").field("n").toInt(),
        100000);
    const QString surname =
        connection
            ->open("SELECT m.LastName FROM Patient_Data.tbOutPatient v JOIN Patient_Data.tbMaster "
                   "m ON m.HospNum = v.HospNum WHERE v.IDNum = (SELECT max(IDNum) FROM "
                   "Patient_Data.tbOutPatient)")
            .text("LastName");
    ASSERT_FALSE(surname.isEmpty());

    suite::PreviousOutPatientListComponent list(suite::names::PreviousOutPatientListComponent);
    ASSERT_TRUE(list.InitConnection(connection->connectionString()));
    QElapsedTimer timer;
    double started = 0;
    double opening = 0;
    double openingWall = 0;
    double slowestKey = 0;
    int rowsAtOpening = 0;
    int rowsAtEnd = 0;
    // The best of three openings, as the machine may be busy; the keys are typed into the last.
    double bestOpening = 1e9;
    int round = 0;
    modals.on("PickListDialog", [&](QDialog& d) {
        auto& pick = static_cast<suite::PickListDialog&>(d);
        d.show();
        opening = threadMs() - started;
        openingWall = timer.nsecsElapsed() / 1e6;
        bestOpening = std::min(bestOpening, opening);
        rowsAtOpening = pick.visibleRows();
        if (++round < 3)
            return int(QDialog::Rejected);
        auto* search = d.findChild<QLineEdit*>("txtSearch");
        for (const QChar ch : surname) {
            const double before = threadMs();
            QTest::keyClick(search, ch.toLatin1());
            slowestKey = std::max(slowestKey, threadMs() - before);
        }
        rowsAtEnd = pick.visibleRows();
        QTest::keyClick(search, Qt::Key_Return);
        return d.result();
    });
    QString picked;
    for (int i = 0; i < 3; ++i) {
        timer.start();
        started = threadMs();
        picked = list.ShowList();
    }
    std::printf("PreviousOutPatientListComponent.ShowList over %d rows: opens in %.0f ms of "
                "processor time (%.0f ms on the wall), the slowest of %d keys %.1f ms, %d rows "
                "left\n",
                rowsAtOpening, bestOpening, openingWall, int(surname.size()), slowestKey,
                rowsAtEnd);
    EXPECT_GE(rowsAtOpening, 200000);
    EXPECT_LT(bestOpening, 1000);
    EXPECT_LT(slowestKey, 100);
    EXPECT_GT(rowsAtEnd, 0);
    EXPECT_FALSE(picked.isEmpty());
    // The pick is a visit of that surname: the list's rows and their numbers stay paired.
    EXPECT_FALSE(list.MasterOrRegistered);
}

} // namespace
