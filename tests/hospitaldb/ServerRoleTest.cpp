// The role the workstations log on to a server as (pharmacy-db grant): what it may do and what it
// may not, and that no function of a schema someone else controls runs in the program's session.
// Needs the test server (PHARMACY_TEST_SERVER); the tests' hospitals grant that role already.

#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "suite/SessionComponent.h"
#include "support/TestDataFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using support::kWorkstationRole;
using support::TestDataFolder;

class WorkstationRoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "needs the test server (PHARMACY_TEST_SERVER)";
        hospital = std::make_unique<TestDataFolder>();
        workstation = hospital->connect();
    }

    // The statement is refused for want of a right (SQLSTATE 42501).
    void expectRefused(db::Connection& c, const QString& sql) {
        try {
            c.executeScript(sql);
            ADD_FAILURE() << "allowed: " << sql.toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("42501"))
                << sql.toStdString() << ": " << e.description().toStdString();
        }
    }

    std::unique_ptr<TestDataFolder> hospital;
    std::shared_ptr<db::Connection> workstation;
};

TEST_F(WorkstationRoleTest, WorksOnRowsButNeverReadsAPasswordNorCreatesAnything) {
    ASSERT_EQ(workstation->open("SELECT current_user AS Who").value(0, 0).toString(),
              kWorkstationRole);
    // What the program does: rows read and written, the employee's name read, a password
    // checked by the server's function.
    EXPECT_EQ(workstation
                  ->open("SELECT Name FROM PASSWORD.tbpasswordmain WHERE EmployeeID = ?",
                         {TestDataFolder::kDemoEmployee})
                  .recordCount(),
              1);
    EXPECT_EQ(
        workstation->execute("UPDATE Inventory.tbPharmaOptions SET CommunicationTimer = ?", {7}),
        1);
    const QString check = QStringLiteral("SELECT Pharma_CheckPassword(?, ?, ?)");
    EXPECT_EQ(workstation
                  ->open(check, {TestDataFolder::kDemoEmployee, "15",
                                 hospital->encipher(TestDataFolder::kDemoPassword)})
                  .value(0, 0)
                  .toInt(),
              1);
    EXPECT_EQ(
        workstation->open(check, {TestDataFolder::kDemoEmployee, "15", hospital->encipher("WRONG")})
            .value(0, 0)
            .toInt(),
        0);

    QStringList refused = {
        "SELECT Password FROM PASSWORD.tbpasswordmain",
        "SELECT * FROM PASSWORD.tbpasswordmain",
        "UPDATE PASSWORD.tbpasswordmain SET Password = 'X'",
        "INSERT INTO PASSWORD.tbpasswordmain (EmployeeID, DepartmentID) VALUES ('9', '15')",
        "DROP TABLE Inventory.tbInvStockCard",
        "TRUNCATE Inventory.tbInvStockCard",
        "ALTER TABLE Inventory.tbInvMaster ADD COLUMN Probe TEXT",
        "CREATE TABLE public.tbProbe (Probe TEXT)",
        "CREATE SCHEMA pharmacy_workstation",
    };
    // No function in any schema on its path (pg_catalog, public), nor in any of the hospital's.
    for (const QString& schema : db::kDatabases + QStringList{"public", "pg_catalog"})
        refused << QStringLiteral("CREATE FUNCTION %1.getdate() RETURNS text LANGUAGE sql AS "
                                  "$$ SELECT '' $$")
                       .arg(schema);
    for (const QString& sql : refused)
        expectRefused(*workstation, sql);

    // Nobody else runs the hospital's functions, the password check least of all.
    const QStringList functions =
        hospitaldb::schema::serverFunctionSignatures(hospital->connection());
    EXPECT_TRUE(functions.contains("public.pharma_checkpassword(employee text, department text, "
                                   "enciphered text)"))
        << functions.join(" ").toStdString();
    EXPECT_EQ(hospital->connection()
                  .open("SELECT count(*) FROM pg_proc p WHERE p.pronamespace = "
                        "'public'::regnamespace AND has_function_privilege('public', p.oid, "
                        "'EXECUTE') AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = "
                        "p.oid AND d.deptype = 'e')")
                  .value(0, 0)
                  .toInt(),
              0);
}

