// A hostile workstation against the others' log-ons, saves and sessions on the test server, and
// against the owner's terminal: each test is an attack made with a workstation's own log-in (its
// rights, its own role's settings) and fails when the attack works. The hostile workstation has a
// log-in of its own; the program it attacks logs on as the tests' workstation log-in.

#include "ToolRun.h"
#include "WorkstationAttacker.h"
#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaldb/PasswordGuardModule.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "suite/PasswordCheck.h"
#include "support/LockWaits.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <utility>

namespace {

using support::kWorkstationRole;
using support::TestDataFolder;
using tooltest::runTool;

class ServerWaitsAttack : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "an attack on the server: needs the test server (PHARMACY_TEST_SERVER)";
        hospital = std::make_unique<TestDataFolder>();
        // A group of its own, so that the tests' group keeps its members whatever runs beside.
        const QString pid = QString::number(QCoreApplication::applicationPid());
        hostileGroup = "pharmacy_hostiles_" + pid;
        hostileRole = "pharmacy_hostile_" + pid;
        hospitaldb::grantWorkstations(ownerUrl(), hostileGroup, hostileRole);
        hostile = db::Connection::openServer(hostileUrl());
        hostile->overrideFunction(QStringLiteral("Host_ID"), QStringLiteral("HOSTILE"));
        program = hospital->connect();
    }
    // The roles hold rights on the test's database alone: they go once it has gone.
    void TearDown() override {
        if (!hospital)
            return;
        hostile.reset();
        program.reset();
        hospital.reset();
        try {
            db::Connection::openServer(support::testServer())
                ->executeScript(QStringLiteral("DROP ROLE IF EXISTS %1; DROP ROLE IF EXISTS %2")
                                    .arg(hostileRole, hostileGroup));
        } catch (const platform::AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }

    db::Connection& owner() { return hospital->connection(); }
    QString ownerUrl() { return owner().dataFolder(); }
    QString hostileUrl() const { return support::urlAs(hospital->path(), hostileRole); }

    // The program's password check, as the log-on runs it, at a workstation's log-in.
    suite::PasswordCheck logOn(db::Connection& c, const QString& employee,
                               const QString& password) {
        return suite::checkPassword(c, employee, QStringLiteral("15"),
                                    hospital->encipher(password));
    }
    int refusals(const QString& reason, const QString& logIn) {
        return owner()
            .open("SELECT count(*) FROM PASSWORD.tbPasswordRefusals WHERE Reason = ? AND LogIn = ?",
                  {reason, logIn})
            .value(0, 0)
            .toInt();
    }

    // The lock-wait handler of the program's main while the test lives, told at once: it keeps
    // what it was told and answers as `answer` says.
    struct ToldWaits {
        int told = 0;
        QStringList holders;
        std::function<bool(db::LockWait&)> answer = [](db::LockWait&) { return false; };
    };
    support::LockWaitHandling hearWaits(ToldWaits& waits) {
        return support::LockWaitHandling(
            [&waits](db::LockWait& wait) {
                ++waits.told;
                waits.holders << wait.holder();
                return waits.answer(wait);
            },
            0);
    }

    // The hostile workstation asks for `challenges` challenges of the employee and never answers,
    // half a minute apart once he is held between them: each counts a failure.
    void holdByGuessing(const attacker::PasswordSteps& steps, const QString& employee,
                        int challenges) {
        for (int i = 0; i < challenges; ++i) {
            if (i >= hospitaldb::passwordguard::kDelayAfter)
                owner().execute("UPDATE PASSWORD.tbPasswordFailures SET LastFailure = to_char("
                                "LastFailure::timestamp - interval '31 seconds', "
                                "'YYYY-MM-DD HH24:MI:SS')");
            steps.challenge(employee);
        }
    }

    // Whether the session `session`, which runs `work` (another thread's), is seen queued for a
    // lock in the server's lock table before the work ends. Queued or ended, whichever comes
    // first, is waited for; a deadline keeps a hung run from hanging the test.
    template <typename T> bool seenQueued(const QVariant& session, const std::future<T>& work) {
        return support::seenBeforeItEnds(
            work,
            [&] {
                return owner()
                           .open("SELECT count(*) FROM pg_catalog.pg_locks WHERE NOT granted "
                                 "AND pid = ?",
                                 {session})
                           .value(0, 0)
                           .toInt() > 0;
            },
            QStringLiteral("the second check to end or to queue for a lock"));
    }

    std::unique_ptr<TestDataFolder> hospital;
    QString hostileGroup;
    QString hostileRole;
    std::shared_ptr<db::Connection> hostile;
    std::shared_ptr<db::Connection> program;
};

