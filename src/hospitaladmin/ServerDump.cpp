// A hospital on a server backed up with the server's own pg_dump, and restored with pg_restore.

#include "hospitaladmin/ServerDump.h"

#include "hospitaladmin/Staging.h"
#include "hospitaladmin/StopSignals.h"
#include "platform/AppError.h"
#include "platform/Printable.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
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

// While a run of backup --server or restore --server lives, the signals that ask the tool to end
// (SIGTERM, SIGINT, SIGHUP) are the run's (StopSignals): they end the server's program it runs and
// stop the statements it runs, and the run then undoes what it made and fails as any failure
// does, at whatever moment they came. Killed outright (SIGKILL), the kernel ends the program with
// the tool.
class RunGuard {
public:
    RunGuard() = default;
    ~RunGuard() { StopSignals::programEnded(); }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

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
        StopSignals::programStarted(process.processId());
    }
    static void ended() { StopSignals::programEnded(); }
    // The signal that came, as it may be shown (empty: none).
    static QString caught() { return StopSignals::caught(); }

private:
    StopSignals signals_;
};

// Runs one of the server's programs on the server's database, inside a RunGuard; what it said
// when it failed. `output`, when given, takes what it wrote on its standard output.
// Bytes a program this one starts reads as a file (/dev/fd/N, inherited): a file in memory alone,
// so that nothing of it is left behind however this process ends (killed outright too).
class MemoryFile {
public:
    explicit MemoryFile(const QByteArray& bytes) : fd_(::memfd_create("pharmacy-db", 0)) {
        if (fd_ < 0) {
            problem_ = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        for (qsizetype at = 0; at < bytes.size();) {
            const ssize_t written = ::write(fd_, bytes.constData() + at, size_t(bytes.size() - at));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                problem_ = QString::fromLocal8Bit(std::strerror(errno));
                return;
            }
            at += written;
        }
    }
    ~MemoryFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Empty when it holds its bytes; else why not.
    QString problem() const {
        return problem_.isEmpty()
                   ? QString()
                   : QStringLiteral("the list of what to restore cannot be written (%1)")
                         .arg(problem_);
    }
    QString path() const { return QStringLiteral("/dev/fd/%1").arg(fd_); }

private:
    int fd_ = -1;
    QString problem_;
};

QString runServerProgram(const QString& program, QStringList args, const QString& url,
                         QByteArray* output = nullptr) {
    if (StopSignals::stopped())
        return QStringLiteral("%1 was not started, since %2").arg(program, stoppedText());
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
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::MergedChannels);
    RunGuard::bindToTool(process);
    process.start(program, args);
    if (!process.waitForStarted())
        return QStringLiteral("%1 cannot be run (%2): install the server's client programs "
                              "(postgresql-client)")
            .arg(program, process.errorString());
    RunGuard::started(process);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    RunGuard::ended();
    if (StopSignals::stopped())
        return QStringLiteral("%1 was stopped, since %2").arg(program, stoppedText());
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString said =
        QString::fromLocal8Bit(output ? process.readAllStandardError() : process.readAll())
            .trimmed();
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

// The database's comment while a restore into it has not passed its check: what a killed run
// left is then told from a hospital that stands there checked.
constexpr char kUnfinishedRestoreMark[] = "pharmacy-db: a restore not yet checked";

QString restoreMark(db::Connection& connection) {
    return connection
        .open(QStringLiteral("SELECT pg_catalog.shobj_description(d.oid, 'pg_database') FROM "
                             "pg_catalog.pg_database d WHERE d.datname = "
                             "pg_catalog.current_database()"))
        .value(0, 0)
        .toString();
}

// Sets the database's comment (empty: none), quoted by the server. A role that does not own the
// database may not: the restore then goes on without the mark.
void markRestore(db::Connection& connection, const QString& mark) {
    const QString statement =
        connection
            .open(QStringLiteral("SELECT pg_catalog.format('COMMENT ON DATABASE %I IS %L', "
                                 "pg_catalog.current_database(), CAST(? AS text))"),
                  {mark.isEmpty() ? QVariant() : QVariant(mark)})
            .value(0, 0)
            .toString();
    try {
        connection.executeScript(statement);
    } catch (const platform::AppError& e) {
        if (e.sqlState() != QLatin1String("42501"))
            throw;
    }
}

