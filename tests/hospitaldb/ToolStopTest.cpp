// pharmacy-db stopped by a signal (SIGTERM, SIGINT, SIGHUP) in the midst of each command that
// changes something: each is held at a moment inside its work (the data folder's write lock held
// by the test, its statement on the server held by a trigger of the test's own, its question on a
// terminal), then sent the signal. It says in one line what it left, exits 1, and what it touches
// is as it was; a terminal it asked on shows what is typed again. The upgrade's own moment is
// EarlierProgramTest's; a server's backup and restore are ServerDumpToolTest's and
// ServerRestoreStopTest's.

#include "ToolProcesses.h"
#include "ToolRun.h"

#include "hospitaladmin/DataFolder.h"
#include "hospitaldb/SchemaFingerprint.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using tooltest::signalName;
using tooltest::stoppedAt;
using tooltest::ToolRun;

// Whether the process has `file` open.
bool holdsOpen(qint64 pid, const QString& file) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)) == file)
            return true;
    return false;
}

// The line the tool says of a stop by `signal`, once, and its status.
void expectStopSaid(const ToolRun& run, int signal, const QString& whileIt) {
    const QString line = QStringLiteral("pharmacy-db was asked to end (%1) while it %2\n")
                             .arg(signalName(signal), whileIt);
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_EQ(run.output.count(line), 1)
        << "expected: " << line.toStdString() << "said: " << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("as it finished"))) << run.output.toStdString();
}

// What the hospital holds that a command may change: its make-up and its employees' rows.
QString hospitalState(db::Connection& c) {
    QStringList state = hospitaldb::schema::fingerprint(c).lines();
    const db::Recordset rows =
        c.open(QStringLiteral("SELECT EmployeeID, DepartmentID, Password, Name FROM "
                              "PASSWORD.tbpasswordmain ORDER BY EmployeeID, DepartmentID"));
    for (int r = 0; r < rows.recordCount(); ++r)
        state << QStringLiteral("%1|%2|%3|%4")
                     .arg(rows.value(r, 0).toString(), rows.value(r, 1).toString(),
                          rows.value(r, 2).toString(), rows.value(r, 3).toString());
    return state.join(QLatin1Char('\n'));
}

// Everything a folder holds, hidden entries too.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A data folder's commands, each waiting for the hospital's write lock, which the test holds
// (the folder's Main.db; for init a folder that holds nothing else), stopped there.
class FolderCommandStopped : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::SQLite)
            GTEST_SKIP() << "a data folder's commands; a server's are ServerCommandStopped";
    }
    QTemporaryDir scratch;
};

TEST_F(FolderCommandStopped, EachCommandWaitingForTheWriteLockUndoesItsWorkAndSaysSo) {
    support::TestDataFolder hospital;
    const QString folder = hospital.path();
    const QString backup = scratch.filePath(QStringLiteral("backup"));
    const QByteArray password = "SECRET26\n";
    struct Case {
        QStringList args;
        QString said;
        QByteArray input;
    };
    const Case cases[] = {
        {{QStringLiteral("upgrade"), folder},
         QStringLiteral("upgraded the hospital in %1: the upgrade was rolled back, nothing was "
                        "changed, and the hospital stays at version %2. Run the upgrade again.")
             .arg(folder)
             .arg(hospitaldb::schema::kVersion),
         {}},
        {{QStringLiteral("employee"), QStringLiteral("add"), folder, QStringLiteral("--id"),
          QStringLiteral("3001"), QStringLiteral("--name"), QStringLiteral("REYES, ANA B."),
          QStringLiteral("--password-file"), QStringLiteral("-")},
         QStringLiteral("added employee 3001 to the hospital in %1: it was rolled back: nothing "
                        "was changed.")
             .arg(folder),
         password},
        {{QStringLiteral("employee"), QStringLiteral("password"), folder, QStringLiteral("--id"),
          support::TestDataFolder::kDemoEmployee, QStringLiteral("--password-file"),
          QStringLiteral("-")},
         QStringLiteral("gave employee 1001 a new password on the hospital in %1: it was rolled "
                        "back: nothing was changed.")
             .arg(folder),
         password},
        {{QStringLiteral("employee"), QStringLiteral("disable"), folder, QStringLiteral("--id"),
          support::TestDataFolder::kDemoEmployee},
         QStringLiteral("kept employee 1001 from logging on to the hospital in %1: it was rolled "
                        "back: nothing was changed.")
             .arg(folder),
         {}},
        {{QStringLiteral("backup"), folder, backup},
         QStringLiteral("backed up the hospital of %1 into %2: what it had written was removed: "
                        "nothing was backed up.")
             .arg(folder, backup),
         {}},
    };
    const QString before = hospitalState(hospital.connection());
    const int sent[] = {SIGTERM, SIGINT, SIGHUP};
    int nth = 0;
    for (const Case& c : cases) {
        const int signal = sent[nth++ % 3];
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        {
            db::Transaction held(hospital.connection());
            const ToolRun run = stoppedAt(
                c.args,
                [&](qint64 pid) {
                    return holdsOpen(pid, QDir(folder).filePath(QStringLiteral("Main.db")));
                },
                signal, c.input);
            expectStopSaid(run, signal, c.said);
        }
        EXPECT_EQ(hospitalState(hospital.connection()).toStdString(), before.toStdString());
        EXPECT_EQ(entriesOf(scratch.path()), QStringList()) << "what the backup wrote is gone";
    }
}