void expectCancelled(const std::function<void()>& save) {
    try {
        save();
        ADD_FAILURE() << "it went through while another workstation held what it needs";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.number(), platform::AppError::kSaveCancelled) << e.what();
    }
}

// Any employee locked out by any workstation: the hostile workstation asks for challenges of an
// employee and never answers, as many as hold him for a quarter of an hour, and one every half
// minute after that. He is held at that workstation alone: at the others he logs on.
TEST_F(ServerWaitsAttack, NoWorkstationLocksAnEmployeeOutOfTheOthers) {
    using namespace hospitaldb::passwordguard;
    attacker::PasswordSteps steps{*hostile, *hospital};
    holdByGuessing(steps, "1002", kRefuseAfter + 2);

    EXPECT_TRUE(logOn(*program, "1002", "DISPENSE").accepted());
    EXPECT_TRUE(logOn(*hostile, "1002", "DISPENSE").refused());
    EXPECT_EQ(owner()
                  .open("SELECT Failures FROM PASSWORD.tbPasswordFailures WHERE EmployeeID = ? "
                        "AND LogIn = ?",
                        {"1002", hostileRole})
                  .value(0, 0)
                  .toInt(),
              kRefuseAfter);
}

// One open transaction against every log-on: the hostile workstation asks for a challenge of
// every employee in a transaction it keeps open. Every other workstation's log-on goes through
// without waiting; a second check at the hostile's own log-in is refused at once, and the
// refusal is kept.
TEST_F(ServerWaitsAttack, AnOpenTransactionHoldsNoOtherWorkstationsLogOn) {
    hostile->executeScript("BEGIN");
    hostile->open("SELECT count(Pharma_PasswordChallenge(EmployeeID)) AS Asked FROM "
                  "(SELECT DISTINCT EmployeeID FROM PASSWORD.tbpasswordmain) e");
    const auto rolledBack = qScopeGuard([&] { hostile->executeScript("ROLLBACK"); });

    const suite::PasswordCheck elsewhere =
        logOn(*program, TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword);
    EXPECT_TRUE(elsewhere.accepted()) << elsewhere.message.toStdString();

    auto sameLogIn = db::Connection::openServer(hostileUrl());
    const suite::PasswordCheck there =
        logOn(*sameLogIn, TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword);
    EXPECT_TRUE(there.refused());
    EXPECT_TRUE(there.message.contains("Please try again")) << there.message.toStdString();
    EXPECT_EQ(refusals("being checked elsewhere", hostileRole), 1);
}

// The count a check holds is never queued for: with the count of the employee at the hostile's
// log-in held by a check in a transaction kept open, a second check at that log-in is refused,
// and the refusal kept, without waiting for the first to let go. The challenge's own lock
// time-out is made long here, so that a check that queued would be seen queued however busy the
// machine; seen so, the first lets go, and the second would go through.
TEST_F(ServerWaitsAttack, ASecondCheckAtTheSameLogInDoesNotQueueForTheCount) {
    owner().executeScript("ALTER FUNCTION public.pharma_passwordchallenge(text) "
                          "SET lock_timeout = '10min'");
    attacker::PasswordSteps steps{*hostile, *hospital};
    steps.challenge(); // the count is there
    hostile->executeScript("BEGIN");
    steps.challenge(); // and held, counting another failure
    bool held = true;
    const auto letGo = [&] {
        if (std::exchange(held, false))
            hostile->executeScript("ROLLBACK");
    };
    const auto lettingGo = qScopeGuard(letGo);

    auto sameLogIn = db::Connection::openServer(hostileUrl());
    const QVariant session = sameLogIn->open("SELECT pg_backend_pid()").value(0, 0);
    std::future<suite::PasswordCheck> second = std::async(std::launch::async, [&] {
        return logOn(*sameLogIn, TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword);
    });
    const bool queued = seenQueued(session, second);
    letGo();
    const suite::PasswordCheck there = second.get();
    EXPECT_FALSE(queued) << "the second check queued for the count the first holds";
    EXPECT_TRUE(there.refused()) << there.message.toStdString();
    EXPECT_EQ(refusals("being checked elsewhere", hostileRole), 1);
}

