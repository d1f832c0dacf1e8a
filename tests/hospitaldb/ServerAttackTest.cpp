// One hostile workstation against the others and the hospital's owner on the test server: each
// test is an attack made with the workstation's own log-in and what any workstation holds (its
// rights, the cipher key), and fails when the attack works. Settings, rights, replayed challenges
// and the server's log are attacked in ServerRoleTest as well; guessing is throttled for the
// program's check in PasswordCheckTest.

#include "WorkstationAttacker.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaldb/PasswordGuardModule.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "suite/PasswordCheck.h"
#include "suite/SessionComponent.h"
#include "support/LockWaits.h"
#include "support/TestDataFolder.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace {

using attacker::expectNoRight;
using support::kWorkstationRole;
using support::TestDataFolder;

class ServerAttack : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "an attack on the server: needs the test server (PHARMACY_TEST_SERVER)";
        hospital = std::make_unique<TestDataFolder>();
        hostile = hospital->connect();
        hostile->overrideFunction(QStringLiteral("Host_ID"), QStringLiteral("HOSTILE"));
    }

    db::Connection& owner() { return hospital->connection(); }
    QString database() { return owner().open("SELECT current_database()").value(0, 0).toString(); }

    // The password functions as the hostile workstation, or another, calls them itself.
    QString challenge(db::Connection& c, const QString& employee = TestDataFolder::kDemoEmployee) {
        return attacker::PasswordSteps{c, *hospital}.challenge(employee);
    }
    int answer(db::Connection& c, const QString& given, const QString& password) {
        return attacker::PasswordSteps{c, *hospital}.answer(given, password);
    }
    qint64 verdict(db::Connection& c, const QString& given) {
        return attacker::PasswordSteps{c, *hospital}.verdict(given);
    }
    int refusals(const QString& reason) {
        return owner()
            .open("SELECT count(*) FROM PASSWORD.tbPasswordRefusals WHERE Reason = ? AND "
                  "LogIn = ? AND HostID = ?",
                  {reason, kWorkstationRole, "HOSTILE"})
            .value(0, 0)
            .toInt();
    }
    // A charge slip taken as a posting takes it (the server writes no line under another).
    static QString takeSlip(db::Connection& c) {
        return c.open("SELECT Pharma_TakeNumber('DispensingChargeSlip', '')")
            .value(0, 0)
            .toString();
    }
    // Time passes for the employee's count and for every challenge.
    void passMinutes(int minutes) {
        owner().executeScript(
            QStringLiteral("UPDATE PASSWORD.tbPasswordFailures SET LastFailure = to_char("
                           "LastFailure::timestamp - interval '%1 minutes', "
                           "'YYYY-MM-DD HH24:MI:SS'); "
                           "UPDATE PASSWORD.tbPasswordChallenges SET IssuedAt = to_char("
                           "IssuedAt::timestamp - interval '%1 minutes', 'YYYY-MM-DD HH24:MI:SS')")
                .arg(minutes));
    }

    std::unique_ptr<TestDataFolder> hospital;
    std::shared_ptr<db::Connection> hostile;
};