// The database a dump came from, as pg_restore --list names it in the dump's header
// (";     dbname: NAME"); empty when it does not say.
QString dumpedDatabase(const QByteArray& list) {
    static const QRegularExpression dbname(QStringLiteral("^;\\s+dbname: (.+)$"),
                                           QRegularExpression::MultilineOption);
    for (const QByteArray& line : list.split('\n')) {
        if (!line.startsWith(';'))
            break; // the header ends where the entries begin
        if (const QRegularExpressionMatch m = dbname.match(QString::fromUtf8(line)); m.hasMatch())
            return m.captured(1);
    }
    return {};
}

// The server keeps a database's name to 63 bytes of UTF-8, and cuts a longer one it is given.
constexpr qsizetype kNameBytes = 63;

qsizetype nameBytes(const QString& name) {
    return name.toUtf8().size();
}

// The longest beginning of `name` that fits `bytes` bytes of UTF-8, no character split.
QString clippedName(const QString& name, qsizetype bytes) {
    qsizetype used = 0;
    qsizetype kept = 0;
    while (kept < name.size()) {
        const qsizetype width = name.at(kept).isHighSurrogate() && kept + 1 < name.size() &&
                                        name.at(kept + 1).isLowSurrogate()
                                    ? 2
                                    : 1;
        used += nameBytes(name.mid(kept, width));
        if (used > bytes)
            break;
        kept += width;
    }
    return name.left(kept);
}

// The name the database replaced is put aside under: "<name>_replaced", else, while an earlier
// restore's stands, "<name>_replaced_2" and so on (`nth` from 1); the name shortened as far as the
// suffix needs, so that the server keeps it whole.
QString asideName(const QString& replaced, int nth) {
    const QString suffix =
        nth == 1 ? QStringLiteral("_replaced") : QStringLiteral("_replaced_%1").arg(nth);
    return clippedName(replaced, kNameBytes - suffix.size()) + suffix;
}

// The superuser's statements that put the database the connection opens in place of
// `replaced` (ServerRestore::renames), its names quoted by the server: the replaced one put
// aside under the first name aside that no database bears.
QStringList renamesInPlaceOf(db::Connection& connection, const QString& replaced) {
    if (replaced.isEmpty())
        return {};
    const auto stands = [&](const QString& name) {
        return connection
                   .open(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_database WHERE "
                                        "datname = CAST(? AS text)"),
                         {name})
                   .value(0, 0)
                   .toInt() > 0;
    };
    const auto rename = [&](const QVariant& from, const QString& to) {
        return connection
            .open(QStringLiteral("SELECT pg_catalog.format('ALTER DATABASE %I RENAME TO %I', "
                                 "CAST(? AS text), CAST(? AS text))"),
                  {from, to})
            .value(0, 0)
            .toString();
    };
    const QString restored = connection.open(QStringLiteral("SELECT pg_catalog.current_database()"))
                                 .value(0, 0)
                                 .toString();
    if (restored == replaced)
        return {};
    if (!stands(replaced))
        return {rename(restored, replaced)};
    // The server holds so many databases, and each name aside is another: one is free.
    for (int nth = 1;; ++nth)
        if (const QString aside = asideName(replaced, nth); !stands(aside))
            return {rename(replaced, aside), rename(restored, replaced)};
}

// The same without the server: every name quoted, and the database to replace taken to stand,
// with no earlier one put aside.
QStringList renamesQuotedHere(const QString& replaced, const QString& restored) {
    if (replaced.isEmpty() || replaced == restored)
        return {};
    const auto quoted = [](const QString& name) {
        return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    };
    const QString rename = QStringLiteral("ALTER DATABASE %1 RENAME TO %2");
    return {rename.arg(quoted(replaced), quoted(asideName(replaced, 1))),
            rename.arg(quoted(restored), quoted(replaced))};
}

} // namespace

QString shellWord(const QString& word) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.,:/@%+=-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    return QLatin1Char('\'') + QString(word).replace(QLatin1Char('\''), QStringLiteral("'\\''")) +
           QLatin1Char('\'');
}