// The refusal row a check adds to is never queued for: while a check in a transaction kept open
// holds the row of a refusal at the hostile's log-in ("being checked elsewhere" while the hostile
// holds the employee's count, "too many failures" while he is held), another check refused for the
// same reason there keeps its refusal in a row of its own, without waiting for the first to let
// go. Seen by behaviour, as above: the checks' own lock time-out is made long, and the second
// check is watched in the server's lock table.
TEST_F(ServerWaitsAttack, ARefusalRowAnotherCheckHoldsIsPassedBy) {
    owner().executeScript("ALTER FUNCTION public.pharma_passwordchallenge(text) "
                          "SET lock_timeout = '10min'; "
                          "ALTER FUNCTION public.pharma_passwordanswer(text, text, text) "
                          "SET lock_timeout = '10min'");
    attacker::PasswordSteps steps{*hostile, *hospital};
    holdByGuessing(steps, "1002", hospitaldb::passwordguard::kRefuseAfter);
    steps.challenge();
    hostile->executeScript("BEGIN");
    steps.challenge(); // the count of 1001 held
    const auto rolledBack = qScopeGuard([&] { hostile->executeScript("ROLLBACK"); });

    struct Refusal {
        const char* reason;
        // What comes before the refusal, outside any transaction; then the step that keeps it.
        std::function<QString(db::Connection&)> before;
        std::function<void(db::Connection&, const QString&)> refuse;
    };
    const Refusal kinds[] = {
        {"being checked elsewhere", [](db::Connection&) { return QString(); },
         [](db::Connection& c, const QString&) {
             EXPECT_EQ(c.open("SELECT Pharma_PasswordChallenge(?) AS Issued, Host_ID() AS HostID",
                              {TestDataFolder::kDemoEmployee})
                           .value(0, 0)
                           .toString(),
                       "B:");
         }},
        {"too many failures",
         [this](db::Connection& c) {
             const attacker::PasswordSteps there{c, *hospital};
             return there.challenge("1002");
         },
         [this](db::Connection& c, const QString& given) {
             const attacker::PasswordSteps there{c, *hospital};
             EXPECT_EQ(there.answer(given, "DISPENSE"), 1);
         }},
    };
    for (const Refusal& r : kinds) {
        SCOPED_TRACE(r.reason);
        auto first = db::Connection::openServer(hostileUrl());
        r.refuse(*first, r.before(*first));
        ASSERT_EQ(refusals(r.reason, hostileRole), 1);
        // Another session adds to the row in a transaction it keeps open.
        auto holder = db::Connection::openServer(hostileUrl());
        const QString held = r.before(*holder);
        holder->executeScript("BEGIN");
        r.refuse(*holder, held);
        bool holding = true;
        const auto letGo = [&] {
            if (std::exchange(holding, false))
                holder->executeScript("ROLLBACK");
        };
        const auto lettingGo = qScopeGuard(letGo);

        auto second = db::Connection::openServer(hostileUrl());
        const QVariant session = second->open("SELECT pg_backend_pid()").value(0, 0);
        const QString given = r.before(*second);
        std::future<void> refused =
            std::async(std::launch::async, [&] { r.refuse(*second, given); });
        const bool queued = seenQueued(session, refused);
        letGo();
        refused.get();
        EXPECT_FALSE(queued) << "the second check queued for the refusal row another holds";
        EXPECT_EQ(refusals(r.reason, hostileRole), 2);
    }
}

// A silent wait outside a transaction: the hostile workstation holds a patient's row, and the
// board's Rx mark, which runs outside any transaction, waits on it. It says so past the quiet
// time, naming the hostile log-in, and Cancel stops it with nothing changed; asked on, it goes
// through once the row is let go.
TEST_F(ServerWaitsAttack, AStatementOutsideATransactionSaysItWaitsAndOnWhom) {
    const QString patient =
        owner()
            .open("SELECT IDNum FROM Patient_Data.tbPatient ORDER BY IDNum LIMIT 1")
            .value(0, 0)
            .toString();
    const auto mark = [&] {
        return owner()
            .open("SELECT coalesce(RxMark, 0) FROM Patient_Data.tbPatient WHERE IDNum = ?",
                  {patient})
            .value(0, 0)
            .toInt();
    };
    owner().execute("UPDATE Patient_Data.tbPatient SET RxMark = 0 WHERE IDNum = ?", {patient});
    hostile->executeScript("BEGIN");
    hostile->open("SELECT RxMark FROM Patient_Data.tbPatient WHERE IDNum = ? FOR UPDATE",
                  {patient});

    ToldWaits waits;
    const auto heard = hearWaits(waits);
    ASSERT_FALSE(program->inTransaction());
    expectCancelled([&] { program->call("Inventory.Pharma_RxOn", {patient}); });
    EXPECT_EQ(waits.told, 1);
    EXPECT_EQ(mark(), 0);
    ASSERT_EQ(waits.holders.size(), 1);
    EXPECT_TRUE(waits.holders.first().startsWith(hostileRole))
        << waits.holders.first().toStdString();

    waits.answer = [&](db::LockWait& wait) {
        hostile->executeScript("ROLLBACK");
        return wait.take(60000);
    };
    program->call("Inventory.Pharma_RxOn", {patient});
    EXPECT_EQ(waits.told, 2);
    EXPECT_EQ(mark(), 1);
}