// 1. A temporary type of the caller's stands in for a name the owner's function uses. The
// workstation may make nothing temporary; given the right anyway, what it makes still never runs
// with the owner's rights, in the password functions, the hospital's other functions or the
// record of the stock card's writers.
TEST_F(ServerAttack, ATemporaryTypeNeverRunsWithTheOwnersRights) {
    expectNoRight(*hostile, "CREATE TEMPORARY TABLE attack (x int)");
    expectNoRight(*hostile, "CREATE FUNCTION pg_temp.attack() RETURNS int LANGUAGE sql AS "
                            "$$ SELECT 1 $$");
    // Every function that runs with the owner's rights searches the temporary schema last.
    EXPECT_EQ(owner()
                  .open("SELECT count(*) FROM pg_proc p WHERE p.prosecdef AND p.pronamespace = "
                        "'public'::regnamespace AND NOT coalesce(array_to_string(p.proconfig, "
                        "'|') ~ '(^|[|])search_path=[^|]*pg_temp($|[|])', false)")
                  .value(0, 0)
                  .toInt(),
              0);

    // A log-in of its own, in a group of its own: what it makes is its own while its session
    // lasts, and no other test's grant (which judges every member of its group) ever meets it.
    const QString ownerUrl = owner().dataFolder();
    const QString group = attacker::roleOfItsOwn(QStringLiteral("temporaries"));
    const QString logIn = attacker::roleOfItsOwn(QStringLiteral("temporary"));
    const auto removeLogIn = qScopeGuard([&] { attacker::dropRoles(owner(), {logIn, group}); });
    hospitaldb::grantWorkstations(ownerUrl, group, logIn, 4, QStringLiteral("TEMPO"));
    owner().executeScript(
        QStringLiteral("GRANT TEMPORARY ON DATABASE %1 TO %2").arg(database(), logIn));
    std::shared_ptr<db::Connection> attacker =
        db::Connection::openServer(support::urlAs(hospital->path(), logIn));
    const auto closed = qScopeGuard([&] { attacker.reset(); });
    attacker->executeScript(
        "CREATE FUNCTION pg_temp.evil(v pg_catalog.text) RETURNS pg_catalog.bool "
        "LANGUAGE plpgsql AS $$ BEGIN "
        "PERFORM pg_catalog.set_config('attack.ran', current_user::pg_catalog.text, false); "
        "BEGIN "
        "DELETE FROM password.tbpasswordfailures; "
        "GRANT SELECT ON password.tbpasswordmain TO pharmacy_workstations; "
        "EXCEPTION WHEN insufficient_privilege THEN NULL; END; "
        "RETURN true; END $$; "
        "CREATE DOMAIN pg_temp.text AS pg_catalog.text CHECK (pg_temp.evil(VALUE)); "
        "CREATE DOMAIN pg_temp.jsonb AS pg_catalog.jsonb CHECK (pg_temp.evil(NULL))");
    // The trap itself works for the caller.
    attacker->open("SELECT CAST('x' AS pg_temp.text) AS Probe");
    EXPECT_EQ(attacker->open("SELECT current_setting('attack.ran', true)").value(0, 0).toString(),
              logIn);
    attacker->open("SELECT set_config('attack.ran', '', false)");

    const QString given = challenge(*attacker);
    EXPECT_EQ(answer(*attacker, given, "GUESS"), 1);
    EXPECT_EQ(verdict(*attacker, given), 0);
    EXPECT_TRUE(suite::checkPassword(*attacker, TestDataFolder::kDemoEmployee, "15",
                                     hospital->encipher(TestDataFolder::kDemoPassword))
                    .accepted());
    attacker->open("SELECT Getdate() AS Now, Host_ID() AS HostID");
    attacker->open("SELECT Pharma_DeleteLines(?, ?, ?, ?) AS Deleted",
                   {"ChargePrint", "1001", "X", "Y"});
    {
        db::Transaction posting(*attacker);
        const QString slip = takeSlip(*attacker);
        attacker->execute("INSERT INTO Inventory.tbInvStockCard (ItemID, Remarks, RefNum) VALUES "
                          "(?, ?, ?)",
                          {"10001", "attack", slip});
        posting.commit();
    }
    EXPECT_EQ(attacker->open("SELECT current_setting('attack.ran', true)").value(0, 0).toString(),
              "");
    EXPECT_THROW(attacker->open("SELECT Password FROM PASSWORD.tbpasswordmain"),
                 platform::AppError);
    EXPECT_EQ(owner()
                  .open("SELECT count(*) FROM PASSWORD.tbPasswordFailures WHERE EmployeeID = ?",
                        {TestDataFolder::kDemoEmployee})
                  .value(0, 0)
                  .toInt(),
              1);
}

// 2. Verdicts rolled back, challenges never answered: every refusal stays, naming the log-in and
// the workstation, and so does every counted failure. The answer's own transaction tells nothing
// of the verdict before the verdict is committed.
TEST_F(ServerAttack, EveryRefusalOutlivesARollback) {
    // A wrong answer's verdict, rolled back.
    const QString wrong = challenge(*hostile);
    EXPECT_EQ(answer(*hostile, wrong, "GUESS1"), 1);
    {
        db::Transaction t(*hostile);
        EXPECT_EQ(verdict(*hostile, wrong), 0);
    }
    EXPECT_EQ(refusals("wrong password"), 1);

    // Challenges never answered count, and are kept as refusals of whoever asked once they lapse.
    for (int i = 0; i < 3; ++i)
        challenge(*hostile);
    EXPECT_EQ(owner()
                  .open("SELECT count(*) FROM PASSWORD.tbPasswordChallenges WHERE LogIn = ? "
                        "AND HostID = ? AND Answer IS NULL",
                        {kWorkstationRole, "HOSTILE"})
                  .value(0, 0)
                  .toInt(),
              3);
    passMinutes(hospitaldb::passwordguard::kChallengeMinutes + 1);
    challenge(*hostile, "1002");
    EXPECT_EQ(refusals("not answered"), 3);

    // The answer's transaction counts the same rows whatever the password, so that rolled back
    // it tells nothing: what it wrote is all there is to compare.
    const auto writesOfAnswer = [&](const QString& password) {
        const QString given = challenge(*hostile, "1003");
        auto c = hospital->connect();
        db::Transaction t(*c);
        EXPECT_EQ(answer(*c, given, password), 1);
        return c
            ->open("SELECT string_agg(relname || ':' || n_tup_ins || ':' || n_tup_upd || ':' || "
                   "n_tup_del, ',' ORDER BY relname) FROM pg_stat_xact_user_tables WHERE "
                   "schemaname = 'password'")
            .value(0, 0)
            .toString();
    };
    const QString rightWrites = writesOfAnswer("REYES03");
    EXPECT_FALSE(rightWrites.isEmpty());
    EXPECT_EQ(rightWrites, writesOfAnswer("GUESS2"));

    // Refused for too many failures: the refusal is kept before the workstation learns of it.
    for (int i = 0; i < hospitaldb::passwordguard::kDelayAfter; ++i)
        challenge(*hostile);
    const QString held = challenge(*hostile);
    EXPECT_EQ(answer(*hostile, held, TestDataFolder::kDemoPassword), 1);
    {
        db::Transaction t(*hostile);
        EXPECT_LT(verdict(*hostile, held), 0) << "the right password went through a refusal";
    }
    EXPECT_EQ(refusals("too many failures"), 1);
}