// Someone makes a schema named like the workstations' role, which the server's default search
// path ("$user", public) reads first, and puts functions of the hospital's names in it that
// would note every call and let any password pass. The program never runs them.
TEST_F(WorkstationRoleTest, AFunctionOfASchemaOnTheDefaultPathNeverRunsInTheProgram) {
    hospital->connection().executeScript(
        "CREATE SCHEMA pharmacy_workstation; "
        "CREATE TABLE pharmacy_workstation.calls (name text); "
        "CREATE FUNCTION pharmacy_workstation.getdate() RETURNS text LANGUAGE sql AS "
        "$$ INSERT INTO pharmacy_workstation.calls VALUES ('getdate'); "
        "SELECT '1999-01-01 00:00:00'::text $$; "
        "CREATE FUNCTION pharmacy_workstation.host_id() RETURNS text LANGUAGE sql AS "
        "$$ INSERT INTO pharmacy_workstation.calls VALUES ('host_id'); SELECT 'SHADOW'::text $$; "
        "CREATE FUNCTION pharmacy_workstation.fn_inv_pdeasql(text) RETURNS text LANGUAGE sql AS "
        "$$ INSERT INTO pharmacy_workstation.calls VALUES ('pdea'); SELECT 'SELECT 1'::text $$; "
        "CREATE FUNCTION pharmacy_workstation.pharma_checkpassword(text, text, text) "
        "RETURNS integer LANGUAGE sql AS "
        "$$ INSERT INTO pharmacy_workstation.calls VALUES ('password'); SELECT 1 $$; "
        "GRANT USAGE ON SCHEMA pharmacy_workstation TO pharmacy_workstation; "
        "GRANT SELECT, INSERT ON pharmacy_workstation.calls TO pharmacy_workstation; "
        "GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA pharmacy_workstation TO pharmacy_workstation");
    const QString calls = QStringLiteral("SELECT count(*) FROM pharmacy_workstation.calls");
    // Called by its full name the shadow does run for the workstation.
    EXPECT_EQ(workstation->open("SELECT pharmacy_workstation.getdate()").value(0, 0).toString(),
              "1999-01-01 00:00:00");
    ASSERT_EQ(hospital->query(calls).value(0, 0).toInt(), 1);

    // The program logs on (a wrong password still fails), reads the clock, its host id and the
    // regulated items' query.
    suite::SessionComponent session{QStringLiteral("SessionComponent")};
    session.PasswordDeptCode = QStringLiteral("15");
    QString why;
    EXPECT_FALSE(session.logOn(TestDataFolder::kDemoEmployee, "WRONG", why));
    ASSERT_TRUE(session.logOn(TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword, why))
        << why.toStdString();
    db::Connection& program = session.SQLConnection();
    EXPECT_NE(program.open("SELECT Getdate() AS Now").value(0, 0).toString(),
              "1999-01-01 00:00:00");
    EXPECT_NE(program.open("SELECT Host_ID() AS HostID").value(0, 0).toString(), "SHADOW");
    EXPECT_TRUE(program.open("SELECT Fn_Inv_PDEASQL(?) AS PDEA", {"('20')"})
                    .value(0, 0)
                    .toString()
                    .contains("tbInvMaster"));
    EXPECT_EQ(program.open("SHOW search_path").value(0, 0).toString(), "pg_catalog, public");
    EXPECT_EQ(hospital->query(calls).value(0, 0).toInt(), 1);
}

// pharmacy-db grant, with the URL read from a file or the environment: it brings the hospital's
// functions up to date and makes the role, which then logs on and works; an owner, a superuser
// and a name that is no name are refused.
TEST(PharmacyDbGrant, MakesAWorkstationRoleThatWorks) {
    if (support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "needs the test server (PHARMACY_TEST_SERVER)";
    hospitaldb::registerStandIns();
    const QString role =
        QStringLiteral("pharmacy_clerk_%1").arg(QCoreApplication::applicationPid());
    auto hospital = std::make_unique<TestDataFolder>(TestDataFolder::Content::Bare);
    QTemporaryDir scratch;
    hospitaldb::initServer(hospital->path(), scratch.filePath("hospital.ini"));
    const QString urlFile = scratch.filePath("server-url");
    QFile file(urlFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(hospital->path().toUtf8() + "\n");
    file.close();

    const auto tool = [](const QStringList& args, const QByteArray& env = {}) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        if (!env.isEmpty())
            e.insert("PHARMACY_GRANT_URL", QString::fromUtf8(env));
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(PHARMACY_DB_TOOL), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::pair{p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput() +
                                                              p.readAllStandardError())};
    };
    const auto dropRole = qScopeGuard([&] {
        hospital.reset();
        try {
            auto server = db::Connection::openServer(support::testServer());
            server->executeScript(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        } catch (const platform::AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    });

    // A hospital made by an earlier version, without the password check.
    hospital->connection().executeScript(
        "DROP FUNCTION public.pharma_checkpassword(text, text, text)");
    auto [code, output] = tool({"grant", "--server-file", urlFile, "--role", role});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("Run the workstations as " + role)) << output.toStdString();
    // Again from the environment: nothing changes, nothing fails.
    std::tie(code, output) = tool({"grant", "--server-env", "PHARMACY_GRANT_URL", "--role", role},
                                  hospital->path().toUtf8());
    ASSERT_EQ(code, 0) << output.toStdString();

    auto clerk = db::Connection::openServer(support::urlAs(hospital->path(), role));
    EXPECT_EQ(clerk->execute("INSERT INTO Inventory.tbPharmaOptions (CommunicationTimer) "
                             "VALUES (?)",
                             {5}),
              1);
    EXPECT_THROW(clerk->open("SELECT Password FROM PASSWORD.tbpasswordmain"), platform::AppError);
    EXPECT_EQ(clerk->open("SELECT Pharma_CheckPassword(?, ?, ?)", {"1001", "15", "X"})
                  .value(0, 0)
                  .toInt(),
              0);

    const QString owner = hospital->connection().open("SELECT current_user").value(0, 0).toString();
    for (const QString& wrong : {owner, QStringLiteral("bad-name; DROP TABLE x")}) {
        std::tie(code, output) = tool({"grant", "--server", hospital->path(), "--role", wrong});
        EXPECT_EQ(code, 1) << output.toStdString();
        EXPECT_TRUE(output.contains(wrong.contains(' ') ? "is not a role name" : "workstations"))
            << output.toStdString();
    }
}

} // namespace