void dumpServer(const QString& url, const QString& file, const Tell& tell) {
    const RunGuard guard;
    const QString target = QFileInfo(file).absoluteFilePath();
    // What stopped runs left is cleared and said before anything may refuse the backup.
    clearLeftovers(QFileInfo(target).absolutePath(), tell);
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        refuseDump(QStringLiteral("%1 exists already: name a new file for the dump. Nothing was "
                                  "backed up.")
                       .arg(shownDumpPath(target)));
    Staging staging(target, QStringLiteral("dump"), Staging::Kind::File);
    const auto couldNot = [&](const QString& why) {
        refuseDump(QStringLiteral("pg_dump could not back up the hospital in %1, so nothing was "
                                  "backed up: %2")
                       .arg(db::Connection::displayLocation(url), why));
    };
    if (const QString failed = runServerProgram(
            QStringLiteral("pg_dump"),
            {QStringLiteral("--format=custom"), QStringLiteral("--file=") + staging.path()}, url);
        !failed.isEmpty())
        couldNot(failed);
    syncToDisk(staging.path());
    // Stopped once pg_dump was done: the dump is not put in place.
    if (StopSignals::stopped())
        couldNot(QStringLiteral("%1 before the dump was in place").arg(stoppedText()));
    // Never over a file that came meanwhile.
    if (::renameat2(AT_FDCWD, QFile::encodeName(staging.path()).constData(), AT_FDCWD,
                    QFile::encodeName(target).constData(), RENAME_NOREPLACE) != 0)
        refuseDump(QStringLiteral("Cannot move the dump to %1: %2. Nothing was backed up.")
                       .arg(shownDumpPath(target), QString::fromLocal8Bit(std::strerror(errno))));
    staging.movedTo(target);
    staging.keep();
    syncToDisk(QFileInfo(target).absolutePath());
}