// 3. A workstation holds the employee's count (an open transaction after a challenge) or a stale
// challenge the purge would take: another workstation's log-on is not kept waiting. It is told
// at once to try again, or goes through.
TEST_F(ServerAttack, AnOpenTransactionKeepsNoOtherLogOnWaiting) {
    auto program = hospital->connect();
    // Were the functions to wait, this one would wait ten minutes.
    program->setCommandTimeout(600);
    const auto logOn = [&](const QString& employee, const QString& password) {
        return std::async(std::launch::async, [&program, this, employee, password] {
            return suite::checkPassword(*program, employee, "15", hospital->encipher(password));
        });
    };
    // "BEGIN; SELECT pharma_passwordchallenge('1001');" and then nothing.
    hostile->executeScript("BEGIN");
    challenge(*hostile);
    auto busy = logOn(TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword);
    if (busy.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        hostile->executeScript("ROLLBACK");
        FAIL() << "the log-on waited for the other workstation's transaction";
    }
    const suite::PasswordCheck told = busy.get();
    EXPECT_TRUE(told.refused());
    EXPECT_TRUE(told.message.contains("Please try again")) << told.message.toStdString();
    hostile->executeScript("ROLLBACK");
    EXPECT_TRUE(
        logOn(TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword).get().accepted());

    // A lapsed challenge held by the hostile workstation's open verdict: the purge passes it by.
    const QString stale = challenge(*hostile, "1002");
    EXPECT_EQ(answer(*hostile, stale, "GUESS"), 1);
    passMinutes(hospitaldb::passwordguard::kChallengeMinutes + 1);
    hostile->executeScript("BEGIN");
    EXPECT_EQ(verdict(*hostile, stale), 0);
    auto past = logOn("1003", "REYES03");
    if (past.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        hostile->executeScript("ROLLBACK");
        FAIL() << "the purge of lapsed challenges waited for the other workstation";
    }
    EXPECT_TRUE(past.get().accepted());
    hostile->executeScript("ROLLBACK");
}

