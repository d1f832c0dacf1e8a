// A hospital on a server backed up with the server's own pg_dump, and restored with pg_restore.

#include "hospitaladmin/ServerDump.h"

#include "hospitaladmin/Staging.h"
#include "platform/AppError.h"
#include "platform/Printable.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/prctl.h>
#include <unistd.h>

namespace hospitaldb {
namespace {

[[noreturn]] void refuseDump(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.serverDump"));
}

QString shownDumpPath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The server's program running now, which a signal that ends the tool ends first, and the
// signal that came while it ran (0: none).
volatile sig_atomic_t runningProgram = 0;
volatile sig_atomic_t stoppedBy = 0;

extern "C" void stopServerProgram(int number) {
    stoppedBy = number;
    if (const pid_t program = runningProgram; program > 0)
        ::kill(program, SIGTERM);
}

// While a server's program runs, nothing the tool started outlives it: ended by a signal
// (SIGTERM, SIGINT, SIGHUP), the tool ends the program first and then fails as any failure does,
// clearing what it wrote; killed outright (SIGKILL), the kernel ends the program with it.
class ProgramGuard {
public:
    ProgramGuard() {
        stoppedBy = 0;
        struct sigaction stop = {};
        stop.sa_handler = stopServerProgram;
        sigemptyset(&stop.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &stop, &previous_[i]);
    }
    ~ProgramGuard() {
        runningProgram = 0;
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &previous_[i], nullptr);
    }
    ProgramGuard(const ProgramGuard&) = delete;
    ProgramGuard& operator=(const ProgramGuard&) = delete;

    // Set before the program is started; the program dies with the tool (the kernel sends it
    // SIGKILL), and one whose tool went before that was set ends at once.
    static void bindToTool(QProcess& process) {
        const pid_t tool = ::getpid();
        process.setChildProcessModifier([tool] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != tool)
                ::_exit(127);
        });
    }
    // The program started: a signal from now on ends it, and one that came before ends it now.
    static void started(const QProcess& process) {
        runningProgram = sig_atomic_t(process.processId());
        if (stoppedBy != 0)
            ::kill(pid_t(runningProgram), SIGTERM);
    }
    static int caught() { return stoppedBy; }

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction previous_[std::size(kSignals)] = {};
};

// Runs one of the server's programs on the server's database; what it said when it failed.
QString runServerProgram(const QString& program, QStringList args, const QString& url) {
    // What the log-on refuses no other program of the server's is handed either.
    if (const QString problem = db::Connection::serverLocationProblem(url); !problem.isEmpty())
        return problem;
    QString password;
    const QString connection = db::Connection::clientConnectionString(url, &password);
    if (connection.isEmpty())
        return QStringLiteral("the address %1 cannot be read")
            .arg(db::Connection::displayLocation(url));
    args.prepend(QStringLiteral("--dbname=") + connection);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    const ProgramGuard guard;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    ProgramGuard::bindToTool(process);
    process.start(program, args);
    if (!process.waitForStarted())
        return QStringLiteral("%1 cannot be run (%2): install the server's client programs "
                              "(postgresql-client)")
            .arg(program, process.errorString());
    ProgramGuard::started(process);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (const int caught = ProgramGuard::caught(); caught != 0)
        return QStringLiteral("%1 was stopped, since pharmacy-db was asked to end (%2)")
            .arg(program, QLatin1String(caught == SIGINT   ? "SIGINT"
                                        : caught == SIGHUP ? "SIGHUP"
                                                           : "SIGTERM"));
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString said = QString::fromLocal8Bit(process.readAll()).trimmed();
    return db::Connection::displayMessage(
        said.isEmpty() ? QStringLiteral("%1 failed").arg(program) : said, url);
}

// What the role that restores owns in the database the connection opens: each object's key
// (its catalog and oid), its kind and name as DROP takes them, and whether it stands in a schema
// or belongs to an extension, which go with it. The server records no owner of the objects of the
// role that made the server (its first superuser).
struct Owned {
    QString key;
    QString kind;
    QString schema;
    QString identity;
    bool member = false;
};

