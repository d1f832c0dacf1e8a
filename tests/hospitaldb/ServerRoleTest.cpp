// The role the workstations log on to a server as (pharmacy-db grant): what it may do and what it
// may not, and that no function of a schema someone else controls runs in the program's session.
// Needs the test server (PHARMACY_TEST_SERVER); the tests' hospitals grant that role already.

#include "WorkstationAttacker.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaladmin/ServerInstall.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "suite/PasswordCheck.h"
#include "suite/SessionComponent.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>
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

    // The program logs on: a wrong password fails, then the right one logs on.
    static void logOnWrongThenRight(suite::SessionComponent& session) {
        session.PasswordDeptCode = QStringLiteral("15");
        QString why;
        EXPECT_FALSE(session.logOn(TestDataFolder::kDemoEmployee, "WRONG", why));
        EXPECT_TRUE(
            session.logOn(TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword, why))
            << why.toStdString();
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
    EXPECT_TRUE(suite::checkPassword(*workstation, TestDataFolder::kDemoEmployee, "15",
                                     hospital->encipher(TestDataFolder::kDemoPassword))
                    .accepted());
    EXPECT_FALSE(suite::checkPassword(*workstation, TestDataFolder::kDemoEmployee, "15",
                                      hospital->encipher("WRONG"))
                     .accepted());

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
        // Nor what no window does: the stock card rewritten or deleted, the item master
        // changed, the schema's version touched, the password guard's count read or cleared.
        "UPDATE Inventory.tbInvStockCard SET Amount = 0",
        "DELETE FROM Inventory.tbInvStockCard",
        "UPDATE Inventory.tbInvMaster SET ItemName = 'X'",
        "UPDATE Inventory.tbSchemaVersion SET Version = 0",
        "SELECT * FROM PASSWORD.tbPasswordFailures",
        "UPDATE PASSWORD.tbPasswordFailures SET Failures = 0",
        "DELETE FROM PASSWORD.tbPasswordRefusals",
        "SELECT * FROM PASSWORD.tbPasswordChallenges",
        // Nor a role's, nor the group's: settings, passwords, members.
        "ALTER ROLE pharmacy_workstations SET extra_float_digits = -15",
        "ALTER ROLE pharmacy_workstations LOGIN",
        "GRANT pharmacy_workstations TO pharmacy_workstation",
        "CREATE ROLE pharmacy_probe LOGIN",
    };
    // No function in any schema on its path (pg_catalog, public), nor in any of the hospital's.
    for (const QString& schema : db::kDatabases + QStringList{"public", "pg_catalog"})
        refused << QStringLiteral("CREATE FUNCTION %1.getdate() RETURNS text LANGUAGE sql AS "
                                  "$$ SELECT '' $$")
                       .arg(schema);
    for (const QString& sql : refused)
        attacker::expectNoRight(*workstation, sql);

    // Nobody else runs the hospital's functions, the password check least of all.
    const QStringList functions =
        hospitaldb::schema::serverFunctionSignatures(hospital->connection());
    EXPECT_TRUE(functions.contains("public.pharma_checkpassword(given_challenge text)"))
        << functions.join(" ").toStdString();
    EXPECT_TRUE(functions.contains("public.pharma_passwordchallenge(employee text)"))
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
        "CREATE FUNCTION pharmacy_workstation.pharma_passwordchallenge(text) "
        "RETURNS text LANGUAGE sql AS "
        "$$ INSERT INTO pharmacy_workstation.calls VALUES ('password'); SELECT 'C:x'::text $$; "
        "CREATE FUNCTION pharmacy_workstation.pharma_passwordanswer(text, text, text) "
        "RETURNS integer LANGUAGE sql AS "
        "$$ INSERT INTO pharmacy_workstation.calls VALUES ('password'); SELECT 1 $$; "
        "CREATE FUNCTION pharmacy_workstation.pharma_checkpassword(text) "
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
    logOnWrongThenRight(session);
    ASSERT_TRUE(session.Connected());
    db::Connection& program = session.SQLConnection();
    EXPECT_NE(program.open("SELECT Getdate() AS Now").value(0, 0).toString(),
              "1999-01-01 00:00:00");
    EXPECT_NE(program.open("SELECT Host_ID() AS HostID").value(0, 0).toString(), "SHADOW");
    EXPECT_TRUE(program.open("SELECT Fn_Inv_PDEASQL(?) AS PDEA", {"('20')"})
                    .value(0, 0)
                    .toString()
                    .contains("tbInvMaster"));
    EXPECT_EQ(program.open("SHOW search_path").value(0, 0).toString(), "pg_catalog,public,pg_temp");
    EXPECT_EQ(hospital->query(calls).value(0, 0).toInt(), 1);
}