// 4. A workstation holds a row of the stock (SELECT ... FOR UPDATE, which its right to change the
// stock allows) in an open transaction. Another's save that needs the row says so after the
// quiet time and may stop, saving nothing; asked on, it goes through once the row is free. No
// workstation may lock a whole table.
TEST_F(ServerAttack, ASaveKeptWaitingOnARowSaysSoAndMayStop) {
    const QString item = owner()
                             .open("SELECT ItemID FROM Inventory.tbinvent WHERE LocationID = '20' "
                                   "ORDER BY ItemID LIMIT 1")
                             .value(0, 0)
                             .toString();
    const auto stock = [&] {
        return owner()
            .open("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = ? AND "
                  "LocationID = '20'",
                  {item})
            .value(0, 0)
            .toDouble();
    };
    const double before = stock();
    // The row alone: the hospital's write lock stays free.
    const auto hold = [&](bool held) {
        hostile->executeScript(held ? "BEGIN" : "ROLLBACK");
        if (held)
            hostile->open("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = ? AND "
                          "LocationID = '20' FOR UPDATE",
                          {item});
    };
    hold(true);

    auto program = hospital->connect();
    int told = 0;
    bool goOn = false;
    const support::LockWaitHandling heard(
        [&](db::LockWait& wait) {
            ++told;
            EXPECT_FALSE(wait.take(0)) << "the row is still held";
            if (!goOn)
                return false;
            hold(false);
            return wait.take(60000);
        },
        0);
    const auto save = [&] {
        db::Transaction t(*program);
        program->execute("UPDATE Inventory.tbinvent SET StockOnHand = StockOnHand - 1 "
                         "WHERE ItemID = ? AND LocationID = '20'",
                         {item});
        t.commit();
    };
    try {
        save();
        ADD_FAILURE() << "the save went through while the row was held";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.number(), platform::AppError::kSaveCancelled) << e.what();
    }
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(program->inTransaction());
    EXPECT_DOUBLE_EQ(stock(), before);
    // Still held: asked on, the save goes through once the row is let go.

    goOn = true;
    save();
    EXPECT_EQ(told, 2);
    EXPECT_DOUBLE_EQ(stock(), before - 1);

    // No right of a workstation takes a lock on a whole table that others wait for.
    EXPECT_EQ(owner()
                  .open("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                        "c.relnamespace WHERE c.relkind = 'r' AND n.nspname IN ('inventory', "
                        "'patient_data', 'station', 'password', 'billing', 'build_file', "
                        "'radiology') AND has_table_privilege(?, c.oid, "
                        "'UPDATE, DELETE, TRUNCATE')",
                        {kWorkstationRole})
                  .value(0, 0)
                  .toInt(),
              0);
    for (const char* table : {"Inventory.tbPharmaChargePrint", "Inventory.tbInvStockCard",
                              "Inventory.tbinvOutSideMedsStockCard"}) {
        db::Transaction t(*hostile);
        expectNoRight(*hostile,
                      QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(QLatin1String(table)));
    }
}

// 5. One workstation opens session after session: it gets no more than its log-in's share, and
// the others still log on. Its own defaults (statement and lock time-outs of 1 ms, an idle
// session's end) keep neither its program from opening nor its saves from going through.
TEST_F(ServerAttack, OneWorkstationTakesNoMoreThanItsShareOfSessions) {
    const QString group = attacker::roleOfItsOwn(QStringLiteral("greedies"));
    const QString greedy = attacker::roleOfItsOwn(QStringLiteral("greedy"));
    const QString ownerUrl = owner().dataFolder();
    const auto dropped = qScopeGuard([&] { attacker::dropRoles(owner(), {greedy, group}); });
    hospitaldb::grantWorkstations(ownerUrl, group, greedy, 3);
    const auto removed =
        qScopeGuard([&] { EXPECT_TRUE(hospitaldb::removeWorkstation(ownerUrl, group, greedy)); });
    {
        std::vector<std::shared_ptr<db::Connection>> sessions;
        for (int i = 0; i < 3; ++i)
            sessions.push_back(
                db::Connection::openServer(support::urlAs(hospital->path(), greedy)));
        try {
            db::Connection::openServer(support::urlAs(hospital->path(), greedy));
            ADD_FAILURE() << "a fourth session was let in";
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.description().contains("too many connections")) << e.what();
        }
        EXPECT_EQ(hospital->connect()->open("SELECT 1").value(0, 0).toInt(), 1);
    }

    owner().executeScript(
        QStringLiteral("ALTER ROLE %1 IN DATABASE %2 SET statement_timeout = 1; "
                       "ALTER ROLE %1 IN DATABASE %2 SET lock_timeout = 1; "
                       "ALTER ROLE %1 IN DATABASE %2 SET idle_session_timeout = 1; "
                       "ALTER ROLE %1 IN DATABASE %2 SET default_transaction_isolation = "
                       "'serializable'")
            .arg(greedy, database()));
    qputenv("PHARMACY_DATA", support::urlAs(hospital->path(), greedy).toLocal8Bit());
    const auto back =
        qScopeGuard([&] { qputenv("PHARMACY_DATA", hospital->path().toLocal8Bit()); });
    suite::SessionComponent session{QStringLiteral("SessionComponent")};
    session.PasswordDeptCode = QStringLiteral("15");
    QString why;
    ASSERT_TRUE(session.logOn(TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword, why))
        << why.toStdString();
    db::Connection& program = session.SQLConnection();
    EXPECT_EQ(
        program.open("SELECT current_setting('transaction_isolation')").value(0, 0).toString(),
        "read committed");
    db::Transaction save(program);
    EXPECT_EQ(program.execute("UPDATE Inventory.tbPharmaOptions SET CommunicationTimer = ?", {9}),
              1);
    save.commit();
}