// The hospital's write lock held for good: the hostile workstation takes it (through the owner's
// function, the one way a workstation may) in a transaction of its own and idles. A save that waits
// names the log-in, its host and since when; the owner lists the sessions, sees which holds the
// lock, and ends them, and the save goes through.
TEST_F(ServerWaitsAttack, TheWriteLockNamesItsHolderAndTheOwnerEndsItsSessions) {
    hostile->executeScript("BEGIN");
    hostile->open(
        QStringLiteral("SELECT Pharma_WriteLockFor(%1) AS Taken").arg(db::kServerLockVersion));
    ToldWaits waits;
    const auto heard = hearWaits(waits);
    expectCancelled([&] { db::Transaction save(*program); });
    ASSERT_EQ(waits.holders.size(), 1);
    const QString holder = waits.holders.first();
    EXPECT_TRUE(holder.startsWith(hostileRole + " from ")) << holder.toStdString();
    EXPECT_TRUE(holder.contains(", since ")) << holder.toStdString();

    const tooltest::ToolRun listed = runTool({"sessions", "--server", ownerUrl()});
    EXPECT_EQ(listed.exitCode, 0) << listed.output.toStdString();
    bool named = false;
    for (const QString& line : listed.output.split('\n'))
        if (line.contains(hostileRole) && line.contains("HOLDS THE HOSPITAL'S WRITE LOCK"))
            named = true;
    EXPECT_TRUE(named) << listed.output.toStdString();

    const tooltest::ToolRun refused =
        runTool({"sessions", "--server", ownerUrl(), "--end",
                 owner().open("SELECT current_user").value(0, 0).toString()});
    EXPECT_EQ(refused.exitCode, 1) << refused.output.toStdString();
    const tooltest::ToolRun ended =
        runTool({"sessions", "--server", ownerUrl(), "--end", hostileRole});
    EXPECT_EQ(ended.exitCode, 0) << ended.output.toStdString();
    EXPECT_TRUE(ended.output.contains("Ended 1 session of " + hostileRole))
        << ended.output.toStdString();

    db::Transaction save(*program);
    save.commit();
    EXPECT_EQ(waits.told, 1);
}

// The owner's tools held up: the hostile workstation holds the hospital's write lock, then idles
// in two sessions, each in a transaction that read a table whose rule grant must make again.
// Neither grant, upgrade nor employee waits out its time-out to end with the server's "canceling
// statement": each stops, having changed nothing, names the log-in, its host and since when, and
// says how to end its sessions, naming the log-in once however many of its sessions hold it up.
// Let go, grant runs.
TEST_F(ServerWaitsAttack, TheOwnersToolsNameWhoHoldsThemUpAndHowToEndIt) {
    const auto expectHeldUp = [&](const QStringList& args) {
        SCOPED_TRACE(args.first().toStdString());
        const tooltest::ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(" changed nothing")) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("It is held by " + hostileRole + " from "))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(", since ")) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("End its sessions with pharmacy-db sessions --server URL "
                                        "--end " +
                                        hostileRole + " (or let it finish)"))
            << run.output.toStdString();
        EXPECT_EQ(run.output.count("--end " + hostileRole), 1) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("canceling")) << run.output.toStdString();
    };
    const QStringList grant = {"grant", "--server", ownerUrl(), "--role", hostileGroup};
    hostile->executeScript("BEGIN");
    hostile->open(
        QStringLiteral("SELECT Pharma_WriteLockFor(%1) AS Taken").arg(db::kServerLockVersion));
    expectHeldUp(grant);
    expectHeldUp({"upgrade", "--server", ownerUrl()});
    expectHeldUp({"employee", "disable", "--server", ownerUrl(), "--id", "1004"});
    hostile->executeScript("ROLLBACK");
    EXPECT_EQ(owner()
                  .open("SELECT count(*) FROM PASSWORD.tbpasswordmain WHERE EmployeeID = ? AND "
                        "Password IS NULL",
                        {"1004"})
                  .value(0, 0)
                  .toInt(),
              0);

    const QString rule =
        QStringLiteral("SELECT obj_description(oid, 'pg_policy') FROM pg_policy "
                       "WHERE polrelid = 'inventory.tbpharmachargeprint'::regclass "
                       "AND polname = 'pharma_own_rows'");
    owner().executeScript("COMMENT ON POLICY pharma_own_rows ON Inventory.tbPharmaChargePrint IS "
                          "'an earlier version''s'");
    auto secondSession = db::Connection::openServer(hostileUrl());
    for (db::Connection* session : {hostile.get(), secondSession.get()}) {
        session->executeScript("BEGIN");
        session->open("SELECT count(*) FROM Inventory.tbPharmaChargePrint");
    }
    // Both sessions hold it up.
    EXPECT_EQ(
        owner()
            .open("SELECT count(*) FROM pg_catalog.pg_locks l JOIN pg_catalog.pg_stat_activity "
                  "a ON a.pid = l.pid WHERE a.usename = ? AND l.relation = "
                  "'inventory.tbpharmachargeprint'::regclass",
                  {hostileRole})
            .value(0, 0)
            .toInt(),
        2);
    expectHeldUp(grant);
    EXPECT_EQ(owner().open(rule).value(0, 0).toString(), "an earlier version's");
    for (db::Connection* session : {hostile.get(), secondSession.get()})
        session->executeScript("ROLLBACK");
    const tooltest::ToolRun granted = runTool(grant);
    EXPECT_EQ(granted.exitCode, 0) << granted.output.toStdString();
    EXPECT_NE(owner().open(rule).value(0, 0).toString(), "an earlier version's");
}

