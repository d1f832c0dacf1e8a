// pharmacy-db restore --server stopped while it checks the hospital it restored (on a large
// hospital the longest part of a restore): stopped by a signal it stops the check and removes
// what it made, as it does when the signal comes as pg_restore ends; killed outright, the next
// restore into that database names what is left there and how to remove it. Needs the test server
// (PHARMACY_TEST_SERVER).

#include "ToolProcesses.h"
#include "ToolRun.h"

#include "hospitaladmin/DataFolder.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <csignal>
#include <functional>

namespace {

using tooltest::liveChildNamed;
using tooltest::liveProcess;
using tooltest::runTool;
using tooltest::ToolRun;

class ServerRestoreStopped : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "a server's restore";
        hospital = std::make_unique<support::TestDataFolder>();
        superuser = db::Connection::openServer(support::testServer());
        superuser->executeScript(QStringLiteral("DROP ROLE IF EXISTS %1").arg(owner));
        superuser->executeScript(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE").arg(owner));
        makeRestoredDatabase();
        const ToolRun run = runTool(
            {QStringLiteral("backup"), QStringLiteral("--server"), asSuperuser(database()), dump});
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    }
    void TearDown() override {
        if (!superuser)
            return;
        superuser->executeScript(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(restored));
        superuser->executeScript(QStringLiteral("DROP ROLE IF EXISTS %1").arg(owner));
    }

    void makeRestoredDatabase() {
        superuser->executeScript(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(restored));
        superuser->executeScript(
            QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(restored, owner));
    }
    static QString asSuperuser(const QString& database) {
        QUrl url(support::testServer());
        url.setPath(QLatin1Char('/') + database);
        return url.toString();
    }
    QString database() const { return QUrl(hospital->path()).path().mid(1); }
    // The new database as its owner logs on to it, as the README restores.
    QString asOwner() const {
        QUrl url(asSuperuser(restored));
        QUrlQuery query(url);
        query.removeQueryItem(QStringLiteral("user"));
        query.addQueryItem(QStringLiteral("user"), owner);
        url.setQuery(query);
        return url.toString();
    }
    // What the new database holds of a hospital.
    QString holds() const {
        return db::Connection::openServer(asSuperuser(restored))
            ->open(QStringLiteral(
                "SELECT (SELECT count(*) FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' AND "
                "nspname NOT IN ('information_schema', 'public')) || ' schemas, ' || (SELECT "
                "count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE "
                "n.nspname = 'public') || ' functions, ' || (SELECT count(*) FROM pg_extension "
                "WHERE extname <> 'plpgsql') || ' extensions'"))
            .value(0, 0)
            .toString();
    }
    QStringList restoreArgs() const {
        return {QStringLiteral("restore"),    dump,
                QStringLiteral("--server"),   asOwner(),
                QStringLiteral("--settings"), hospitaldb::settingsFile(hospital->path())};
    }