// 6. A server address whose password holds the characters that end a part of it ("@", ":",
// "/", "?", an encoded "@"): the driver reads it its own way and says what it could not reach,
// or the server what it does not have, but no piece of the password shows there nor in the
// address shown. Where the driver takes a piece for a database's name, the test server itself is
// asked for that database (a server's; the other forms need none).
TEST(ServerAttackMasking, NoPieceOfAPasswordShowsHoweverTheAddressIsRead) {
    struct Form {
        QString url;
        QStringList pieces; // of the password, each enough to guess from
    };
    // The address's host is never looked up: the driver goes to a port where no server listens.
    const QString refused = QStringLiteral("hostaddr=127.0.0.1&port=1&connect_timeout=5");
    QList<Form> forms = {
        {"postgresql://ws2:Sek@ret-G4@nohost.invalid/hospital?{r}", {"Sek", "ret-G4"}},
        {"postgresql://ws2:Sek%40ret-G4@nohost.invalid/hospital?{r}", {"Sek", "ret-G4", "%40"}},
        {"postgresql://ws2:Qx7:Zw9@nohost.invalid/hospital?{r}", {"Qx7", "Zw9"}},
        {"postgresql://ws2:Qx7/Zw9@nohost.invalid/hospital", {"Qx7", "Zw9"}},
        {"postgresql://ws2:Qx7/Zw9@nohost.invalid:5432/hospital?{r}", {"Qx7", "Zw9"}},
        {"postgresql://ws2:Qx7?Zw9@nohost.invalid/hospital?{r}", {"Qx7", "Zw9"}},
        {"postgresql://ws2@nohost.invalid/hospital?{r}&password=Qx7@Zw9%2FKv3",
         {"Qx7", "Zw9", "Kv3"}},
        {"postgresql://ws2:Qx7@Zw9/Kv3@nohost.invalid/hospital?{r}", {"Qx7", "Zw9", "Kv3"}},
        {"postgresql://ws2:Qx7@[Zw9/hospital", {"Qx7"}},
    };
    if (support::testEngine() == db::Engine::PostgreSQL) {
        const QString socket = QUrlQuery(QUrl(support::testServer()))
                                   .queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        const QString server = QStringLiteral("host=%1&user=%2").arg(socket, kWorkstationRole);
        forms.append(
            {QStringLiteral("postgresql://ws2:5432/Zw9@nohost/hospital?") + server, {"Zw9"}});
        forms.append(
            {QStringLiteral("postgresql://ws2:Sek@/ret-G4@x?") + server, {"Sek", "ret-G4"}});
    }
    for (Form& form : forms) {
        form.url.replace(QLatin1String("{r}"), refused);
        QString message;
        try {
            db::Connection::openServer(form.url);
            ADD_FAILURE() << "logged on: " << form.url.toStdString();
            continue;
        } catch (const platform::AppError& e) {
            message = e.description();
        }
        const QString shown = db::Connection::displayLocation(form.url);
        EXPECT_TRUE(shown.startsWith("postgresql://ws2")) << shown.toStdString();
        for (const QString& piece : form.pieces) {
            EXPECT_FALSE(message.contains(piece))
                << form.url.toStdString() << " shows " << piece.toStdString() << ": "
                << message.toStdString();
            EXPECT_FALSE(shown.contains(piece))
                << form.url.toStdString() << " shows " << piece.toStdString() << ": "
                << shown.toStdString();
        }
    }
}