ServerRestore restoreServer(const QString& file, const QString& url, const QString& settings,
                            const QString& inPlaceOf) {
    const RunGuard guard;
    // A longer name the server would cut: the renames would name a database it never made.
    if (const qsizetype bytes = nameBytes(inPlaceOf); bytes > kNameBytes)
        refuseDump(QStringLiteral("No database is named %1: the server keeps a database's name to "
                                  "%2 bytes, and that one is %3. Nothing was restored.")
                       .arg(platform::printable(inPlaceOf))
                       .arg(kNameBytes)
                       .arg(bytes));
    if (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable())
        refuseDump(QStringLiteral("There is no dump %1 to read, so nothing was restored.")
                       .arg(shownDumpPath(file)));
    const QString shownUrl = db::Connection::displayLocation(url);
    ServerRestore restore;
    QSet<QString> before;
    QString database; // its name as the server has it
    {
        const auto connection = db::Connection::openServer(url);
        database = connection->open(QStringLiteral("SELECT pg_catalog.current_database()"))
                       .value(0, 0)
                       .toString();
        restore.database = platform::printable(database);
        if (connection
                ->open(QStringLiteral("SELECT count(*) FROM information_schema.schemata "
                                      "WHERE schema_name = ?"),
                       {QStringLiteral("inventory")})
                .value(0, 0)
                .toInt() > 0) {
            if (restoreMark(*connection) == QLatin1String(kUnfinishedRestoreMark))
                refuseDump(
                    QStringLiteral(
                        "The database %1 holds a hospital that a restore left unchecked: that "
                        "run was killed before its check had passed. Do not put it in place. "
                        "Nothing was restored. Remove it as the server's superuser, on the "
                        "server's own machine: sudo -u postgres dropdb %2, then sudo -u postgres "
                        "createdb -O %3 %2, and restore again.")
                        .arg(shownUrl, shellWord(restore.database),
                             shellWord(platform::printable(
                                 connection->open(QStringLiteral("SELECT CURRENT_USER"))
                                     .value(0, 0)
                                     .toString()))));
            refuseDump(QStringLiteral("The database %1 holds a hospital already, so nothing was "
                                      "restored: restore into a new, empty database.")
                           .arg(shownUrl));
        }
        before = ownedKeys(*connection);
        // Taken out again once the check has passed: a run killed before that leaves it.
        markRestore(*connection, QLatin1String(kUnfinishedRestoreMark));
    }
    // The dump's contents but the rights on the server's own functions (pg_catalog's): those are
    // the server's superuser's to set, in each database (the advisory locks it takes from
    // PUBLIC), and the owner, who restores, may not set them.
    QByteArray contents;
    QString failed = runServerProgram(
        QStringLiteral("pg_restore"),
        {QStringLiteral("--list"), QFileInfo(file).absoluteFilePath()}, url, &contents);
    if (failed.isEmpty()) {
        restore.replacesNamed = !inPlaceOf.isEmpty();
        restore.replaces = restore.replacesNamed ? inPlaceOf : dumpedDatabase(contents);
        static const QRegularExpression serversOwn(
            QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+ACL\\s+pg_catalog\\s"));
        QByteArray list;
        for (const QByteArray& line : contents.split('\n'))
            if (!serversOwn.match(QString::fromUtf8(line)).hasMatch())
                list += line + '\n';
        const MemoryFile listFile(list);
        failed = listFile.problem();
        if (failed.isEmpty())
            failed = runServerProgram(
                QStringLiteral("pg_restore"),
                {QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                 QStringLiteral("--no-owner"), QStringLiteral("--use-list=") + listFile.path(),
                 QFileInfo(file).absoluteFilePath()},
                url);
    }
    if (!failed.isEmpty()) {
        // pg_restore restores all or nothing, but one stopped as it ended may have committed
        // first: what it made is removed, and the mark with it, where the server answers.
        QString left;
        try {
            const auto connection = db::Connection::openServer(url);
            left = removeRestored(*connection, before);
            if (left.isEmpty())
                markRestore(*connection, {});
        } catch (const platform::AppError&) {
        }
        // Stopped: said as a stop while it checks is, what it made there removed or named.
        if (StopSignals::stopped()) {
            restore.stoppedBy = StopSignals::caught();
            restore.left = left;
            restore.removed = left.isEmpty();
            return restore;
        }
        if (!left.isEmpty())
            refuseDump(
                QStringLiteral("pg_restore did not end sound (%1), and what it "
                               "restored of %2 could not be removed from %3. Left in that "
                               "database: %4. Do not put it in place. Remove it as the "
                               "server's superuser, on the server's own machine: sudo -u "
                               "postgres dropdb %5 (then make it anew for the next "
                               "restore).")
                    .arg(failed, shownDumpPath(file), shownUrl, left, shellWord(restore.database)));
        refuseDump(QStringLiteral("pg_restore could not restore %1, so nothing was restored "
                                  "into %2: %3")
                       .arg(shownDumpPath(file), shownUrl, failed));
    }

    // From here the restored hospital stands in the database: every way out of the check
    // leaves it sound, or removes it, or says what is left.
    std::shared_ptr<db::Connection> connection;
    try {
        connection = db::Connection::openServer(url);
        const StopSignals::Statements stop(*connection);
        // The dump names each recorded workstation's role by its oid, which is another role's
        // on another server: the log-ins are named by their names until grant records them.
        if (connection
                ->open(QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = "
                                      "to_regclass('inventory.tbworkstationhosts') AND attname = "
                                      "'roleid'"))
                .value(0, 0)
                .toInt() > 0)
            connection->execute(QStringLiteral("UPDATE inventory.tbworkstationhosts SET RoleID = "
                                               "NULL WHERE RoleID IS NOT NULL"));
        restore.report = checkHospital(*connection);
        if (settings.isEmpty())
            restore.report.findings.append(
                {CheckFinding::Kind::Sound,
                 QStringLiteral("The hospital's settings file was not checked (name it with "
                                "--settings FILE).")});
        else
            checkHospitalSettings(settings, connection.get(), restore.report);
    } catch (const platform::AppError& e) {
        restore.failed = e.description();
    }
    restore.stoppedBy = RunGuard::caught();
    if (!restore.stoppedBy.isEmpty())
        restore.failed.clear();
    if (restore.sound()) {
        try {
            markRestore(*connection, {});
        } catch (const platform::AppError& e) {
            restore.markStayed = e.description();
        }
        try {
            restore.renames = renamesInPlaceOf(*connection, restore.replaces);
        } catch (const platform::AppError&) {
            // The server lost just now: the statements are written without its word on which
            // databases stand, every name quoted.
            restore.renames = renamesQuotedHere(restore.replaces, database);
        }
        return restore;
    }
    try {
        if (!connection)
            connection = db::Connection::openServer(url);
        restore.left = removeRestored(*connection, before);
        if (restore.left.isEmpty())
            markRestore(*connection, {});
    } catch (const platform::AppError& e) {
        restore.left = QStringLiteral("the restored hospital (%1)").arg(e.description());
    }
    restore.removed = restore.left.isEmpty();
    return restore;
}

} // namespace hospitaldb