    // Runs the restore, holds the tool still once pg_restore has ended (the pg_restore that
    // restores, in one transaction, not the one that lists the dump), and ends it with `signal`
    // where `whileHeld` (given the tool's pid; false: it did not) says. Returns what it said.
    ToolRun stopped(int signal, const std::function<bool(qint64)>& whileHeld) {
        QProcess tool;
        tooltest::takesTheStopSignals(tool);
        // The tool's temporary folder is the test's own, so that what it leaves there is seen.
        QDir().mkpath(toolTemp);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), toolTemp);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(PHARMACY_DB_TOOL), restoreArgs());
        EXPECT_TRUE(tool.waitForStarted());
        const qint64 pid = tool.processId();
        const auto leaveNothing = qScopeGuard([&] {
            if (tool.state() != QProcess::NotRunning) {
                ::kill(pid_t(pid), SIGCONT);
                ::kill(pid_t(pid), SIGKILL);
                tool.waitForFinished(tooltest::kToolWaitMilliseconds);
            }
        });
        // The wait ends too when the tool has ended (a restore refused).
        qint64 restoring = 0;
        const bool started =
            support::waitUntil(
                [&] {
                    return (restoring = liveChildNamed(pid, QStringLiteral("pg_restore"),
                                                       QStringLiteral("--single-transaction"))) >
                               0 ||
                           liveProcess(pid).name.isEmpty();
                },
                QStringLiteral("pg_restore to start, or the tool to end"),
                std::chrono::seconds(120)) &&
            restoring > 0;
        EXPECT_TRUE(started) << "pg_restore was not seen";
        if (!started)
            return {};
        ::kill(pid_t(pid), SIGSTOP);
        EXPECT_TRUE(support::waitUntil([&] { return liveProcess(restoring).name.isEmpty(); },
                                       QStringLiteral("pg_restore to end"),
                                       std::chrono::seconds(120)))
            << "pg_restore did not end";
        if (whileHeld(pid))
            ::kill(pid_t(pid), signal);
        ::kill(pid_t(pid), SIGCONT);
        EXPECT_TRUE(tool.waitForFinished(tooltest::kToolWaitMilliseconds));
        return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError())};
    }

    // Ends the restore with `signal` while its check waits for a table another session holds:
    // every table of the hospital but the Inventory's (which the restore writes before its check
    // reads the tables), taken after the restore committed and before the check reads them. A
    // signal that asks the tool to end stops the check at once: the next thing the tool waits for
    // is the removal of what it made (which waits for the tables too), never another table of the
    // check. Whether the check went on is told by what the tool waits for next, not by how soon.
    ToolRun stopWhileItChecks(int signal) {
        auto holder = db::Connection::openServer(asSuperuser(restored));
        bool holding = false;
        const auto leaveNothing = qScopeGuard([&] {
            if (holding)
                holder->executeScript(QStringLiteral("ROLLBACK"));
        });
        return stopped(signal, [&](qint64 pid) {
            holder->executeScript(QStringLiteral("BEGIN"));
            holding = true;
            holder->executeScript(QStringLiteral(
                "DO $$ DECLARE r record; BEGIN FOR r IN SELECT c.oid::regclass AS t FROM pg_class "
                "c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'r' AND "
                "n.nspname IN ('patient_data', 'station', 'password', 'billing', 'build_file', "
                "'radiology') LOOP EXECUTE format('LOCK TABLE %s IN ACCESS EXCLUSIVE MODE', r.t); "
                "END LOOP; END $$"));
            ::kill(pid_t(pid), SIGCONT);
            auto watcher = db::Connection::openServer(support::testServer());
            // The statements of the tool's that wait for a held table: "pid: statement" each.
            const auto waiting = [&] {
                const db::Recordset rs = watcher->open(
                    QStringLiteral("SELECT pid || ': ' || query FROM pg_stat_activity WHERE "
                                   "datname = ? AND usename = ? AND wait_event_type = 'Lock'"),
                    {restored, owner});
                QStringList statements;
                for (int r = 0; r < rs.recordCount(); ++r)
                    statements << rs.value(r, 0).toString();
                return statements;
            };
            const auto ended = [&] { return liveProcess(pid).name.isEmpty(); };
            QStringList checking;
            const bool seen =
                support::waitUntil(
                    [&] { return ended() || !(checking = waiting()).isEmpty(); },
                    QStringLiteral("the check to wait for a held table, or the tool to end"),
                    std::chrono::seconds(120)) &&
                !ended();
            EXPECT_TRUE(seen) << "the check was not seen waiting for a table";
            if (seen) {
                ::kill(pid_t(pid), signal);
                // A killed tool's statement waits on, unseen by the server.
                if (signal != SIGKILL) {
                    QStringList next;
                    support::waitUntil(
                        [&] {
                            next = waiting();
                            for (const QString& s : std::as_const(checking))
                                next.removeAll(s);
                            return ended() || !next.isEmpty();
                        },
                        QStringLiteral("the tool to wait for something else, or to end"),
                        std::chrono::seconds(120));
                    for (const QString& statement : std::as_const(next))
                        EXPECT_TRUE(statement.section(QStringLiteral(": "), 1)
                                        .startsWith(QLatin1String("DROP ")))
                            << "asked to end, the check went on: " << statement.toStdString();
                }
            }
            holder->executeScript(QStringLiteral("ROLLBACK"));
            holding = false;
            return false;
        });
    }

    const QString owner =
        QStringLiteral("pharmacy_restorer_%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<support::TestDataFolder> hospital;
    std::shared_ptr<db::Connection> superuser;
    QString restored = QStringLiteral("restore_stopped_%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir scratch;
    const QString dump = scratch.filePath(QStringLiteral("hospital.dump"));
    const QString toolTemp = scratch.filePath(QStringLiteral("tmp"));
};

// Ended by SIGTERM, SIGINT or SIGHUP while it checks: it says it was stopped, that nothing was
// restored, and the database holds nothing of the restore; a restore after it goes through.
TEST_F(ServerRestoreStopped, StoppedWhileItChecksItRemovesWhatItMade) {
    const QString empty = holds();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const ToolRun run = stopWhileItChecks(signal);
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("asked to end")))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("nothing was restored")))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("removed again")))
            << run.output.toStdString();
        EXPECT_EQ(holds().toStdString(), empty.toStdString());
    }
    const ToolRun run = runTool(restoreArgs());
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("it checks sound"))) << run.output.toStdString();
}