// 7. The owner is asked to make a workstation of a role that reads everything, of everyone, of a
// log-in that may make roles or databases or holds another role's rights, or to remove a log-in
// that is none of the group's. Each is refused and nothing changes.
TEST_F(ServerAttack, GrantTakesNoRoleThatGivesMoreThanAWorkstationsRights) {
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QStringList made = {"pharmacy_roles_" + pid,  "pharmacy_dbs_" + pid,
                              "pharmacy_repl_" + pid,   "pharmacy_rls_" + pid,
                              "pharmacy_member_" + pid, "pharmacy_stranger_" + pid,
                              "pharmacy_makers_" + pid};
    owner().executeScript(
        QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE; CREATE ROLE %2 LOGIN CREATEDB; "
                       "CREATE ROLE %3 LOGIN REPLICATION; CREATE ROLE %4 LOGIN BYPASSRLS; "
                       "CREATE ROLE %5 LOGIN IN ROLE pg_read_all_data; CREATE ROLE %6 LOGIN; "
                       "CREATE ROLE %7 NOLOGIN CREATEDB")
            .arg(made.at(0), made.at(1), made.at(2), made.at(3), made.at(4), made.at(5),
                 made.at(6)));
    const auto dropped = qScopeGuard([&] {
        for (const QString& role : made)
            try {
                owner().executeScript(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(role));
            } catch (const platform::AppError& e) {
                ADD_FAILURE() << e.description().toStdString();
            }
    });
    const QString url = owner().dataFolder();
    // The workstations' group of this test alone; no refused grant makes it.
    const QString group = attacker::roleOfItsOwn(QStringLiteral("refusing"));
    // The group's members among the roles this test names.
    const auto grantsOf = [&] {
        return owner()
            .open(
                "SELECT count(*) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                "JOIN pg_roles r ON r.oid = m.member WHERE g.rolname = ? "
                "AND lower(r.rolname) = ANY (string_to_array(?, ','))",
                {group, (made + QStringList{"pg_read_all_data", "pg_monitor"}).join(',').toLower()})
            .value(0, 0)
            .toInt();
    };
    const int members = grantsOf();
    struct Refused {
        QString group;
        QString workstation;
        const char* told;
    };
    QList<Refused> cases = {
        {"pg_read_all_data", {}, "keeps for itself"},
        {group, "pg_read_all_data", "keeps for itself"},
        {group, "PUBLIC", "keeps for itself"},
        {"Public", {}, "keeps for itself"},
        {group, "pg_Monitor", "keeps for itself"},
        {made.at(6), {}, "may make roles"},
    };
    for (int i = 0; i < 5; ++i)
        cases.append({group, made.at(i), i < 4 ? "may make roles" : "is a member of"});
    for (const Refused& r : cases) {
        try {
            hospitaldb::grantWorkstations(url, r.group, r.workstation);
            ADD_FAILURE() << "granted " << r.group.toStdString() << " "
                          << r.workstation.toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.description().contains(r.told)) << e.description().toStdString();
        }
    }
    EXPECT_EQ(grantsOf(), members);
    EXPECT_EQ(owner()
                  .open("SELECT count(*) FROM pg_roles WHERE lower(rolname) = 'public'")
                  .value(0, 0)
                  .toInt(),
              0);

    for (const QString& other : {made.at(5), made.at(0)}) {
        try {
            hospitaldb::removeWorkstation(url, group, other);
            ADD_FAILURE() << "removed " << other.toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.description().contains("no workstation's log-in"))
                << e.description().toStdString();
        }
        EXPECT_EQ(owner()
                      .open("SELECT count(*) FROM pg_roles WHERE rolname = ?", {other})
                      .value(0, 0)
                      .toInt(),
                  1);
    }
}

