// pharmacy-db backup --server and restore --server when they do not end well: a backup stopped
// while pg_dump runs leaves no pg_dump behind, and a restore that finds the restored hospital
// unsound takes it out of the new database again. Needs the test server (PHARMACY_TEST_SERVER).

#include "ToolProcesses.h"
#include "ToolRun.h"

#include "hospitaladmin/DataFolder.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <csignal>
#include <functional>

namespace {

using tooltest::liveChildNamed;
using tooltest::liveProcess;
using tooltest::runTool;
using tooltest::ToolRun;

class ServerDumpTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "a server's dump; a data folder's backup is FolderBackupTest's";
        hospital = std::make_unique<support::TestDataFolder>();
    }
    // The address of a database as the test server's superuser logs on to it.
    static QString asSuperuser(const QString& database) {
        QUrl url(support::testServer());
        url.setPath(QLatin1Char('/') + database);
        return url.toString();
    }
    QString database() const { return QUrl(hospital->path()).path().mid(1); }
    // The test hospital backed up by the tool, and a settings file that makes a restore of it
    // unsound (an emptied one).
    QString dumpOfTheHospital() {
        const QString dump = scratch.filePath(QStringLiteral("hospital.dump"));
        if (!QFile::exists(dump)) {
            const ToolRun run = runTool({QStringLiteral("backup"), QStringLiteral("--server"),
                                         asSuperuser(database()), dump});
            EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        }
        return dump;
    }
    QString emptiedSettings() {
        const QString emptied = scratch.filePath(QStringLiteral("emptied.ini"));
        QFile file(emptied);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return emptied;
    }

    QTemporaryDir scratch;
    std::unique_ptr<support::TestDataFolder> hospital;
};

// Stopped while pg_dump runs (the dump waits for a table another session holds), the backup
// leaves no pg_dump running: ended by a signal, it ends pg_dump first and removes what it had
// written; killed outright, pg_dump ends with it (what it wrote is the next run's to clear).
TEST_F(ServerDumpTool, ABackupStoppedWhileItDumpsLeavesNoDumpRunning) {
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        const QString folder = scratch.filePath(QStringLiteral("backups-%1").arg(signal));
        QDir().mkpath(folder);
        auto holder = db::Connection::openServer(asSuperuser(database()));
        holder->executeScript(QStringLiteral("BEGIN"));
        holder->executeScript(
            QStringLiteral("LOCK TABLE inventory.tbinvent IN ACCESS EXCLUSIVE MODE"));

        // Seen from outside the holder's transaction, which keeps what it read of the sessions.
        auto watcher = db::Connection::openServer(support::testServer());
        QProcess tool;
        tool.start(QStringLiteral(PHARMACY_DB_TOOL),
                   {QStringLiteral("backup"), QStringLiteral("--server"), asSuperuser(database()),
                    QDir(folder).filePath(QStringLiteral("h.dump"))});
        ASSERT_TRUE(tool.waitForStarted());
        qint64 dump = 0;
        const bool waiting = support::waitUntil(
            [&] {
                dump = dump ? dump : liveChildNamed(tool.processId(), QStringLiteral("pg_dump"));
                return dump > 0 &&
                       watcher->open(QStringLiteral(
                                         "SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                         "? AND application_name = 'pg_dump' AND "
                                         "wait_event_type = 'Lock'"),
                                     {database()})
                               .value(0, 0)
                               .toInt() > 0;
            },
            QStringLiteral("pg_dump to wait for the locked table"), std::chrono::seconds(120));
        ::kill(pid_t(tool.processId()), signal);
        // Told to end, it has only to stop pg_dump and remove what it wrote.
        support::waitForEnd(tool, QStringLiteral("the tool to end once sent signal %1").arg(signal),
                            support::kEndDeadline);
        const bool ended =
            dump > 0 && support::waitUntil([&] { return liveProcess(dump).name.isEmpty(); },
                                           QStringLiteral("pg_dump to end with the tool"),
                                           support::kEndDeadline);
        if (dump > 0 && !ended)
            ::kill(pid_t(dump), SIGKILL); // nothing stays behind the test
        holder->executeScript(QStringLiteral("ROLLBACK"));
        ASSERT_TRUE(waiting) << "pg_dump was not seen waiting for the table";
        EXPECT_TRUE(ended) << "pg_dump outlived the tool";

        if (signal != SIGKILL) {
            const QString said =
                QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError());
            EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(tool.exitCode(), 1) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("nothing was backed up")))
                << said.toStdString();
            const QStringList left =
                QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            EXPECT_TRUE(left.isEmpty())
                << "what it wrote is removed: " << left.join(' ').toStdString();
        }
    }
}