QList<Owned> ownedObjects(db::Connection& connection) {
    const db::Recordset rows = connection.open(QStringLiteral(
        "SELECT d.classid::pg_catalog.regclass::text || ':' || d.objid::text AS ObjectKey, "
        "x.type AS Kind, coalesce(x.schema, '') AS InSchema, x.identity AS Identity, "
        "CASE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_depend e WHERE e.classid = d.classid "
        "AND e.objid = d.objid AND e.deptype = 'e') THEN 1 ELSE 0 END AS Member "
        "FROM pg_catalog.pg_shdepend d "
        "CROSS JOIN LATERAL pg_catalog.pg_identify_object(d.classid, d.objid, 0) x "
        "WHERE d.dbid = (SELECT oid FROM pg_catalog.pg_database "
        "WHERE datname = pg_catalog.current_database()) "
        "AND d.refclassid = 'pg_catalog.pg_authid'::pg_catalog.regclass "
        "AND d.refobjid = (SELECT oid FROM pg_catalog.pg_roles WHERE rolname = CURRENT_USER) "
        "AND d.deptype = 'o'"));
    QList<Owned> owned;
    for (int r = 0; r < rows.recordCount(); ++r)
        owned.append({rows.value(r, 0).toString(), rows.value(r, 1).toString(),
                      rows.value(r, 2).toString(), rows.value(r, 3).toString(),
                      rows.value(r, 4).toInt() == 1});
    return owned;
}

QSet<QString> ownedKeys(db::Connection& connection) {
    QSet<QString> keys;
    for (const Owned& object : ownedObjects(connection))
        keys.insert(object.key);
    return keys;
}

// The DROP of each kind of object a hospital's dump makes.
QString dropOf(const QString& kind) {
    static const QHash<QString, QString> drops = {
        {QStringLiteral("schema"), QStringLiteral("SCHEMA")},
        {QStringLiteral("extension"), QStringLiteral("EXTENSION")},
        {QStringLiteral("function"), QStringLiteral("FUNCTION")},
        {QStringLiteral("procedure"), QStringLiteral("PROCEDURE")},
        {QStringLiteral("aggregate"), QStringLiteral("AGGREGATE")},
        {QStringLiteral("table"), QStringLiteral("TABLE")},
        {QStringLiteral("view"), QStringLiteral("VIEW")},
        {QStringLiteral("materialized view"), QStringLiteral("MATERIALIZED VIEW")},
        {QStringLiteral("sequence"), QStringLiteral("SEQUENCE")},
        {QStringLiteral("foreign table"), QStringLiteral("FOREIGN TABLE")},
        {QStringLiteral("type"), QStringLiteral("TYPE")},
        {QStringLiteral("composite type"), QStringLiteral("TYPE")},
        {QStringLiteral("domain"), QStringLiteral("DOMAIN")},
    };
    return drops.value(kind);
}

// Removes what a restore made in the database: every object the role owns that it did not own
// before (`before`), in one transaction: first those that stand in a schema the restore did not
// make (the hospital's functions in public), then its extensions, then its schemas with all they
// hold. The names are the server's own, quoted by it. Returns what stands of it after, as it may
// be shown (empty: nothing).
QString removeRestored(db::Connection& connection, const QSet<QString>& before) {
    QStringList items, extensions, schemas, unknown;
    QSet<QString> newSchemas;
    const QList<Owned> owned = ownedObjects(connection);
    for (const Owned& object : owned)
        if (!before.contains(object.key) && object.kind == QLatin1String("schema"))
            newSchemas.insert(object.identity);
    for (const Owned& object : owned) {
        if (before.contains(object.key) || object.member)
            continue;
        const QString drop = dropOf(object.kind);
        const QString statement =
            QStringLiteral("DROP %1 IF EXISTS %2 CASCADE").arg(drop, object.identity);
        if (object.kind == QLatin1String("schema"))
            schemas << statement;
        else if (object.kind == QLatin1String("extension"))
            extensions << statement;
        else if (newSchemas.contains(object.schema))
            continue;
        else if (drop.isEmpty())
            unknown << platform::printable(object.kind + QLatin1Char(' ') + object.identity);
        else
            items << statement;
    }
    if (!unknown.isEmpty())
        return QStringLiteral("what it cannot remove itself: %1")
            .arg(unknown.join(QStringLiteral(", ")));
    const QStringList drops = items + extensions + schemas;
    if (!drops.isEmpty())
        connection.executeScript(drops.join(QStringLiteral(";\n")));
    QStringList standing;
    for (const Owned& object : ownedObjects(connection))
        if (!before.contains(object.key))
            standing << platform::printable(object.kind + QLatin1Char(' ') + object.identity);
    if (!standing.isEmpty())
        return standing.join(QStringLiteral(", "));
    // Made by a role the server records no owner of: the hospital stands whole.
    if (connection
            .open(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname = ?"),
                  {QStringLiteral("inventory")})
            .value(0, 0)
            .toInt() > 0)
        return QStringLiteral("the restored hospital, whose objects the server names no owner of");
    return {};
}

} // namespace