// pharmacy-db grant, with the URL read from a file or the environment: it brings a hospital of
// an earlier version up to this one's tables and functions, makes the group and a workstation's
// log-in in it, which then logs on and works holding nothing of its own, and removes that log-in
// again. An owner, a group that logs on and a name that is no name are refused.
TEST(PharmacyDbGrant, MakesTheGroupAndAWorkstationsOwnLogIn) {
    if (support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "needs the test server (PHARMACY_TEST_SERVER)";
    hospitaldb::registerStandIns();
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString group = "pharmacy_group_" + pid;
    const QString clerk = "pharmacy_clerk_" + pid;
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
        support::waitForEnd(p, QStringLiteral("pharmacy-db %1 to end").arg(args.value(0)));
        return std::pair{p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput() +
                                                              p.readAllStandardError())};
    };
    const auto dropRoles = qScopeGuard([&] {
        hospital.reset();
        try {
            auto server = db::Connection::openServer(support::testServer());
            server->executeScript(
                QStringLiteral("DROP ROLE IF EXISTS %1; DROP ROLE IF EXISTS %2").arg(clerk, group));
        } catch (const platform::AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    });

    // A hospital made by an earlier version: the old password check, no password guard.
    db::Connection& owner = hospital->connection();
    owner.executeScript(
        "DROP TABLE PASSWORD.tbPasswordFailures, PASSWORD.tbPasswordRefusals, "
        "PASSWORD.tbPasswordChallenges; "
        "DROP FUNCTION public.pharma_passwordchallenge(text), "
        "public.pharma_passwordanswer(text, text, text), public.pharma_checkpassword(text); "
        "CREATE FUNCTION public.pharma_checkpassword(employee text, department text, "
        "enciphered text) RETURNS integer LANGUAGE sql AS $$ SELECT 1 $$");
    auto [code, output] =
        tool({"grant", "--server-file", urlFile, "--role", group, "--workstation", clerk});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("Run that workstation as " + clerk)) << output.toStdString();
    // Named for the first time, the log-in is the workstation of its own name.
    EXPECT_TRUE(output.contains("host " + clerk.toUpper().left(10))) << output.toStdString();
    EXPECT_EQ(
        owner
            .open("SELECT count(*) FROM information_schema.tables WHERE table_schema = ? "
                  "AND table_name IN (?, ?, ?)",
                  {"password", "tbpasswordfailures", "tbpasswordrefusals", "tbpasswordchallenges"})
            .value(0, 0)
            .toInt(),
        3);
    EXPECT_FALSE(hospitaldb::schema::serverFunctionSignatures(owner).contains(
        "public.pharma_checkpassword(employee text, department text, enciphered text)"));
    // Again from the environment: nothing changes, nothing fails.
    std::tie(code, output) = tool(
        {"grant", "--server-env", "PHARMACY_GRANT_URL", "--role", group, "--workstation", clerk},
        hospital->path().toUtf8());
    ASSERT_EQ(code, 0) << output.toStdString();

    auto workstation = db::Connection::openServer(support::urlAs(hospital->path(), clerk));
    EXPECT_EQ(workstation->execute("INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum) "
                                   "VALUES (?, ?)",
                                   {"1001", "00100001"}),
              1);
    EXPECT_THROW(workstation->open("SELECT Password FROM PASSWORD.tbpasswordmain"),
                 platform::AppError);
    EXPECT_FALSE(suite::checkPassword(*workstation, "1001", "15", "X").accepted());
    // Everything it may do is the group's.
    EXPECT_EQ(owner
                  .open("SELECT count(*) FROM information_schema.role_table_grants "
                        "WHERE grantee = ?",
                        {clerk})
                  .value(0, 0)
                  .toInt(),
              0);
    EXPECT_GT(owner
                  .open("SELECT count(*) FROM information_schema.role_table_grants "
                        "WHERE grantee = ?",
                        {group})
                  .value(0, 0)
                  .toInt(),
              50);

    const QString ownerRole = owner.open("SELECT current_user").value(0, 0).toString();
    struct Refused {
        QStringList args;
        const char* told;
    };
    for (const Refused& r : {
             Refused{{"--role", ownerRole}, "workstations need a role of their own"},
             Refused{{"--role", group, "--workstation", ownerRole},
                     "workstations need a role of their own"},
             Refused{{"--role", clerk}, "logs on"},
             Refused{{"--role", group, "--workstation", "bad-name; DROP TABLE x"},
                     "is not a role name"},
             Refused{{"--role", group, "--workstation", clerk, "--host", "PC 1;"},
                     "is not a host id"},

         }) {
        std::tie(code, output) = tool(QStringList{"grant", "--server", hospital->path()} + r.args);
        EXPECT_EQ(code, 1) << output.toStdString();
        EXPECT_TRUE(output.contains(r.told)) << output.toStdString();
    }

    workstation.reset();
    std::tie(code, output) =
        tool({"grant", "--server-file", urlFile, "--role", group, "--remove-workstation", clerk});
    ASSERT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("was dropped")) << output.toStdString();
    EXPECT_EQ(
        owner.open("SELECT count(*) FROM pg_roles WHERE rolname = ?", {clerk}).value(0, 0).toInt(),
        0);
    EXPECT_THROW(db::Connection::openServer(support::urlAs(hospital->path(), clerk)),
                 platform::AppError);
}

