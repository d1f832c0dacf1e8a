// pharmacy-db backup --server and restore --server when they do not end well: a backup stopped
// while pg_dump runs leaves no pg_dump behind, and a restore that finds the restored hospital
// unsound takes it out of the new database again. Needs the test server (PHARMACY_TEST_SERVER).

#include "ToolProcesses.h"
#include "ToolRun.h"

#include "hospitaladmin/DataFolder.h"
#include "platform/AppError.h"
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

// Databases a test makes on the test server as its superuser, and names its renames may give
// them: all dropped when the test ends.
class MadeDatabases {
public:
    ~MadeDatabases() {
        for (const QString& name : names_)
            try {
                superuser->executeScript(
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(name)));
            } catch (const platform::AppError& e) {
                ADD_FAILURE() << e.description().toStdString();
            }
    }
    // `name` as the server quotes it.
    QString quoted(const QString& name) const {
        return superuser->open(QStringLiteral("SELECT quote_ident(?)"), {name})
            .value(0, 0)
            .toString();
    }
    QString make(const QString& name) {
        superuser->executeScript(QStringLiteral("CREATE DATABASE %1").arg(quoted(name)));
        names_ << name;
        return name;
    }
    // A name a database may come to bear in the test.
    void dropAtTheEnd(const QString& name) { names_ << name; }
    bool stands(const QString& name) const {
        return superuser
                   ->open(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"),
                          {name})
                   .value(0, 0)
                   .toInt() == 1;
    }
    int count() const { return int(names_.size()); }

    const std::shared_ptr<db::Connection> superuser =
        db::Connection::openServer(support::testServer());

private:
    QStringList names_;
};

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
    // The superuser's renames a sound restore printed, its words as a shell reads them, run by
    // the superuser: whether there were any.
    static bool runRenames(const QString& output, db::Connection& superuser) {
        const QString command =
            output.section(QStringLiteral("sudo -u postgres psql -d postgres"), 1)
                .section(QLatin1Char('\n'), 0, 0);
        EXPECT_FALSE(command.isEmpty()) << output.toStdString();
        if (command.isEmpty())
            return false;
        QProcess shell;
        shell.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' ") + command});
        support::waitForEnd(shell, QStringLiteral("the shell to read the command"));
        const QList<QByteArray> words = shell.readAllStandardOutput().split('\0');
        // -c, a statement, -c, a statement, ""
        EXPECT_EQ(words.size(), 5) << command.toStdString();
        if (words.size() != 5)
            return false;
        for (const int i : {1, 3})
            try {
                superuser.executeScript(QString::fromUtf8(words.at(i)));
            } catch (const platform::AppError& e) {
                ADD_FAILURE() << words.at(i).toStdString() << ": " << e.description().toStdString();
                return false;
            }
        return true;
    }
    static bool holdsAHospital(const QString& database) {
        return db::Connection::openServer(asSuperuser(database))
                   ->open(QStringLiteral("SELECT count(*) FROM information_schema.schemata WHERE "
                                         "schema_name = 'inventory'"))
                   .value(0, 0)
                   .toInt() == 1;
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
        tooltest::takesTheStopSignals(tool);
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
    MadeDatabases databases;
    databases.dropAtTheEnd(old + QStringLiteral("_replaced"));
    databases.dropAtTheEnd(absent);
    const auto newDatabase = [&](const QString& name) { return databases.make(name); };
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

    // The superuser's command for the database named, run as the shell reads it.
    ASSERT_TRUE(runRenames(namedOutput, *databases.superuser));
    EXPECT_TRUE(holdsAHospital(old)) << "the restored hospital stands under the name named";
    EXPECT_TRUE(databases.stands(old + QStringLiteral("_replaced")))
        << "and the database it replaced beside it";
}

// The renames name only what the server holds and keeps: with the name aside an earlier restore's
// database still bears, the next free one ("_replaced_2"); for a name near the server's 63 bytes,
// a name aside shortened (never through a character) so that the server keeps it as printed. A
// name longer than the server keeps is refused before anything is restored, and so is an empty
// one. Each printed pair, run as the superuser runs it, puts the hospital in place.
TEST_F(ServerDumpTool, ARestoreInPlaceOfADatabaseRenamesIntoNamesTheServerHoldsWhole) {
    const QString dump = dumpOfTheHospital();
    MadeDatabases databases;
    // A name of 53 bytes, then two letters of two bytes each: cut for a suffix, it loses both.
    QString stem = database() + QStringLiteral("_");
    while (stem.toUtf8().size() < 53)
        stem += QLatin1Char('x');
    const QString taken = database() + QStringLiteral("_taken");
    const QString nearLimit = stem + QStringLiteral("\u00e9\u00e9xxx");
    const QString overLimit = stem + QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9x");
    ASSERT_EQ(nearLimit.toUtf8().size(), 60);
    ASSERT_EQ(overLimit.toUtf8().size(), 64);
    ASSERT_LT(overLimit.size(), 63) << "fewer characters than bytes";
    databases.dropAtTheEnd(taken + QStringLiteral("_replaced_2"));
    databases.dropAtTheEnd(stem + QStringLiteral("_replaced"));
    for (const QString& name : {taken, taken + QStringLiteral("_replaced"), nearLimit})
        databases.make(name);
    const auto restore = [&](const QString& into, const QString& inPlaceOf) {
        return runTool({QStringLiteral("restore"), dump, QStringLiteral("--server"),
                        asSuperuser(into), QStringLiteral("--settings"),
                        hospitaldb::settingsFile(hospital->path()), QStringLiteral("--in-place-of"),
                        inPlaceOf});
    };

    struct Case {
        const char* what;
        QString inPlaceOf;
        QString aside; // the name the database replaced is put aside under
    };
    const Case cases[] = {
        {"a name aside taken by an earlier restore", taken, taken + QStringLiteral("_replaced_2")},
        {"a name near the server's bound", nearLimit, stem + QStringLiteral("_replaced")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString into =
            databases.make(database() + QStringLiteral("_into%1").arg(databases.count()));
        const ToolRun run = restore(into, c.inPlaceOf);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(
            run.output.contains(QStringLiteral("RENAME TO %1'").arg(databases.quoted(c.aside))))
            << run.output.toStdString();
        if (!runRenames(run.output, *databases.superuser))
            continue;
        EXPECT_TRUE(holdsAHospital(c.inPlaceOf)) << "the restored hospital stands in its place";
        EXPECT_FALSE(databases.stands(into));
        EXPECT_TRUE(databases.stands(c.aside)) << "the database replaced stands aside, as printed";
    }
    EXPECT_TRUE(databases.stands(taken + QStringLiteral("_replaced"))) << "the earlier one stays";

    // Names no database can bear: refused, and the new database left as it was made.
    const QString into = databases.make(database() + QStringLiteral("_refused"));
    for (const QString& name : {overLimit, QString()}) {
        SCOPED_TRACE(name.toStdString());
        const ToolRun run = restore(into, name);
        EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(name.isEmpty()
                                            ? QStringLiteral("--in-place-of needs a value.")
                                            : QStringLiteral("the server keeps a database's name "
                                                             "to 63 bytes, and that one is 64")))
            << run.output.toStdString();
        EXPECT_FALSE(holdsAHospital(into));
        EXPECT_TRUE(db::Connection::openServer(asSuperuser(into))
                        ->open(QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM "
                                              "pg_database WHERE datname = current_database()"))
                        .value(0, 0)
                        .isNull())
            << "no mark of a restore begun";
    }
}

} // namespace