QStringList dumpServer(const QString& url, const QString& file) {
    const QString target = QFileInfo(file).absoluteFilePath();
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        refuseDump(QStringLiteral("%1 exists already: name a new file for the dump. Nothing was "
                                  "backed up.")
                       .arg(shownDumpPath(target)));
    const QStringList cleared = clearLeftovers(QFileInfo(target).absolutePath());
    Staging staging(target, QStringLiteral("dump"), Staging::Kind::File);
    if (const QString failed = runServerProgram(
            QStringLiteral("pg_dump"),
            {QStringLiteral("--format=custom"), QStringLiteral("--file=") + staging.path()}, url);
        !failed.isEmpty())
        refuseDump(QStringLiteral("pg_dump could not back up the hospital in %1, so nothing was "
                                  "backed up: %2")
                       .arg(db::Connection::displayLocation(url), failed));
    syncToDisk(staging.path());
    // Never over a file that came meanwhile.
    if (::renameat2(AT_FDCWD, QFile::encodeName(staging.path()).constData(), AT_FDCWD,
                    QFile::encodeName(target).constData(), RENAME_NOREPLACE) != 0)
        refuseDump(QStringLiteral("Cannot move the dump to %1: %2. Nothing was backed up.")
                       .arg(shownDumpPath(target), QString::fromLocal8Bit(std::strerror(errno))));
    staging.movedTo(target);
    staging.keep();
    syncToDisk(QFileInfo(target).absolutePath());
    return cleared;
}

ServerRestore restoreServer(const QString& file, const QString& url, const QString& settings) {
    if (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable())
        refuseDump(QStringLiteral("There is no dump %1 to read, so nothing was restored.")
                       .arg(shownDumpPath(file)));
    QSet<QString> before;
    {
        const auto connection = db::Connection::openServer(url);
        if (connection
                ->open(QStringLiteral("SELECT count(*) FROM information_schema.schemata "
                                      "WHERE schema_name = ?"),
                       {QStringLiteral("inventory")})
                .value(0, 0)
                .toInt() > 0)
            refuseDump(QStringLiteral("The database %1 holds a hospital already, so nothing was "
                                      "restored: restore into a new, empty database.")
                           .arg(db::Connection::displayLocation(url)));
        before = ownedKeys(*connection);
    }
    if (const QString failed = runServerProgram(
            QStringLiteral("pg_restore"),
            {QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
             QStringLiteral("--no-owner"), QFileInfo(file).absoluteFilePath()},
            url);
        !failed.isEmpty())
        refuseDump(QStringLiteral("pg_restore could not restore %1, so nothing was restored "
                                  "into %2: %3")
                       .arg(shownDumpPath(file), db::Connection::displayLocation(url), failed));
    const auto connection = db::Connection::openServer(url);
    ServerRestore restore;
    restore.database =
        platform::printable(connection->open(QStringLiteral("SELECT pg_catalog.current_database()"))
                                .value(0, 0)
                                .toString());
    // The dump names each recorded workstation's role by its oid, which is another role's on
    // another server: the log-ins are named by their names until grant records their roles.
    if (connection
            ->open(QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = "
                                  "to_regclass('inventory.tbworkstationhosts') AND attname = "
                                  "'roleid'"))
            .value(0, 0)
            .toInt() > 0)
        connection->execute(QStringLiteral("UPDATE inventory.tbworkstationhosts SET RoleID = NULL "
                                           "WHERE RoleID IS NOT NULL"));
    restore.report = checkHospital(*connection);
    if (settings.isEmpty())
        restore.report.findings.append(
            {CheckFinding::Kind::Sound, QStringLiteral("The hospital's settings file was not "
                                                       "checked (name it with --settings FILE).")});
    else
        checkHospitalSettings(settings, connection.get(), restore.report);
    if (restore.report.faults(CheckFinding::Kind::Fault) == 0)
        return restore;
    try {
        restore.left = removeRestored(*connection, before);
    } catch (const platform::AppError& e) {
        restore.left = QStringLiteral("the restored hospital (%1)").arg(e.description());
    }
    restore.removed = restore.left.isEmpty();
    return restore;
}

} // namespace hospitaldb