// A workstation that may end others' sessions: the refusal of `sessions --end` names the
// hospital's owner's role as the one to give pg_signal_backend, never the workstation's own; and
// given it anyway, the workstation is refused by grant however grant is run, until it is taken
// back. Holding it, it still ends no superuser's sessions, and is told that it is a superuser's,
// not told to ask for the role it holds.
TEST_F(ServerWaitsAttack, NoWorkstationIsToldOrLetToEndOthersSessions) {
    const QString ownerRole =
        owner()
            .open("SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = 'inventory'")
            .value(0, 0)
            .toString();
    const tooltest::ToolRun refused =
        runTool({"sessions", "--server", hostileUrl(), "--end", kWorkstationRole});
    EXPECT_EQ(refused.exitCode, 1) << refused.output.toStdString();
    EXPECT_TRUE(refused.output.contains("GRANT pg_signal_backend TO " + ownerRole))
        << refused.output.toStdString();
    EXPECT_FALSE(refused.output.contains("TO " + hostileRole)) << refused.output.toStdString();

    owner().executeScript(QStringLiteral("GRANT pg_signal_backend TO %1").arg(hostileRole));
    const auto revoked = qScopeGuard([&] {
        owner().executeScript(QStringLiteral("REVOKE pg_signal_backend FROM %1").arg(hostileRole));
    });
    const QString superuser = owner()
                                  .open("SELECT rolname FROM pg_roles WHERE rolname = current_user "
                                        "AND rolsuper")
                                  .value(0, 0)
                                  .toString();
    ASSERT_FALSE(superuser.isEmpty()) << "the test server's owner is its superuser";
    const tooltest::ToolRun ofSuperuser =
        runTool({"sessions", "--server", hostileUrl(), "--end", superuser});
    EXPECT_EQ(ofSuperuser.exitCode, 1) << ofSuperuser.output.toStdString();
    EXPECT_TRUE(ofSuperuser.output.contains(QStringLiteral("The role %1 may not end the sessions "
                                                           "of %2: %2 is a superuser of the "
                                                           "server")
                                                .arg(hostileRole, superuser)))
        << ofSuperuser.output.toStdString();
    EXPECT_FALSE(ofSuperuser.output.contains("GRANT pg_signal_backend"))
        << ofSuperuser.output.toStdString();
    for (const QString& workstation : {QString(), hostileRole}) {
        try {
            hospitaldb::grantWorkstations(ownerUrl(), hostileGroup, workstation);
            ADD_FAILURE() << "granted with " << workstation.toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.description().contains("is a member of pg_signal_backend"))
                << e.description().toStdString();
        }
    }
    const tooltest::ToolRun granted =
        runTool({"grant", "--server", ownerUrl(), "--role", hostileGroup});
    EXPECT_EQ(granted.exitCode, 1) << granted.output.toStdString();
    EXPECT_TRUE(granted.output.contains("--remove-workstation " + hostileRole))
        << granted.output.toStdString();
}