// A second workstation with a log-in of its own gives itself settings and a password: none of it
// reaches the first, which it cannot change either, and both work as the program expects.
TEST_F(WorkstationRoleTest, OneWorkstationsSettingsAndPasswordTouchNoOther) {
    // A log-in of its own in a group of its own: no other test's grant meets what it does.
    const QString group = attacker::roleOfItsOwn(QStringLiteral("others"));
    const QString other = attacker::roleOfItsOwn(QStringLiteral("other"));
    const QString ownerUrl = hospital->connection().dataFolder();
    const auto dropped = qScopeGuard([&] {
        attacker::dropRoles(hospital->connection(), {other, group});
    });
    hospitaldb::grantWorkstations(ownerUrl, group, other);
    const auto removed =
        qScopeGuard([&] { EXPECT_TRUE(hospitaldb::removeWorkstation(ownerUrl, group, other)); });
    {
        auto hostile = db::Connection::openServer(support::urlAs(hospital->path(), other));
        hostile->executeScript(
            QStringLiteral("ALTER ROLE %1 SET extra_float_digits = -15; "
                           "ALTER ROLE %1 SET default_transaction_read_only = on; "
                           "ALTER ROLE %1 PASSWORD 'changed'")
                .arg(other));
        for (const char* sql : {"ALTER ROLE pharmacy_workstation SET extra_float_digits = -15",
                                "ALTER ROLE pharmacy_workstation PASSWORD 'changed'",
                                "ALTER ROLE pharmacy_workstation IN DATABASE postgres "
                                "SET default_transaction_read_only = on"})
            attacker::expectNoRight(*hostile, QString::fromLatin1(sql));
    }
    // Each works: its own defaults change nothing the program reads or writes.
    for (const QString& url : {hospital->path(), support::urlAs(hospital->path(), other)}) {
        auto c = db::Connection::openServer(url);
        EXPECT_DOUBLE_EQ(
            c->open("SELECT CAST(2.5 AS DOUBLE PRECISION) * 6 AS Amount").value(0, 0).toDouble(),
            15.0);
        db::Transaction t(*c);
        EXPECT_EQ(c->execute("UPDATE Inventory.tbPharmaOptions SET CommunicationTimer = ?", {3}),
                  1);
        t.commit();
    }
}