// A signal the tool was started ignoring (SIGHUP under nohup) stays ignored: the command waiting
// for the write lock goes on once it is free, and does its work.
TEST_F(FolderCommandStopped, ASignalTheToolWasStartedIgnoringStaysIgnored) {
    support::TestDataFolder hospital;
    std::optional<db::Transaction> held(std::in_place, hospital.connection());
    QProcess tool;
    tooltest::takesTheStopSignals(tool, [] { ::signal(SIGHUP, SIG_IGN); });
    tool.start(QStringLiteral(PHARMACY_DB_TOOL),
               {QStringLiteral("employee"), QStringLiteral("disable"), hospital.path(),
                QStringLiteral("--id"), support::TestDataFolder::kDemoEmployee});
    tool.closeWriteChannel();
    ASSERT_TRUE(support::lookUntil(
        [&] {
            return tool.state() == QProcess::NotRunning ||
                   holdsOpen(tool.processId(),
                             QDir(hospital.path()).filePath(QStringLiteral("Main.db")));
        },
        QStringLiteral("the tool to wait for the write lock"), support::kRunDeadline,
        [&](std::chrono::milliseconds interval) { tool.waitForFinished(int(interval.count())); }));
    ::kill(pid_t(tool.processId()), SIGHUP);
    held.reset();
    support::waitForEnd(tool, QStringLiteral("the tool to end"));
    const QString said =
        QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError());
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("can no longer log on"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("asked to end"))) << said.toStdString();
}

// init in a folder that holds nothing of a hospital but Main.db, whose write lock the test holds:
// stopped once it has written the settings file and the databases, it removes them again.
TEST_F(FolderCommandStopped, AnInitStoppedRemovesWhatItMade) {
    const QString folder = scratch.filePath(QStringLiteral("hospital"));
    ASSERT_TRUE(QDir().mkpath(folder));
    sqlite3* holder = nullptr;
    const auto closeHolder = qScopeGuard([&] { sqlite3_close_v2(holder); });
    ASSERT_EQ(
        sqlite3_open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("Main.db"))), &holder),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "CREATE TABLE WriteLock (Taken INTEGER); BEGIN IMMEDIATE",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QStringList before = entriesOf(folder);
    const ToolRun run = stoppedAt(
        QStringList{QStringLiteral("init"), folder} + tooltest::firstEmployee(scratch.path()),
        [&](qint64 pid) {
            return holdsOpen(pid, QDir(folder).filePath(QStringLiteral("PASSWORD.db")));
        },
        SIGTERM);
    expectStopSaid(run, SIGTERM,
                   QStringLiteral("made the hospital data folder %1: what it had made was "
                                  "removed again: nothing was changed.")
                       .arg(folder));
    EXPECT_EQ(entriesOf(folder), before);
}