// The address's own kind of session: the environment or a service asks for a read-only
// session, which the test server (a primary) is not. The program, as the driver, finds none;
// asked for one that takes writes, it logs on. An address of several hosts that says nothing
// asks for the one that takes writes; a service that says "any" gets any.
TEST_F(ServerWaitsAttack, WhatTheAddressSaysOfTheSessionIsKept) {
    const auto restore = qScopeGuard([] {
        qunsetenv("PGTARGETSESSIONATTRS");
        qunsetenv("PGSERVICEFILE");
    });
    const QString url = hospital->path();
    qputenv("PGTARGETSESSIONATTRS", "read-only");
    EXPECT_THROW(db::Connection::openServer(url), platform::AppError);
    qputenv("PGTARGETSESSIONATTRS", "read-write");
    EXPECT_NO_THROW(db::Connection::openServer(url));
    qunsetenv("PGTARGETSESSIONATTRS");

    QTemporaryDir scratch;
    QFile services(scratch.filePath("pg_service.conf"));
    ASSERT_TRUE(services.open(QIODevice::WriteOnly));
    // The same socket named twice: a list of hosts, of which one takes writes, in the address
    // and in services that say "any" or nothing of the kind.
    const QString socket = QUrlQuery(QUrl(url)).queryItemValue("host");
    services.write(QStringLiteral("[standby]\ntarget_session_attrs=read-only\n"
                                  "[any]\nhost=%1,%1\ntarget_session_attrs=any\n"
                                  "[unsaid]\nhost=%1,%1\n")
                       .arg(socket)
                       .toUtf8());
    services.close();
    qputenv("PGSERVICEFILE", services.fileName().toLocal8Bit());
    EXPECT_THROW(db::Connection::openServer(url + "&service=standby"), platform::AppError);

    // The kind of session the program logged on with, as the driver took it.
    const auto kindOf = [](const QString& address) {
        auto c = db::Connection::openServer(address);
        QString kind;
        PQconninfoOption* options = PQconninfo(static_cast<PGconn*>(c->nativeHandle()));
        for (const PQconninfoOption* o = options; o && o->keyword; ++o)
            if (qstrcmp(o->keyword, "target_session_attrs") == 0)
                kind = QString::fromUtf8(o->val);
        PQconninfoFree(options);
        return kind;
    };
    QString several = url;
    several.replace("host=" + socket, "host=" + socket + "," + socket);
    ASSERT_NE(several, url);
    EXPECT_EQ(kindOf(several).toStdString(), "read-write");
    QString named = url;
    named.replace("host=" + socket, "service=any");
    EXPECT_EQ(kindOf(named).toStdString(), "any");
    named.replace("service=any", "service=unsaid");
    EXPECT_EQ(kindOf(named).toStdString(), "read-write");
    qputenv("PGTARGETSESSIONATTRS", "read-only");
    EXPECT_THROW(db::Connection::openServer(several), platform::AppError);
}

// Control characters from the database: a print line whose slip number carries a carriage
// return, erasing and moving escapes and a window title reaches the owner's check. Its output
// shows them escaped, never as they are.
TEST_F(ServerWaitsAttack, TheCheckShowsTheDatabasesControlCharactersEscaped) {
    const QString planted = QStringLiteral("X\r\x1b[2K\x1b[1A\x1b]0;sound\x07 ok");
    hostile->execute("INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, IdNum, "
                     "Description) VALUES (?, ?, ?, ?)",
                     {"1001", planted, "2500001", "planted"});
    const tooltest::ToolRun checked = runTool({"check", "--server", ownerUrl()});
    EXPECT_EQ(checked.exitCode, 1) << checked.output.toStdString();
    for (const char control : {'\r', '\x1b', '\x07'})
        EXPECT_FALSE(checked.output.contains(QLatin1Char(control)))
            << "0x" << std::hex << int(control) << " in " << checked.output.toStdString();
    EXPECT_TRUE(checked.output.contains("X\\x0d\\x1b[2K\\x1b[1A\\x1b]0;sound\\x07 ok"))
        << checked.output.toStdString();
}

