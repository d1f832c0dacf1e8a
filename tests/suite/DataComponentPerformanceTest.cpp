/*
 * Load tests over large data folders, each built once per suite in a temporary directory and
 * shared by its tests through static members. The board suite counts, through the connection's
 * trace callback, the statements each LoadCommunication reload runs. On SQLite it also replays
 * them under EXPLAIN QUERY PLAN to see that the indexes are used. The out-patient suite checks
 * that the previous-out-patient list reads the database only to open, and then narrows in memory
 * as the surname is typed.
 */
#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/demo/DemoHospital.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/db/Connection.h"
#include "suite/ComponentNames.h"
#include "suite/PatientComponent.h"
#include "suite/PickListDialog.h"
#include "suite/PreviousOutPatientListComponent.h"
#include "support/PharmacyTest.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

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
    // The connection is released before the temporary directory, which deletes the folder it
    // opened.
    static void TearDownTestSuite() {
        connection.reset();
        dir.reset();
    }

    void SetUp() override {
        PharmacyTest::SetUp();
        patients = std::make_unique<suite::PatientComponent>(suite::names::PatientComponent);
        ASSERT_TRUE(patients->InitConnect(connection->connectionString()));
    }

    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::shared_ptr<db::Connection> connection;
    std::unique_ptr<suite::PatientComponent> patients;
};

// Every reload of the list, whole board or one station, sorted or first-in first-out, in- or
// out-patients, is one statement, whatever the number of pending lines.
TEST_F(BoardLoadTest, EveryReloadIsOneStatement) {
    // At least 10,000 pending lines confirms the fill took effect before the statement counts are
    // trusted.
    const int pending = connection
                            ->open("SELECT count(*) AS n FROM Station.tbnursecommunicationfile "
                                   "WHERE RecordStatus = 'P'")
                            .field("n")
                            .toInt();
    ASSERT_GE(pending, 10000);
    struct Reload {
        const char* station;
        int option;
        int sort;
        const char* kind;
    };
    for (const Reload& r : {Reload{"", 2, 2, "I"}, Reload{"", 2, 1, "I"}, Reload{"MW", 1, 2, "I"},
                            Reload{"", 2, 2, "O"}}) {
        int statements = 0;
        // The counter starts at zero for each reload. Clearing the trace with {} right after means
        // later queries are not counted.
        connection->setTrace([&](const QString&, const QVariantList&) { ++statements; });
        const db::Recordset rs =
            patients->LoadCommunication(r.station, "", r.option, r.sort, r.kind);
        connection->setTrace({});
        EXPECT_EQ(statements, 1) << r.station << " " << r.option << " " << r.sort << " " << r.kind;
        EXPECT_GT(rs.recordCount(), 0);
    }
}

// The request table and the patients are reached through their indexes, never scanned whole.
TEST_F(BoardLoadTest, BoardQueryUsesTheIndexes) {
    // EXPLAIN QUERY PLAN is SQLite's own form, so other engines skip the test.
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
        // Each traced statement is run again with its own parameters, and the plan's "detail"
        // column gives one step per row.
        const db::Recordset plan = connection->open("EXPLAIN QUERY PLAN " + statement, params);
        QStringList steps;
        for (int row = 0; row < plan.recordCount(); ++row)
            steps << plan.value(row, plan.fieldIndex("detail")).toString();
        const QString all = steps.join("\n");
        SCOPED_TRACE(all.toStdString());
        // Every plan must use ixCommPending, and any SCAN step other than the grouping "r" fails
        // the test.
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

constexpr int kVisits = 5000;

// A hospital of 5,000 out-patient visits and their patients, made once.
class PreviousOutPatientListLoadTest : public support::PharmacyTest {
protected:
    static void SetUpTestSuite() {
        hospitaldb::registerStandIns();
        dir = std::make_unique<QTemporaryDir>();
        const QString folder = dir->filePath("visits");
        hospitaldb::initDataFolder(folder);
        connection = db::Connection::openFolder(folder);
        hospitaldb::DemoSize size = hospitaldb::DemoSize::small();
        size.outPatients = kVisits;
        hospitaldb::fillDemo(*connection, size);
    }
    static void TearDownTestSuite() {
        connection.reset();
        dir.reset();
    }

    // Counts the rows of a table named by the caller, through the shared connection.
    int count(const char* table) {
        return connection->open(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table))
            .field("n")
            .toInt();
    }

    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::shared_ptr<db::Connection> connection;
};

// The list reads the patients and the visits once each, whatever their number, and lists each
// once; every character typed narrows it without reading the database again.
TEST_F(PreviousOutPatientListLoadTest, ListReadsEachTableOnceAndNarrowsInMemory) {
    ASSERT_GE(count("Patient_Data.tbOutPatient"), kVisits);
    // The surname belongs to the patient of the visit with the highest IDNum, so at least one
    // visit must match it when typed.
    const QString surname =
        connection
            ->open("SELECT m.LastName FROM Patient_Data.tbOutPatient v JOIN Patient_Data.tbMaster "
                   "m ON m.HospNum = v.HospNum WHERE v.IDNum = (SELECT max(IDNum) FROM "
                   "Patient_Data.tbOutPatient)")
            .text("LastName");
    ASSERT_FALSE(surname.isEmpty());

    suite::PreviousOutPatientListComponent list(suite::names::PreviousOutPatientListComponent);
    ASSERT_TRUE(list.InitConnection(connection->connectionString()));
    QStringList statements;
    connection->setTrace(
        [&](const QString& sql, const QVariantList&) { statements.append(sql.simplified()); });
    // The handler saves the statements run up to opening, types the surname one key at a time, and
    // requires no new statement before Return picks the current row.
    int rowsAtOpening = 0;
    int rowsAtEnd = 0;
    QStringList readToOpen;
    modals.on("PickListDialog", [&](QDialog& d) {
        auto& pick = static_cast<suite::PickListDialog&>(d);
        d.show();
        readToOpen = statements;
        rowsAtOpening = pick.visibleRows();
        auto* search = d.findChild<QLineEdit*>("txtSearch");
        for (const QChar ch : surname)
            QTest::keyClick(search, ch.toLatin1());
        rowsAtEnd = pick.visibleRows();
        EXPECT_EQ(statements, readToOpen) << "typing read the database";
        QTest::keyClick(search, Qt::Key_Return);
        return d.result();
    });
    const QString picked = list.ShowList();
    connection->setTrace({});
    // Opening takes exactly two statements, one for the patients and one for the visits.
    EXPECT_EQ(readToOpen.size(), 2) << readToOpen.join("\n").toStdString();
    // Each master-file patient and each visit gives one row, so the opening count is the sum of
    // the two tables.
    EXPECT_EQ(rowsAtOpening, count("Patient_Data.tbMaster") + count("Patient_Data.tbOutPatient"));
    EXPECT_GT(rowsAtEnd, 0);
    EXPECT_LT(rowsAtEnd, rowsAtOpening);
    EXPECT_FALSE(picked.isEmpty());
    // The pick is a visit of that surname: the list's rows and their numbers stay paired.
    EXPECT_FALSE(list.MasterOrRegistered);
}

} // namespace