// The tool on a terminal of its own (a pseudo-terminal), as the owner runs it: what it writes
// there, and whether the terminal shows what is typed.
class OnATerminal {
public:
    OnATerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            ADD_FAILURE() << "no pseudo-terminal";
        else
            name_ = ::ptsname(master_);
    }
    ~OnATerminal() {
        if (tool_.state() != QProcess::NotRunning) {
            tool_.kill();
            tool_.waitForFinished(tooltest::kToolWaitMilliseconds);
        }
        if (master_ >= 0)
            ::close(master_);
    }

    void start(const QStringList& args) {
        const QByteArray terminal = name_;
        // The terminal is the tool's own, as a shell's is: its session's, and its input and
        // output.
        tooltest::takesTheStopSignals(tool_, [terminal] {
            ::setsid();
            const int fd = ::open(terminal.constData(), O_RDWR);
            ::ioctl(fd, TIOCSCTTY, 0);
            for (int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                ::dup2(fd, standard);
        });
        tool_.start(QStringLiteral(PHARMACY_DB_TOOL), args);
    }
    // Waits until the tool has written `text` and `ready` holds (or it has ended): whether it
    // did, the tool still running.
    bool waitFor(
        const QString& text, const std::function<bool()>& ready = [] { return true; }) {
        return support::lookUntil(
                   [&] {
                       read();
                       return tool_.state() == QProcess::NotRunning ||
                              (written_.contains(text) && ready());
                   },
                   QStringLiteral("\"%1\" on the terminal").arg(text), support::kRunDeadline,
                   [&](std::chrono::milliseconds interval) {
                       tool_.waitForFinished(int(interval.count()));
                   }) &&
               tool_.state() != QProcess::NotRunning;
    }
    // Sends `signal` and waits for the tool's end: its status (-1: it did not end by itself) and
    // what it wrote, its line breaks as written.
    ToolRun stop(int signal) {
        ::kill(pid_t(tool_.processId()), signal);
        support::waitForEnd(
            tool_, QStringLiteral("pharmacy-db to end once sent %1").arg(signalName(signal)));
        read();
        return {tool_.exitStatus() == QProcess::NormalExit ? tool_.exitCode() : -1,
                QString(written_).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))};
    }
    bool showsWhatIsTyped() const {
        termios settings{};
        return ::tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ECHO);
    }

private:
    void read() {
        pollfd ready{master_, POLLIN, 0};
        char buffer[1024];
        while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            written_ += QString::fromLocal8Bit(buffer, qsizetype(got));
        }
    }

    int master_ = -1;
    QByteArray name_;
    QProcess tool_;
    QString written_;
};