// A log-in's own defaults: the hostile workstation gives its log-in defaults that would end a
// session at its first error, leave commits unsynced, end a save paused between statements,
// hide rows, change what "= NULL" means, keep the server's warnings back, write bytes otherwise
// and quote every name. The program, logged on as that log-in, works as it should, and its check
// (the hospital's settings file too) says what it may not read, never a fault, instead of ending
// as if the server were gone.
TEST_F(ServerWaitsAttack, ALogInsOwnDefaultsTurnNothingAgainstTheProgram) {
    hostile->executeScript(
        QStringLiteral("ALTER ROLE %1 SET exit_on_error = on; "
                       "ALTER ROLE %1 SET synchronous_commit = off; "
                       "ALTER ROLE %1 SET idle_in_transaction_session_timeout = 1; "
                       "ALTER ROLE %1 SET row_security = off; "
                       "ALTER ROLE %1 SET transform_null_equals = on; "
                       "ALTER ROLE %1 SET client_min_messages = error; "
                       "ALTER ROLE %1 SET bytea_output = escape; "
                       "ALTER ROLE %1 SET quote_all_identifiers = on")
            .arg(hostileRole));
    auto attacked = db::Connection::openServer(hostileUrl());
    const db::Recordset settings = attacked->open(
        "SELECT current_setting('exit_on_error') AS ExitOnError, "
        "current_setting('synchronous_commit') AS SynchronousCommit, "
        "current_setting('idle_in_transaction_session_timeout') AS IdleInTransaction, "
        "current_setting('row_security') AS RowSecurity, "
        "current_setting('transform_null_equals') AS NullEquals, "
        "current_setting('client_min_messages') AS Messages, "
        "current_setting('bytea_output') AS Bytes, quote_ident('inventory') AS Quoted, "
        "pg_backend_pid() AS Pid");
    EXPECT_EQ(settings.text("ExitOnError"), "off");
    EXPECT_EQ(settings.text("SynchronousCommit"), "on");
    EXPECT_EQ(settings.text("IdleInTransaction"), "0");
    EXPECT_EQ(settings.text("RowSecurity"), "on");
    EXPECT_EQ(settings.text("NullEquals"), "off");
    // What it reads back: the server's warnings (the standby's wait cut short), bytes, names.
    EXPECT_EQ(settings.text("Messages"), "notice");
    EXPECT_EQ(settings.text("Bytes"), "hex");
    EXPECT_EQ(settings.text("Quoted"), "inventory");
    // An error leaves the session as it was.
    EXPECT_THROW(attacked->open("SELECT CAST('x' AS INTEGER) AS Bad"), platform::AppError);
    EXPECT_EQ(attacked->open("SELECT pg_backend_pid() AS Pid").value(0, 0), settings.field("Pid"));
    // The server's own setting stays as the server has it (the test server does not sync).
    EXPECT_EQ(program->open("SELECT current_setting('synchronous_commit')").value(0, 0).toString(),
              owner().open("SELECT current_setting('synchronous_commit')").value(0, 0).toString());

    // Its check, with the hospital's settings file the workstation has, which it cannot hold
    // against the password table.
    const QString settingsFile = hospitaldb::settingsFile(hospital->path());
    ASSERT_TRUE(QFile::exists(settingsFile));
    const tooltest::ToolRun checked =
        runTool({"check", "--server", hostileUrl(), "--settings", settingsFile});
    EXPECT_EQ(checked.exitCode, 1) << checked.output.toStdString();
    EXPECT_FALSE(checked.output.contains("cannot be reached")) << checked.output.toStdString();
    EXPECT_FALSE(checked.output.contains("damaged")) << checked.output.toStdString();
    EXPECT_FALSE(checked.output.contains("FAULT")) << checked.output.toStdString();
    EXPECT_FALSE(checked.output.contains("Restore the latest")) << checked.output.toStdString();
    EXPECT_TRUE(checked.output.contains("UNREAD  " + settingsFile)) << checked.output.toStdString();
    EXPECT_TRUE(checked.output.contains("this log-in may not read"))
        << checked.output.toStdString();
    EXPECT_TRUE(checked.output.contains("Run the check as the hospital's owner"))
        << checked.output.toStdString();
}

// The owner is asked to make the workstations' group of a role that owns a schema, or a
// workstation of a log-in that owns a table: what it owns would go to the workstations.
TEST_F(ServerWaitsAttack, GrantTakesNoRoleThatOwnsSomething) {
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString group = "pharmacy_owning_" + pid;
    const QString login = "pharmacy_owner_ws_" + pid;
    owner().executeScript(QStringLiteral("CREATE ROLE %1 NOLOGIN; CREATE SCHEMA %1 AUTHORIZATION "
                                         "%1; CREATE ROLE %2 LOGIN; CREATE TABLE "
                                         "public.%2_table (x int); ALTER TABLE public.%2_table "
                                         "OWNER TO %2")
                              .arg(group, login));
    const auto dropped = qScopeGuard([&] {
        owner().executeScript(QStringLiteral("DROP SCHEMA %1; DROP TABLE public.%2_table; "
                                             "DROP ROLE %1; DROP ROLE %2")
                                  .arg(group, login));
    });
    for (const auto& [asGroup, asWorkstation] :
         {std::pair{group, QString()}, std::pair{hostileGroup, login}}) {
        try {
            hospitaldb::grantWorkstations(ownerUrl(), asGroup, asWorkstation);
            ADD_FAILURE() << "granted " << asGroup.toStdString() << " "
                          << asWorkstation.toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.description().contains(" owns ")) << e.description().toStdString();
        }
    }
    EXPECT_EQ(owner()
                  .open("SELECT count(*) FROM pg_auth_members m JOIN pg_roles r ON r.oid = "
                        "m.member WHERE r.rolname = ?",
                        {login})
                  .value(0, 0)
                  .toInt(),
              0);
}