// Whatever defaults the role or the database give the session, the program reads and writes
// values in one form: a REAL as it is stored, times as ISO text in this workstation's zone,
// text as written, and a save is saved.
TEST_F(WorkstationRoleTest, ARolesDefaultsChangeNothingTheProgramReadsOrWrites) {
    db::Connection& owner = hospital->connection();
    const QString database = owner.open("SELECT current_database()").value(0, 0).toString();
    owner.executeScript(
        QStringLiteral(
            "ALTER ROLE pharmacy_workstation IN DATABASE %1 SET extra_float_digits = -15; "
            "ALTER ROLE pharmacy_workstation IN DATABASE %1 "
            "SET default_transaction_read_only = on; "
            "ALTER ROLE pharmacy_workstation IN DATABASE %1 SET DateStyle = 'SQL, DMY'; "
            "ALTER ROLE pharmacy_workstation IN DATABASE %1 "
            "SET IntervalStyle = 'sql_standard'; "
            "ALTER ROLE pharmacy_workstation IN DATABASE %1 "
            "SET TimeZone = 'Pacific/Kiritimati'; "
            "ALTER ROLE pharmacy_workstation IN DATABASE %1 "
            "SET standard_conforming_strings = off; "
            "ALTER DATABASE %1 SET extra_float_digits = -10")
            .arg(database));
    auto program = hospital->connect();
    const db::Recordset read = program->open(
        "SELECT CAST(2.5 AS DOUBLE PRECISION) * 6 AS Amount, CAST(0.1 AS DOUBLE PRECISION) AS "
        "Tenth, CAST('2026-03-05 14:20:05' AS TIMESTAMP) AS Moment, "
        "CAST('1 day 02:00:00' AS INTERVAL) AS Span, 'C:\\new' AS Path, "
        "current_setting('TimeZone') AS Zone");
    EXPECT_DOUBLE_EQ(read.field("Amount").toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(read.field("Tenth").toDouble(), 0.1);
    EXPECT_EQ(read.text("Moment"), "2026-03-05 14:20:05");
    EXPECT_EQ(read.text("Span"), "1 day 02:00:00");
    EXPECT_EQ(read.text("Path"), "C:\\new");
    EXPECT_EQ(read.text("Zone"), QString::fromLatin1(QTimeZone::systemTimeZoneId()));

    const db::Recordset line =
        program->open("SELECT Amount FROM Inventory.tbInvStockCard WHERE Amount <> round(Amount) "
                      "ORDER BY StockCardID LIMIT 1");
    ASSERT_EQ(line.recordCount(), 1);
    EXPECT_EQ(line.field("Amount").toDouble(),
              owner
                  .open("SELECT Amount FROM Inventory.tbInvStockCard WHERE Amount <> "
                        "round(Amount) ORDER BY StockCardID LIMIT 1")
                  .field("Amount")
                  .toDouble());
    db::Transaction save(*program);
    EXPECT_EQ(program->execute("UPDATE Inventory.tbPharmaOptions SET CommunicationTimer = ?", {4}),
              1);
    save.commit();
    EXPECT_EQ(
        owner.open("SELECT CommunicationTimer FROM Inventory.tbPharmaOptions").value(0, 0).toInt(),
        4);
}

// A hostile workstation calls the password functions itself and rolls back what it dislikes:
// every challenge it was given still counts, an answer and its verdict never share a
// transaction, and a challenge gives one verdict however often the verdict is rolled back.
TEST_F(WorkstationRoleTest, RollingBackTakesBackNoFailureAndGivesNoSecondGuess) {
    const QString employee = TestDataFolder::kDemoEmployee;
    const attacker::PasswordSteps steps{*workstation, *hospital};
    const auto challenge = [&] { return steps.challenge(employee); };
    const auto answer = [&](const QString& given, const QString& password) {
        return steps.answer(given, password);
    };
    const auto verdict = [&](const QString& given) { return steps.verdict(given); };
    const auto failures = [&] {
        return hospital
            ->query("SELECT Failures FROM PASSWORD.tbPasswordFailures WHERE "
                    "EmployeeID = ?",
                    {employee})
            .value(0, 0)
            .toInt();
    };

    // All three in one transaction: the right password is no verdict.
    {
        db::Transaction t(*workstation);
        const QString given = challenge();
        EXPECT_EQ(answer(given, TestDataFolder::kDemoPassword), 0);
        EXPECT_EQ(verdict(given), 0);
    }
    // Answer and verdict in one transaction: none either, and the answer goes with it.
    const QString given = challenge();
    EXPECT_EQ(failures(), 1);
    {
        db::Transaction t(*workstation);
        EXPECT_EQ(answer(given, "GUESS1"), 1);
        EXPECT_EQ(verdict(given), 0);
    }
    // One answer: its verdict rolled back is the same verdict again, and no second answer is
    // taken.
    EXPECT_EQ(answer(given, "GUESS2"), 1);
    {
        db::Transaction t(*workstation);
        EXPECT_EQ(verdict(given), 0);
    }
    EXPECT_EQ(answer(given, TestDataFolder::kDemoPassword), 0);
    EXPECT_EQ(verdict(given), 0);
    EXPECT_EQ(verdict(given), 0);
    EXPECT_EQ(failures(), 1);

    // The program's own check still works, and clears the count.
    const QString right = challenge();
    EXPECT_EQ(answer(right, TestDataFolder::kDemoPassword), 1);
    EXPECT_EQ(verdict(right), 1);
    EXPECT_EQ(failures(), 0);
}

// With every statement logged, the log-on leaves neither the password nor the form the password
// table keeps in the server's log: what the server logs of it is a challenge and a hash of it.
TEST_F(WorkstationRoleTest, NoPasswordReachesTheServersLog) {
    db::Connection& owner = hospital->connection();
    const QFileInfo log(
        QDir(owner.open("SELECT current_setting('data_directory')").value(0, 0).toString() + "/..")
            .absoluteFilePath("server.log"));
    ASSERT_TRUE(log.isReadable()) << "the test server's log is not at "
                                  << log.absoluteFilePath().toStdString();
    const QString database = owner.open("SELECT current_database()").value(0, 0).toString();
    owner.executeScript(QStringLiteral("ALTER ROLE pharmacy_workstation IN DATABASE %1 "
                                       "SET log_statement = 'all'")
                            .arg(database));
    const qint64 before = log.size();

    suite::SessionComponent session{QStringLiteral("SessionComponent")};
    logOnWrongThenRight(session);
    ASSERT_TRUE(session.Connected());
    // The server writes a statement's line before it answers it.
    QFile file(log.absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    file.seek(before);
    const QString logged = QString::fromUtf8(file.readAll());
    ASSERT_TRUE(logged.contains("pharma_passwordanswer", Qt::CaseInsensitive))
        << "the log-on was not logged";
    ASSERT_TRUE(logged.contains("parameters: $1 = '")) << "no value was logged";
    for (const QString& secret :
         {QString(TestDataFolder::kDemoPassword), hospital->encipher(TestDataFolder::kDemoPassword),
          QStringLiteral("WRONG"), hospital->encipher("WRONG")})
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
}

} // namespace