// A question on the terminal stopped by a signal: the command says what it asked for and that
// nothing was changed, and the terminal shows what is typed again, also after a password's
// question, which hides it.
TEST_F(FolderCommandStopped, AQuestionOnTheTerminalStoppedChangesNothing) {
    support::TestDataFolder hospital;
    const QString before = hospitalState(hospital.connection());
    const QString newFolder = scratch.filePath(QStringLiteral("hospital"));
    struct Case {
        QStringList args;
        QString question;
        bool hidden;
        int signal;
        QString said;
    };
    const Case cases[] = {
        {{QStringLiteral("init"), newFolder},
         QStringLiteral("Employee number of the first employee: "),
         false,
         SIGINT,
         QStringLiteral("asked for the first employee's number: nothing was changed.")},
        {{QStringLiteral("employee"), QStringLiteral("password"), hospital.path(),
          QStringLiteral("--id"), support::TestDataFolder::kDemoEmployee},
         QStringLiteral("Password of employee 1001 (not shown): "),
         true,
         SIGHUP,
         QStringLiteral("asked for the password of employee 1001: nothing was changed.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        OnATerminal terminal;
        terminal.start(c.args);
        ASSERT_TRUE(terminal.waitFor(c.question, [&] {
            return terminal.showsWhatIsTyped() != c.hidden;
        })) << "the question was not asked";
        const ToolRun run = terminal.stop(c.signal);
        expectStopSaid(run, c.signal, c.said);
        EXPECT_TRUE(terminal.showsWhatIsTyped());
        EXPECT_FALSE(QFileInfo::exists(newFolder));
        EXPECT_EQ(hospitalState(hospital.connection()).toStdString(), before.toStdString());
    }
}

// A server's commands, each held inside its own statement by a trigger of the test server's
// superuser that sleeps (for at most a run's deadline) until the statement is cancelled, then
// stopped there.
class ServerCommandStopped : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "a server's commands; a data folder's are FolderCommandStopped";
    }
    void TearDown() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            return;
        try {
            auto server = db::Connection::openServer(support::testServer());
            for (const QString& role : {group, workstation})
                server->executeScript(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        } catch (const platform::AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }

    // The database `url` as the test server's superuser logs on to it.
    static QString asSuperuser(const QString& url) {
        return support::urlAs(
            url, QUrlQuery(QUrl(support::testServer())).queryItemValue(QStringLiteral("user")));
    }
    // Holds every statement of the database that runs `when`: an event trigger's tag (a
    // command), or a table and its event ("BEFORE INSERT ON password.tbpasswordmain"). Taken out
    // again when the test ends.
    std::shared_ptr<void> hold(db::Connection& superuser, const QString& when) {
        const bool command = !when.contains(QStringLiteral(" ON "));
        superuser.executeScript(
            QStringLiteral("CREATE FUNCTION public.test_held() RETURNS %1 LANGUAGE plpgsql AS "
                           "$$ BEGIN FOR i IN 1..%2 LOOP PERFORM pg_sleep(0.05); END LOOP; %3 "
                           "END $$")
                .arg(command ? QStringLiteral("event_trigger") : QStringLiteral("trigger"))
                .arg(std::chrono::seconds(support::kRunDeadline).count() * 20)
                .arg(command ? QString() : QStringLiteral("RETURN NULL;")));
        superuser.executeScript(
            command ? QStringLiteral("CREATE EVENT TRIGGER test_held ON ddl_command_start WHEN "
                                     "TAG IN ('%1') EXECUTE FUNCTION public.test_held()")
                          .arg(when)
                    : QStringLiteral("CREATE TRIGGER test_held %1 FOR EACH STATEMENT EXECUTE "
                                     "FUNCTION public.test_held()")
                          .arg(when));
        const QString table = command ? QString() : when.section(QStringLiteral(" ON "), 1);
        return std::shared_ptr<void>(nullptr, [&superuser, table](void*) {
            superuser.executeScript(
                table.isEmpty() ? QStringLiteral("DROP EVENT TRIGGER test_held")
                                : QStringLiteral("DROP TRIGGER test_held ON %1").arg(table));
            superuser.executeScript(QStringLiteral("DROP FUNCTION public.test_held()"));
        });
    }
    // Whether a session of the database sleeps in the trigger, or (`forALock`) waits for a lock.
    static bool sessionWaits(db::Connection& superuser, bool forALock = false) {
        return superuser
                   .open(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                        "current_database() AND %1")
                             .arg(forALock ? QStringLiteral("wait_event_type = 'Lock'")
                                           : QStringLiteral("wait_event = 'PgSleep'")))
                   .value(0, 0)
                   .toInt() > 0;
    }
    static int count(db::Connection& c, const QString& sql, const QVariantList& params = {}) {
        return c.open(sql, params).value(0, 0).toInt();
    }

    QTemporaryDir scratch;
    const QString group =
        QStringLiteral("test_stopped_ws_%1").arg(QCoreApplication::applicationPid());
    const QString workstation =
        QStringLiteral("test_stopped_pc_%1").arg(QCoreApplication::applicationPid());
};