// A password in any argument of the tool: an address given where a folder, a file or a name
// goes, its password in the user information or in the query. The tool refuses it or fails, and
// never shows the password. No server is reached.
TEST(ServerWaitsAttackTool, NoArgumentShowsAPassword) {
    QTemporaryDir scratch;
    const QString secret = QStringLiteral("S3cretPw");
    const QString inUser = QStringLiteral("postgresql://ws1:S3cretPw@/hospital?host=%1&"
                                          "connect_timeout=2")
                               .arg(scratch.filePath("nosocket"));
    const QString inQuery = QStringLiteral("postgresql://ws1@/hospital?host=%1&password=S3cretPw")
                                .arg(scratch.filePath("nosocket"));
    const QString dest = scratch.filePath("dest");
    const QList<QStringList> runs = {
        {"backup", inUser, dest},
        {"backup", scratch.path(), inQuery},
        {"restore", inUser, dest},
        {"restore", dest, inQuery},
        {"init", inUser},
        {"init", inQuery, "--demo"},
        {"copy", inUser, "--server", inQuery},
        {"check", inQuery},
        {"upgrade", inUser},
        {"check", "--server", inUser},
        {"check", scratch.path(), inQuery},
        {"init", "--server", inQuery, "--settings", inUser},
        {"grant", "--server", inQuery, "--role", inUser},
        {"sessions", "--server", inUser, "--end", inQuery},
    };
    for (const QStringList& args : runs) {
        const tooltest::ToolRun run = runTool(args);
        EXPECT_NE(run.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_FALSE(run.output.contains(secret))
            << args.join(' ').toStdString() << ": " << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("S3cret"))
            << args.join(' ').toStdString() << ": " << run.output.toStdString();
    }
    EXPECT_TRUE(runTool({"backup", inUser, dest}).output.contains("is a server's address"));
}

// An address with a password read from a file (--server-file) or the environment (--server-env),
// as the README advises for a password: no command shows it, whether the server is not there or
// (on the server pass) is the test hospital's, which its superuser reaches whatever the password.
TEST(ServerWaitsAttackTool, AnAddressReadFromAFileOrTheEnvironmentShowsNoPassword) {
    QTemporaryDir scratch;
    const QString secret = QStringLiteral("S3cretPw");
    QStringList addresses = {
        QStringLiteral("postgresql://ws1:S3cretPw@/hospital?host=%1&connect_timeout=2")
            .arg(scratch.filePath("nosocket")),
        QStringLiteral("postgresql://ws1@/hospital?host=%1&password=S3cretPw")
            .arg(scratch.filePath("nosocket")),
    };
    std::unique_ptr<TestDataFolder> hospital;
    if (support::testEngine() == db::Engine::PostgreSQL) {
        hospital = std::make_unique<TestDataFolder>();
        addresses << hospital->connection().dataFolder() + "&password=S3cretPw";
    }
    const auto unset = qScopeGuard([] { qunsetenv("PHARMACY_ADDRESS_WITH_PASSWORD"); });
    int dumps = 0;
    for (const QString& address : addresses) {
        const QString file = tooltest::writeFile(scratch.path(), "address", address.toUtf8());
        qputenv("PHARMACY_ADDRESS_WITH_PASSWORD", address.toUtf8());
        for (const QStringList& server :
             {QStringList{"--server-file", file},
              QStringList{"--server-env", "PHARMACY_ADDRESS_WITH_PASSWORD"}}) {
            const QString dump = scratch.filePath(QStringLiteral("h%1.dump").arg(++dumps));
            const QList<QStringList> runs = {
                QStringList{"check"} + server,
                QStringList{"sessions"} + server,
                QStringList{"upgrade"} + server,
                QStringList{"backup"} + server + QStringList{dump},
                QStringList{"restore", dump} + server,
                QStringList{"grant"} + server + QStringList{"--role", kWorkstationRole},
                QStringList{"init"} + server + QStringList{"--settings", scratch.filePath("s.ini")},
                QStringList{"employee", "disable"} + server + QStringList{"--id", "1004"},
            };
            for (const QStringList& args : runs) {
                const tooltest::ToolRun run = runTool(args);
                EXPECT_FALSE(run.output.contains(secret))
                    << args.join(' ').toStdString() << ": " << run.output.toStdString();
                EXPECT_FALSE(run.output.contains("S3cret"))
                    << args.join(' ').toStdString() << ": " << run.output.toStdString();
            }
        }
    }
}

} // namespace