// Ended by a signal as pg_restore ends, after it committed and before the tool has seen it end:
// the hospital it restored is taken out again, and the tool says nothing was restored.
TEST_F(ServerRestoreStopped, StoppedAsPgRestoreEndsItRemovesWhatItRestored) {
    const QString empty = holds();
    const ToolRun run = stopped(SIGTERM, [](qint64) { return true; });
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("asked to end"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("nothing was restored")))
        << run.output.toStdString();
    EXPECT_EQ(holds().toStdString(), empty.toStdString());
    EXPECT_EQ(runTool(restoreArgs()).exitCode, 0);
}

// The connection lost as a sound restore takes its mark away: the restore stands, and the tool
// says the mark stayed and how to take it away, since a later restore would call it a killed
// run's.
TEST_F(ServerRestoreStopped, AMarkThatStaysOnASoundRestoreIsSaid) {
    auto holder = db::Connection::openServer(asSuperuser(restored));
    bool holding = false;
    const auto leaveNothing = qScopeGuard([&] {
        if (holding)
            holder->executeScript(QStringLiteral("ROLLBACK"));
    });
    const ToolRun run = stopped(SIGTERM, [&](qint64 pid) {
        // The database's comment is held, so that taking the mark away waits for it.
        holder->executeScript(QStringLiteral("BEGIN"));
        holding = true;
        holder->executeScript(QStringLiteral("COMMENT ON DATABASE %1 IS 'held'").arg(restored));
        ::kill(pid_t(pid), SIGCONT);
        auto watcher = db::Connection::openServer(support::testServer());
        const auto waiting = [&] {
            return watcher->open(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = "
                                                "? AND usename = ? AND wait_event_type = 'Lock'"),
                                 {restored, owner});
        };
        EXPECT_TRUE(
            support::waitUntil([&] { return liveProcess(pid).name.isEmpty() || !waiting().eof(); },
                               QStringLiteral("the mark's removal to wait, or the tool to end"),
                               std::chrono::seconds(120)));
        const db::Recordset waiter = waiting();
        if (!waiter.eof())
            watcher->open(QStringLiteral("SELECT pg_terminate_backend(?)"), {waiter.value(0, 0)});
        holder->executeScript(QStringLiteral("ROLLBACK"));
        holding = false;
        return false;
    });
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("it checks sound"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("mark of a restore not yet checked")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("COMMENT ON DATABASE %1 IS NULL").arg(restored)))
        << run.output.toStdString();
}

// Killed outright while it checks, it can say nothing: the next restore into that database names
// the unchecked hospital left there and how to remove it, and restores nothing over it.
TEST_F(ServerRestoreStopped, KilledWhileItChecksTheNextRestoreNamesWhatIsLeft) {
    stopWhileItChecks(SIGKILL);
    // Nothing of the killed run's stands in its temporary folder (the list of what it restored
    // went to pg_restore through its standard input).
    EXPECT_EQ(QDir(toolTemp)
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .join(' ')
                  .toStdString(),
              "");
    const QString left = holds();
    const ToolRun run = runTool(restoreArgs());
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("left unchecked"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("dropdb ") + restored))
        << run.output.toStdString();
    EXPECT_EQ(holds(), left);
    // Removed as it says (the test's superuser stands for the server's), it restores again.
    makeRestoredDatabase();
    EXPECT_EQ(runTool(restoreArgs()).exitCode, 0);
}

} // namespace