// A new hospital made, or a data folder copied, into an empty database, stopped as it makes the
// server's functions (its settings file written by then): nothing stands, the file neither.
TEST_F(ServerCommandStopped, AHospitalStoppedAsItIsMadeLeavesNeitherItNorItsSettingsFile) {
    const QString folder = scratch.filePath(QStringLiteral("folder"));
    hospitaldb::initDataFolder(folder);
    const int sent[] = {SIGTERM, SIGINT};
    for (const bool copy : {false, true}) {
        const int signal = sent[copy ? 1 : 0];
        SCOPED_TRACE(copy ? "copy" : "init");
        support::TestDataFolder empty(support::TestDataFolder::Content::Bare);
        auto superuser = db::Connection::openServer(empty.path());
        // Its tables and functions (the seven schemas stand in a bare one), but the test's own.
        const auto holds = [&] {
            return superuser
                ->open(QStringLiteral(
                    "SELECT (SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                    "c.relnamespace WHERE c.relkind = 'r' AND n.nspname NOT IN ('pg_catalog', "
                    "'information_schema', 'pg_toast')) || ' tables, ' || (SELECT count(*) FROM "
                    "pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname "
                    "NOT IN ('pg_catalog', 'information_schema') AND p.proname <> 'test_held') "
                    "|| ' functions'"))
                .value(0, 0)
                .toString();
        };
        const QString before = holds();
        const auto held = hold(*superuser, QStringLiteral("CREATE FUNCTION"));
        const QString settings = scratch.filePath(QStringLiteral("hospital-%1.ini").arg(copy));
        const QStringList args =
            copy ? QStringList{QStringLiteral("copy"),       folder,
                               QStringLiteral("--server"),   empty.path(),
                               QStringLiteral("--settings"), settings}
                 : QStringList{QStringLiteral("init"), QStringLiteral("--server"), empty.path(),
                               QStringLiteral("--settings"), settings} +
                       tooltest::firstEmployee(scratch.path());
        const ToolRun run = stoppedAt(
            args, [&](qint64) { return sessionWaits(*superuser); }, signal);
        const QString shown = db::Connection::displayLocation(empty.path());
        expectStopSaid(run, signal,
                       copy ? QStringLiteral("copied the hospital of %1 into %2: the copy was "
                                             "rolled back: no settings file of it was left, and "
                                             "nothing was changed.")
                                  .arg(folder, shown)
                            : QStringLiteral("made the hospital in %1: it was rolled back: no "
                                             "settings file of it was left, and nothing was "
                                             "changed.")
                                  .arg(shown));
        EXPECT_FALSE(QFileInfo::exists(settings));
        EXPECT_EQ(holds().toStdString(), before.toStdString());
    }
}

// The owner's changes of a hospital in use, each stopped inside its transaction: the
// workstations' rights granted, a workstation removed, an employee added; and the check, which
// changes nothing, stopped as it waits for a table another session holds.
TEST_F(ServerCommandStopped, AChangeOfAHospitalStoppedIsRolledBack) {
    support::TestDataFolder hospital;
    const QString owner = asSuperuser(hospital.path());
    const QString shown = db::Connection::displayLocation(owner);
    auto superuser = db::Connection::openServer(owner);
    const QString settings = hospitaldb::settingsFile(hospital.path());
    const auto membership = [&] {
        return count(*superuser,
                     QStringLiteral("SELECT count(*) FROM pg_auth_members m JOIN pg_roles g ON "
                                    "g.oid = m.roleid JOIN pg_roles w ON w.oid = m.member WHERE "
                                    "g.rolname = ? AND w.rolname = ?"),
                     {group, workstation}) +
               10 * count(*superuser,
                          QStringLiteral("SELECT count(*) FROM inventory.tbworkstationhosts "
                                         "WHERE LogIn = ?"),
                          {workstation});
    };
    const auto roles = [&] {
        return count(*superuser,
                     QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname IN (?, ?)"),
                     {group, workstation});
    };

    // Granted first as the tool grants it, stopped: no role is made.
    {
        const auto held = hold(*superuser, QStringLiteral("GRANT"));
        const ToolRun run = stoppedAt(
            {QStringLiteral("grant"), QStringLiteral("--server"), owner, QStringLiteral("--role"),
             group, QStringLiteral("--workstation"), workstation},
            [&](qint64) { return sessionWaits(*superuser); }, SIGTERM);
        expectStopSaid(run, SIGTERM,
                       QStringLiteral("granted the workstations' rights on the hospital in %1: it "
                                      "was rolled back: nothing was changed.")
                           .arg(shown));
        EXPECT_EQ(roles(), 0);
    }
    const ToolRun granted = tooltest::runTool({QStringLiteral("grant"), QStringLiteral("--server"),
                                               owner, QStringLiteral("--role"), group,
                                               QStringLiteral("--workstation"), workstation});
    ASSERT_EQ(granted.exitCode, 0) << granted.output.toStdString();
    ASSERT_EQ(membership(), 11);
    const QString before = hospitalState(*superuser);

    struct Case {
        QStringList args;
        QString hold; // empty: the check, held by a table another session holds
        int signal;
        QString said;
    };
    const Case cases[] = {
        {{QStringLiteral("grant"), QStringLiteral("--server"), owner, QStringLiteral("--role"),
          group, QStringLiteral("--remove-workstation"), workstation},
         QStringLiteral("BEFORE DELETE ON inventory.tbworkstationhosts"),
         SIGINT,
         QStringLiteral("removed the workstation's log-in %1 from the hospital in %2: it was "
                        "rolled back: nothing was changed.")
             .arg(workstation, shown)},
        {{QStringLiteral("employee"), QStringLiteral("add"), QStringLiteral("--server"), owner,
          QStringLiteral("--settings"), settings, QStringLiteral("--id"), QStringLiteral("3001"),
          QStringLiteral("--name"), QStringLiteral("REYES, ANA B."),
          QStringLiteral("--password-file"), QStringLiteral("-")},
         QStringLiteral("BEFORE INSERT ON password.tbpasswordmain"),
         SIGHUP,
         QStringLiteral("added employee 3001 to the hospital in %1: it was rolled back: nothing "
                        "was changed.")
             .arg(shown)},
        {{QStringLiteral("check"), QStringLiteral("--server"), owner},
         {},
         SIGTERM,
         QStringLiteral("checked the hospital in %1: the check did not end: nothing was changed.")
             .arg(shown)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        std::shared_ptr<void> held;
        auto holder = db::Connection::openServer(owner);
        if (!c.hold.isEmpty()) {
            held = hold(*superuser, c.hold);
        } else {
            holder->executeScript(QStringLiteral("BEGIN"));
            holder->executeScript(
                QStringLiteral("LOCK TABLE inventory.tbinvent IN ACCESS EXCLUSIVE MODE"));
        }
        const ToolRun run = stoppedAt(
            c.args, [&](qint64) { return sessionWaits(*superuser, c.hold.isEmpty()); }, c.signal,
            "SECRET26\n");
        if (c.hold.isEmpty())
            holder->executeScript(QStringLiteral("ROLLBACK"));
        expectStopSaid(run, c.signal, c.said);
        EXPECT_FALSE(run.output.contains(QStringLiteral("FAULT"))) << run.output.toStdString();
        held.reset();
        EXPECT_EQ(membership(), 11);
        EXPECT_EQ(hospitalState(*superuser).toStdString(), before.toStdString());
    }
}

// A workstation removed whose role is not dropped says why: the server keeps one that holds
// rights elsewhere (here on the test server's own database), and one whose drop another session
// held up stands for want of the drop alone, which is said, the command failing.
TEST_F(ServerCommandStopped, ARemovedWorkstationsRoleThatStandsIsSaidWhy) {
    support::TestDataFolder hospital;
    const QString owner = asSuperuser(hospital.path());
    auto superuser = db::Connection::openServer(owner);
    const QStringList grant = {QStringLiteral("grant"), QStringLiteral("--server"), owner,
                               QStringLiteral("--role"), group};
    const QStringList remove =
        grant + QStringList{QStringLiteral("--remove-workstation"), workstation};
    const auto member = [&] {
        return count(*superuser,
                     QStringLiteral("SELECT count(*) FROM pg_auth_members m JOIN pg_roles g ON "
                                    "g.oid = m.roleid JOIN pg_roles w ON w.oid = m.member WHERE "
                                    "g.rolname = ? AND w.rolname = ?"),
                     {group, workstation});
    };
    const auto stands = [&] {
        return count(*superuser, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"),
                     {workstation});
    };
    const auto granted = [&] {
        const ToolRun run =
            tooltest::runTool(grant + QStringList{QStringLiteral("--workstation"), workstation});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        return member() == 1;
    };

    ASSERT_TRUE(granted());
    {
        auto holder = db::Connection::openServer(owner);
        holder->executeScript(QStringLiteral("BEGIN"));
        holder->executeScript(QStringLiteral("COMMENT ON ROLE %1 IS 'held'").arg(workstation));
        const ToolRun run = tooltest::runTool(remove);
        holder->executeScript(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("grant did not finish: another session")))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(
            QStringLiteral("pharmacy-db: The log-in %1 no longer works on the hospital, but its "
                           "role was not dropped; run the removal again to drop it.\n")
                .arg(workstation)))
            << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(QStringLiteral("elsewhere"))) << run.output.toStdString();
        EXPECT_EQ(member(), 0);
        EXPECT_EQ(stands(), 1);
    }

    ASSERT_TRUE(granted());
    const QString elsewhere = QUrl(support::testServer()).path().mid(1);
    const auto server = db::Connection::openServer(support::testServer());
    server->executeScript(
        QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(elsewhere, workstation));
    const auto revoke = qScopeGuard([&] {
        server->executeScript(
            QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM %2").arg(elsewhere, workstation));
    });
    const ToolRun run = tooltest::runTool(remove);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("it still holds rights elsewhere on the server, "
                                                   "so the role was kept.")))
        << run.output.toStdString();
    EXPECT_EQ(member(), 0);
    EXPECT_EQ(stands(), 1);
}

} // namespace