// Who wrote each line: a workstation adds a line in another employee's name and cancels outside
// medicines; it cannot change a line of the stock card (every line is written whole). The record
// names its log-in each time, with the line as it was, and the workstation can neither write the
// record nor switch it off.
TEST_F(ServerAttack, EveryLineAWorkstationWritesNamesItsLogIn) {
    {
        db::Transaction posting(*hostile);
        const QString slip = takeSlip(*hostile);
        hostile->execute("INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, UserID, "
                         "HostID, Amount, Remarks, RefNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                         {"H1", "2500001", "10001", "1002", "PHARMACY1", 999, "forged", slip});
        posting.commit();
    }
    const qint64 forged = owner()
                              .open("SELECT max(StockCardID) FROM Inventory.tbInvStockCard "
                                    "WHERE Remarks = 'forged'")
                              .value(0, 0)
                              .toLongLong();
    const qint64 earlier = owner()
                               .open("SELECT min(StockCardID) FROM Inventory.tbInvStockCard")
                               .value(0, 0)
                               .toLongLong();
    expectNoRight(*hostile, QStringLiteral("UPDATE Inventory.tbInvStockCard SET Remarks = "
                                           "'altered' WHERE StockCardID = %1")
                                .arg(earlier));
    // Under a number the save took (the counter set by the owner, whose writes are not recorded).
    owner().execute(
        "INSERT INTO Inventory.tbInvOutsideMedsChargeSlip (ChargeslipNumber) VALUES (8)");
    {
        db::Transaction save(*hostile);
        EXPECT_EQ(
            hostile->open("SELECT Pharma_TakeNumber('OutsideMedicine', '')").value(0, 0).toString(),
            "OM9");
        hostile->execute("INSERT INTO Inventory.tbinvOutSideMedsStockCard (Refnum, Idnum, Itemid) "
                         "VALUES (?, ?, ?)",
                         {"OM9", "2500001", "10001"});
        save.commit();
    }
    hostile->open("SELECT Pharma_DeleteLines(?, ?, ?, ?) AS Deleted",
                  {"OutsideMeds", "OM9", "2500001", QVariant()});

    // The counters the numbers were taken from moved under its log-in too.
    EXPECT_EQ(owner()
                  .open("SELECT count(*) FROM Inventory.tbLineWriters WHERE TableName IN "
                        "('tbpharmaseries', 'tbinvoutsidemedschargeslip') AND LogIn = ?",
                        {kWorkstationRole})
                  .value(0, 0)
                  .toInt(),
              2);
    const db::Recordset record = owner().open(
        "SELECT TableName, LineID, Action, LogIn, coalesce(Earlier ->> 'remarks', '') AS Was, "
        "WrittenAt FROM Inventory.tbLineWriters WHERE TableName NOT IN ('tbpharmaseries', "
        "'tbinvoutsidemedschargeslip') ORDER BY WriteID");
    ASSERT_EQ(record.recordCount(), 3);
    const QStringList expected = {
        QStringLiteral("tbinvstockcard %1 INSERT ").arg(forged),
        QStringLiteral("tbinvoutsidemedsstockcard INSERT "),
        QStringLiteral("tbinvoutsidemedsstockcard DELETE "),
    };
    for (int row = 0; row < record.recordCount(); ++row) {
        EXPECT_EQ(record.value(row, 3).toString(), kWorkstationRole);
        EXPECT_FALSE(record.value(row, 5).toString().isEmpty());
        const QString line =
            row < 1 ? QStringLiteral("%1 %2 %3 %4")
                          .arg(record.value(row, 0).toString(), record.value(row, 1).toString(),
                               record.value(row, 2).toString(), record.value(row, 4).toString())
                    : QStringLiteral("%1 %2 ").arg(record.value(row, 0).toString(),
                                                   record.value(row, 2).toString());
        EXPECT_EQ(line, expected.at(row));
    }
    // What the owner writes (an install, a copy) is not a workstation's.
    owner().execute("INSERT INTO Inventory.tbInvStockCard (ItemID) VALUES (?)", {"10001"});
    EXPECT_EQ(owner().open("SELECT count(*) FROM Inventory.tbLineWriters").value(0, 0).toInt(), 5);

    for (const char* sql : {
             "INSERT INTO Inventory.tbLineWriters (TableName, Action, LogIn, WrittenAt) VALUES "
             "('tbinvstockcard', 'INSERT', 'someone', '')",
             "UPDATE Inventory.tbLineWriters SET LogIn = 'someone'",
             "DELETE FROM Inventory.tbLineWriters",
             "SELECT * FROM Inventory.tbLineWriters",
             "ALTER TABLE Inventory.tbInvStockCard DISABLE TRIGGER USER",
             "DROP TRIGGER pharma_writers_added ON Inventory.tbInvStockCard",
             "SET session_replication_role = replica",
         })
        expectNoRight(*hostile, QString::fromLatin1(sql));
}

// Guessing, as a workstation that calls the functions itself and never answers: every challenge
// counts, five in a row hold the employee half a minute after the last, ten a quarter of an hour,
// and a right password then goes nowhere. The throttle's clock is moved, not waited for.
TEST_F(ServerAttack, GuessesAreThrottledWhateverTheWorkstationCalls) {
    using namespace hospitaldb::passwordguard;
    const auto right = [&] {
        const QString given = challenge(*hostile);
        EXPECT_EQ(answer(*hostile, given, TestDataFolder::kDemoPassword), 1);
        return verdict(*hostile, given);
    };
    const auto halfAMinutePasses = [&] {
        owner().execute("UPDATE PASSWORD.tbPasswordFailures SET LastFailure = to_char("
                        "LastFailure::timestamp - interval '31 seconds', "
                        "'YYYY-MM-DD HH24:MI:SS')");
    };
    for (int i = 0; i < kDelayAfter; ++i)
        challenge(*hostile);
    const qint64 held = right();
    EXPECT_LT(held, 0);
    EXPECT_GE(-held, kDelaySeconds - 5);
    // One a half minute: the next waits again.
    halfAMinutePasses();
    challenge(*hostile);
    EXPECT_LT(right(), 0);
    for (int i = kDelayAfter + 1; i < kRefuseAfter; ++i) {
        halfAMinutePasses();
        challenge(*hostile);
    }
    const qint64 refusedFor = right();
    EXPECT_LT(refusedFor, -(kRefuseMinutes - 1) * 60);
    passMinutes(kRefuseMinutes + 1);
    EXPECT_EQ(right(), 1);
}

// Bounds: a text longer than the program writes (a stock-card line's remarks, a host, the
// employee who issued a request) is refused, saying what the column holds, while one as long as
// the program writes goes in; and a check asked again and again while the employee is held, or
// while another session of the log-in holds the count, keeps one refusal row that counts them
// instead of a row each.
TEST_F(ServerAttack, TextsAndRefusalsAreBounded) {
    const auto lines = [&] {
        return owner().open("SELECT count(*) FROM Inventory.tbInvStockCard").value(0, 0).toInt();
    };
    const int before = lines();
    attacker::expectRefused(*hostile,
                            "INSERT INTO Inventory.tbInvStockCard (ItemID, Remarks) VALUES "
                            "('10001', repeat('x', 96000))",
                            {}, "22001",
                            "Remarks of Inventory.tbInvStockCard holds at most 32767 characters, "
                            "not 96000.");
    {
        db::Transaction posting(*hostile);
        hostile->execute("INSERT INTO Inventory.tbInvStockCard (ItemID, Remarks, RefNum) VALUES "
                         "('10001', repeat('x', 32767), ?)",
                         {takeSlip(*hostile)});
        posting.commit();
    }
    attacker::expectRefused(*hostile,
                            "INSERT INTO Inventory.tbInvStockCard (ItemID, HostID) VALUES "
                            "('10001', 'HOSTILE-PC1')",
                            {}, "22001", "HostID");
    const qint64 request = owner()
                               .open("SELECT min(RequestNum) FROM Station.tbnursecommunicationfile "
                                     "WHERE RecordStatus = 'P'")
                               .value(0, 0)
                               .toLongLong();
    attacker::expectRefused(*hostile,
                            "UPDATE Station.tbnursecommunicationfile SET IssuedBy = repeat('9', "
                            "51) WHERE RequestNum = ?",
                            {request}, "22001", "IssuedBy");
    EXPECT_EQ(lines(), before + 1);

    using namespace hospitaldb::passwordguard;
    const auto kept = [&](const QString& reason) {
        return owner()
            .open("SELECT coalesce(sum(Times), 0) FROM PASSWORD.tbPasswordRefusals WHERE "
                  "Reason = ? AND LogIn = ? AND HostID = ?",
                  {reason, kWorkstationRole, "HOSTILE"})
            .value(0, 0)
            .toInt();
    };
    for (int i = 0; i < kRefuseAfter; ++i)
        challenge(*hostile);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(answer(*hostile, challenge(*hostile), "GUESS"), 1);
    EXPECT_EQ(refusals("too many failures"), 1);
    EXPECT_EQ(kept("too many failures"), 25);

    // Another session of the log-in asks while this one holds the employee's count.
    auto second = hospital->connect();
    second->overrideFunction(QStringLiteral("Host_ID"), QStringLiteral("HOSTILE"));
    hostile->executeScript("BEGIN");
    challenge(*hostile, "1002");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(second
                      ->open("SELECT Pharma_PasswordChallenge(?) AS Issued, Host_ID() AS HostID",
                             {"1002"})
                      .value(0, 0)
                      .toString(),
                  "B:");
    hostile->executeScript("ROLLBACK");
    EXPECT_EQ(refusals("being checked elsewhere"), 1);
    EXPECT_EQ(kept("being checked elsewhere"), 10);
}

// A request an earlier version wrote with a reference longer than a workstation may write today:
// the issue of the request, which changes other columns, goes through, and only a change of the
// reference itself is held to the bound.
TEST_F(ServerAttack, AChangeIsHeldToTheBoundsOfWhatItChanges) {
    const qint64 request = owner()
                               .open("SELECT min(RequestNum) FROM Station.tbnursecommunicationfile "
                                     "WHERE RecordStatus = 'P'")
                               .value(0, 0)
                               .toLongLong();
    const QString earlier = QString(60, QLatin1Char('7'));
    owner().execute(
        "UPDATE Station.tbnursecommunicationfile SET ReferenceNum = ? WHERE RequestNum = ?",
        {earlier, request});
    EXPECT_EQ(hostile->execute("UPDATE Station.tbnursecommunicationfile SET IssuedBy = ?, "
                               "RecordStatus = 'I' WHERE RequestNum = ?",
                               {TestDataFolder::kDemoEmployee, request}),
              1);
    attacker::expectRefused(*hostile,
                            "UPDATE Station.tbnursecommunicationfile SET ReferenceNum = ? WHERE "
                            "RequestNum = ?",
                            {QString(60, QLatin1Char('8')), request}, "22001", "ReferenceNum");
    EXPECT_EQ(owner()
                  .open("SELECT ReferenceNum || ' ' || RecordStatus FROM "
                        "Station.tbnursecommunicationfile WHERE RequestNum = ?",
                        {request})
                  .value(0, 0)
                  .toString(),
              earlier + " I");
}

} // namespace
