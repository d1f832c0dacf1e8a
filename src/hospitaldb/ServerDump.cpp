// A hospital on a server backed up with the server's own pg_dump, and restored with pg_restore.

#include "hospitaldb/ServerDump.h"

#include "hospitaldb/Staging.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace hospitaldb {
namespace {

// This always throws, so every call stops the dump or restore where it stands.
[[noreturn]] void refuseDump(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.serverDump"));
}

// Paths in messages are shown absolute, with the platform's separators.
QString shownDumpPath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Runs one of the server's programs on the server's database; what it said when it failed.
QString runServerProgram(const QString& program, QStringList args, const QString& url) {
    QString password;
    // An empty result means the address could not be turned into a connection string; the
    // password, if any, comes back separately.
    const QString connection = db::Connection::clientConnectionString(url, &password);
    if (connection.isEmpty())
        return QStringLiteral("the address %1 cannot be read")
            .arg(db::Connection::displayLocation(url));
    // The database always comes first, ahead of the caller's arguments.
    args.prepend(QStringLiteral("--dbname=") + connection);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password travels in PGPASSWORD, the variable libpq's programs read.
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    QProcess process;
    process.setProcessEnvironment(environment);
    // Merging stdout and stderr lets readAll() collect the program's whole message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForStarted())
        return QStringLiteral("%1 cannot be run (%2): install the server's client programs "
                              "(postgresql-client)")
            .arg(program, process.errorString());
    // The program sees end of input at once instead of waiting on stdin.
    process.closeWriteChannel();
    // -1 waits with no time limit, since a dump can take long.
    process.waitForFinished(-1);
    // A crash counts as failure even if the exit code reads 0.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString said = QString::fromLocal8Bit(process.readAll()).trimmed();
    return db::Connection::displayMessage(
        said.isEmpty() ? QStringLiteral("%1 failed").arg(program) : said, url);
}

} // namespace

QStringList dumpServer(const QString& url, const QString& file) {
    const QString target = QFileInfo(file).absoluteFilePath();
    // exists() follows links, so a dangling symlink is checked on its own; otherwise it would pass
    // as absent.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        refuseDump(QStringLiteral("%1 exists already: name a new file for the dump. Nothing was "
                                  "backed up.")
                       .arg(shownDumpPath(target)));
    // Leftovers in the target's folder are cleared first; their list is what a successful dump
    // returns.
    const QStringList cleared = clearLeftovers(QFileInfo(target).absolutePath());
    Staging staging(target, QStringLiteral("dump"), Staging::Kind::File);
    if (const QString failed = runServerProgram(
            QStringLiteral("pg_dump"),
            {QStringLiteral("--format=custom"), QStringLiteral("--file=") + staging.path()}, url);
        !failed.isEmpty())
        refuseDump(QStringLiteral("pg_dump could not back up the hospital in %1, so nothing was "
                                  "backed up: %2")
                       .arg(db::Connection::displayLocation(url), failed));
    // The dump is synced before the rename, so the target never names a file whose data is still
    // unwritten.
    syncToDisk(staging.path());
    // Never over a file that came meanwhile.
    if (::renameat2(AT_FDCWD, QFile::encodeName(staging.path()).constData(), AT_FDCWD,
                    QFile::encodeName(target).constData(), RENAME_NOREPLACE) != 0)
        refuseDump(QStringLiteral("Cannot move the dump to %1: %2. Nothing was backed up.")
                       .arg(shownDumpPath(target), QString::fromLocal8Bit(std::strerror(errno))));
    // The staging is told the file now lives at the target and is kept, so it is not removed when
    // the staging ends.
    staging.movedTo(target);
    staging.keep();
    // Syncing the folder makes the rename itself durable.
    syncToDisk(QFileInfo(target).absolutePath());
    return cleared;
}

CheckReport restoreServer(const QString& file, const QString& url, const QString& settings) {
    if (!QFileInfo(file).isFile() || !QFileInfo(file).isReadable())
        refuseDump(QStringLiteral("There is no dump %1 to read, so nothing was restored.")
                       .arg(shownDumpPath(file)));
    {
        // The block closes this connection before pg_restore runs.
        const auto connection = db::Connection::openServer(url);
        // Any inventory schema counts as a hospital, so a partly restored database is refused too.
        if (connection
                ->open(QStringLiteral("SELECT count(*) FROM information_schema.schemata "
                                      "WHERE schema_name = ?"),
                       {QStringLiteral("inventory")})
                .value(0, 0)
                .toInt() > 0)
            refuseDump(QStringLiteral("The database %1 holds a hospital already, so nothing was "
                                      "restored: restore into a new, empty database.")
                           .arg(db::Connection::displayLocation(url)));
    }
    // --single-transaction with --exit-on-error makes the restore all or nothing; --no-owner
    // leaves objects owned by the role the address logs in as.
    if (const QString failed = runServerProgram(
            QStringLiteral("pg_restore"),
            {QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
             QStringLiteral("--no-owner"), QFileInfo(file).absoluteFilePath()},
            url);
        !failed.isEmpty())
        refuseDump(QStringLiteral("pg_restore could not restore %1, so nothing was restored "
                                  "into %2: %3")
                       .arg(shownDumpPath(file), db::Connection::displayLocation(url), failed));
    // This is a new connection, so it sees what pg_restore committed.
    const auto connection = db::Connection::openServer(url);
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
    // Without a settings file the report still says that it was not checked, as a Sound finding.
    CheckReport report = checkHospital(*connection);
    if (settings.isEmpty())
        report.findings.append({CheckFinding::Kind::Sound,
                                QStringLiteral("The hospital's settings file was not checked "
                                               "(name it with --settings FILE).")});
    else
        checkHospitalSettings(settings, connection.get(), report);
    return report;
}

} // namespace hospitaldb