// A restore that finds the restored hospital unsound (here: an emptied settings file) takes out
// of the new database what it made there, and nothing else: it is as the superuser made it, with
// what its owner had made there before (a schema with a table, a function); a restore into it
// with the right settings file then goes through.
TEST_F(ServerDumpTool, ARestoreFoundUnsoundTakesWhatItMadeOutAgain) {
    // The hospital's owner as the README makes it: a role of the server that is no superuser (the
    // test server's own superuser owns objects the server keeps no record of).
    const QString owner =
        QStringLiteral("pharmacy_restorer_%1").arg(QCoreApplication::applicationPid());
    const QString restored = database() + QStringLiteral("_restored");
    auto superuser = db::Connection::openServer(support::testServer());
    superuser->executeScript(QStringLiteral("DROP ROLE IF EXISTS %1").arg(owner));
    superuser->executeScript(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE").arg(owner));
    superuser->executeScript(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(restored, owner));
    const auto cleanUp = qScopeGuard([&] {
        superuser->executeScript(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(restored));
        superuser->executeScript(QStringLiteral("DROP ROLE IF EXISTS %1").arg(owner));
    });
    QUrl asOwner(asSuperuser(restored));
    QUrlQuery query(asOwner);
    query.removeQueryItem(QStringLiteral("user"));
    query.addQueryItem(QStringLiteral("user"), owner);
    asOwner.setQuery(query);
    const QString target = asOwner.toString();
    // What the new database holds before the restore.
    const QString contents = QStringLiteral(
        "SELECT (SELECT count(*) FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' AND nspname "
        "<> 'information_schema') || ' schemas, ' || (SELECT count(*) FROM pg_proc p JOIN "
        "pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'public') || ' functions, ' "
        "|| (SELECT count(*) FROM pg_extension) || ' extensions'");
    const auto holds = [&] {
        return db::Connection::openServer(target)->open(contents).value(0, 0).toString();
    };
    db::Connection::openServer(target)->executeScript(
        QStringLiteral("CREATE SCHEMA owners_notes; CREATE TABLE owners_notes.kept (note text); "
                       "CREATE FUNCTION public.owners_own() RETURNS integer LANGUAGE sql AS "
                       "'SELECT 1'"));
    const QString before = holds();
    const QString dump = dumpOfTheHospital();

    ToolRun run = runTool({QStringLiteral("restore"), dump, QStringLiteral("--server"), target,
                           QStringLiteral("--settings"), emptiedSettings()});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("not sound"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("removed again"))) << run.output.toStdString();
    EXPECT_EQ(holds().toStdString(), before.toStdString())
        << "the database holds what it held, and nothing of the restore";
    EXPECT_EQ(db::Connection::openServer(target)
                  ->open(QStringLiteral("SELECT count(*) FROM owners_notes.kept"))
                  .value(0, 0)
                  .toInt(),
              0);

    run = runTool({QStringLiteral("restore"), dump, QStringLiteral("--server"), target,
                   QStringLiteral("--settings"), hospitaldb::settingsFile(hospital->path())});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("it checks sound"))) << run.output.toStdString();
}

// Run as the server's own superuser (the role that made the server, whose objects the server
// records no owner of), a restore that finds the hospital unsound cannot tell what it made: it
// says what is left in the new database and how to remove it, never that it was removed.
TEST_F(ServerDumpTool, ARestoreFoundUnsoundAsTheServersSuperuserSaysWhatIsLeft) {
    const QString restored = database() + QStringLiteral("_su_restored");
    auto superuser = db::Connection::openServer(support::testServer());
    superuser->executeScript(QStringLiteral("CREATE DATABASE %1").arg(restored));
    const auto dropped = qScopeGuard([&] {
        superuser->executeScript(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(restored));
    });
    const ToolRun run =
        runTool({QStringLiteral("restore"), dumpOfTheHospital(), QStringLiteral("--server"),
                 asSuperuser(restored), QStringLiteral("--settings"), emptiedSettings()});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("not sound"))) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("removed again"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Left in that database: ")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("dropdb ") + restored))
        << run.output.toStdString();
    EXPECT_EQ(db::Connection::openServer(asSuperuser(restored))
                  ->open(QStringLiteral("SELECT count(*) FROM information_schema.schemata WHERE "
                                        "schema_name = 'inventory'"))
                  .value(0, 0)
                  .toInt(),
              1)
        << "the restored hospital is there, as the tool says";
}

// A sound restore ends with the server's superuser's renames that put it in place of the database
// it is to replace: the one the dump came from, else the one named with --in-place-of (only
// given its name when the server holds none of it), never a fixed one. Read by a shell as the
// superuser runs them, they put the restored hospital there.
TEST_F(ServerDumpTool, ASoundRestoreNamesTheDatabaseItTakesThePlaceOf) {
    const QString dump = dumpOfTheHospital();
    const QString old = database() + QStringLiteral("_old");
    const QString absent = database() + QStringLiteral("_absent");
    auto superuser = db::Connection::openServer(support::testServer());
    const auto quotedName = [&](const QString& name) {
        return superuser->open(QStringLiteral("SELECT quote_ident(?)"), {name})
            .value(0, 0)
            .toString();
    };
    QStringList made;
    const auto cleanUp = qScopeGuard([&] {
        for (const QString& name : made + QStringList{old + QStringLiteral("_replaced"), absent})
            superuser->executeScript(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(name)));
    });
    const auto newDatabase = [&](const QString& name) {
        superuser->executeScript(QStringLiteral("CREATE DATABASE %1").arg(quotedName(name)));
        made << name;
        return name;
    };
    newDatabase(old);
    struct Case {
        const char* what;
        QString into;
        QString inPlaceOf;
        QString told;
    };
    const QString intoFirst = newDatabase(database() + QStringLiteral("_restored"));
    const QString intoNamed = newDatabase(database() + QStringLiteral("_Restored 2"));
    const QString intoAbsent = newDatabase(database() + QStringLiteral("_restored3"));
    const Case cases[] = {
        {"the database the dump came from", intoFirst, QString(),
         QStringLiteral("-c 'ALTER DATABASE %1 RENAME TO %1_replaced' -c 'ALTER DATABASE %2 "
                        "RENAME TO %1'\n")
             .arg(database(), intoFirst)},
        {"a database named", intoNamed, old,
         QStringLiteral("-c 'ALTER DATABASE %1 RENAME TO %1_replaced' -c 'ALTER DATABASE "
                        "\"%2\" RENAME TO %1'\n")
             .arg(old, intoNamed)},
        {"a database named that the server does not hold", intoAbsent, absent,
         QStringLiteral("The server holds no database %1").arg(absent)},
    };
    QString namedOutput;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList args{QStringLiteral("restore"),    dump,
                         QStringLiteral("--server"),   asSuperuser(c.into),
                         QStringLiteral("--settings"), hospitaldb::settingsFile(hospital->path())};
        if (!c.inPlaceOf.isEmpty())
            args << QStringLiteral("--in-place-of") << c.inPlaceOf;
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(c.told)) << run.output.toStdString();
        if (c.into == intoNamed)
            namedOutput = run.output;
    }

    // The superuser's command for the database named, its words as a shell reads them.
    const QString command =
        namedOutput.section(QStringLiteral("sudo -u postgres psql -d postgres"), 1)
            .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(command.isEmpty()) << namedOutput.toStdString();
    QProcess shell;
    shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' ") + command});
    support::waitForEnd(shell, QStringLiteral("the shell to read the command"));
    const QList<QByteArray> words = shell.readAllStandardOutput().split('\0');
    ASSERT_EQ(words.size(), 5) << command.toStdString(); // -c, a statement, -c, a statement, ""
    for (const int i : {1, 3})
        superuser->executeScript(QString::fromUtf8(words.at(i)));
    EXPECT_EQ(db::Connection::openServer(asSuperuser(old))
                  ->open(QStringLiteral("SELECT count(*) FROM information_schema.schemata WHERE "
                                        "schema_name = 'inventory'"))
                  .value(0, 0)
                  .toInt(),
              1)
        << "the restored hospital stands under the name named";
    EXPECT_EQ(superuser
                  ->open(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"),
                         {old + QStringLiteral("_replaced")})
                  .value(0, 0)
                  .toInt(),
              1)
        << "and the database it replaced beside it";
}

} // namespace
