// Who holds the hospital's write lock, as the workstations ask the server.

#include "hospitaldb/WorkstationSessionsModule.h"

#include "hospitaldb/Schema.h"
#include "platform/db/Connection.h"

namespace hospitaldb {
namespace sessions {

// The hospital's write lock among the server's locks: an advisory lock on one 64-bit key, kept
// as its high and low halves.
QString writeLockCondition(const QString& lock) {
    const quint64 key = quint64(db::kServerWriteLockKey);
    return QStringLiteral("%1.locktype = 'advisory' AND %1.classid = '%2'::oid AND "
                          "%1.objid = '%3'::oid AND %1.objsubid = 1 AND %1.database = "
                          "(SELECT d.oid FROM pg_database d WHERE d.datname = current_database())")
        .arg(lock)
        .arg(key >> 32)
        .arg(key & 0xFFFFFFFFu);
}

// Where a session logged on from, and since when it has held what it holds: the start of its
// transaction, or when it went idle holding a lock of the session's own.
const char* const kSessionAddress =
    "CASE WHEN a.client_port = -1 THEN 'this server''s own machine' "
    "ELSE coalesce(a.client_hostname, host(a.client_addr)) END";
// The workstation a session is: the host id grant recorded for its log-in, with where it logged
// on from; the address alone for a log-in grant never named.
const char* const kSessionHost =
    "coalesce((SELECT h.HostID || ' at ' || %1 FROM inventory.tbworkstationhosts h "
    "WHERE h.LogIn = a.usename), %1)";
const char* const kSessionHeldSince =
    "to_char(coalesce(a.xact_start, a.state_change), 'YYYY-MM-DD HH24:MI:SS')";

// What the write lock's functions note in the caller's transaction (a setting of the
// transaction's own): that the lock was asked for through them, by a program of this version.
QString versionMark() {
    return QString::number(schema::kVersion);
}

QString writeLockTakenItself() {
    return QStringLiteral("(coalesce(pg_catalog.current_setting('pharmacy.write_lock', true), '') "
                          "<> '%2' AND EXISTS (SELECT 1 FROM pg_catalog.pg_locks l WHERE "
                          "l.pid = pg_catalog.pg_backend_pid() AND l.granted AND %1))")
        .arg(writeLockCondition(QStringLiteral("l")), versionMark());
}

QString writeLockCall() {
    return QStringLiteral("public.pharma_writelockfor(%1)").arg(schema::kVersion);
}

const char* const kEarlierProgram =
    "The hospital's database was upgraded, and this workstation's program is of the earlier "
    "version: nothing was saved. Please ask the hospital's administrator to replace this "
    "workstation's program with the new version.";

} // namespace sessions

namespace {

using namespace sessions;

QString quotedSql(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

// The same in UTC, for a caller whose session may not be in its own zone.
const char* const kSessionHeldSinceUtc =
    "to_char(coalesce(a.xact_start, a.state_change) AT TIME ZONE 'UTC', "
    "'YYYY-MM-DD HH24:MI:SS')";

QString lockHoldersFunction() {
    return QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION public.pharma_lockholders(waiter integer)
RETURNS TABLE (LogIn text, Host text, SinceUtc text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $f$
    SELECT a.usename::text, %2, %3
    FROM pg_stat_activity a
    WHERE a.pid IN (SELECT l.pid FROM pg_locks l
                    WHERE waiter IS NULL AND l.granted AND %1
                    UNION ALL
                    SELECT b.pid FROM unnest(pg_blocking_pids(waiter)) AS b(pid))
    ORDER BY a.pid
$f$)sql")
        .arg(writeLockCondition(QStringLiteral("l")),
             QString::fromLatin1(kSessionHost).arg(QLatin1String(kSessionAddress)),
             QLatin1String(kSessionHeldSinceUtc));
}

// The hospital's write lock, for the length of the caller's transaction: the one advisory lock a
// workstation may take (the server's superuser takes the advisory-lock functions from PUBLIC on
// the hospital's database, docs/DATABASE.md), so that no workstation fills the server's lock
// table. Pharma_WriteLockFor(program) waits for it (up to the session's lock_timeout);
// Pharma_TryWriteLockFor(program) answers at once, 1 when taken. `program` is the hospital's
// version the caller's program keeps: a program of another version is refused, in words that say
// what to do, and takes no lock. Both note the version in the caller's transaction (versionMark),
// which the rules on the numbered lines read. Pharma_WriteLock() and Pharma_TryWriteLock(), which
// the programs of version 3 called, are kept to tell such a program, still running after the
// upgrade, that nothing was saved.
QStringList writeLockFunctions() {
    const QString key = QString::number(db::kServerWriteLockKey);
    const QString head = QStringLiteral(
        "CREATE OR REPLACE FUNCTION public.%1 RETURNS integer LANGUAGE plpgsql VOLATILE SECURITY "
        "DEFINER SET search_path = pg_catalog, public, pg_temp AS $f$\n"
        "BEGIN\n");
    const QString refuse =
        QStringLiteral("RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = %1;\n");
    const QString earlier = quotedSql(QLatin1String(kEarlierProgram));
    // A program of a later version meets a hospital its owner has not upgraded yet.
    const QString later = quotedSql(schema::earlierHospitalRefusal());
    const QString ofProgram =
        QStringLiteral("    IF program IS NULL OR program < %1 THEN\n"
                       "        %2"
                       "    ELSIF program > %1 THEN\n"
                       "        %3"
                       "    END IF;\n"
                       "    PERFORM pg_catalog.set_config('pharmacy.write_lock', '%4', true);\n")
            .arg(schema::kVersion)
            .arg(refuse.arg(earlier), refuse.arg(later), versionMark());
    const QString earlierOnly = QStringLiteral("    ") + refuse.arg(earlier);
    return {head.arg(QStringLiteral("pharma_writelockfor(program integer)")) + ofProgram +
                QStringLiteral("    PERFORM pg_catalog.pg_advisory_xact_lock(%1);\n"
                               "    RETURN 1;\n"
                               "END $f$")
                    .arg(key),
            head.arg(QStringLiteral("pharma_trywritelockfor(program integer)")) + ofProgram +
                QStringLiteral("    IF pg_catalog.pg_try_advisory_xact_lock(%1) THEN\n"
                               "        RETURN 1;\n"
                               "    END IF;\n"
                               "    RETURN 0;\n"
                               "END $f$")
                    .arg(key),
            head.arg(QStringLiteral("pharma_writelock()")) + earlierOnly +
                QStringLiteral("END $f$"),
            head.arg(QStringLiteral("pharma_trywritelock()")) + earlierOnly +
                QStringLiteral("END $f$")};
}

} // namespace

Module workstationSessionsModule() {
    Module module;
    module.name = QStringLiteral("workstation sessions");
    module.serverFunctions = QStringList{lockHoldersFunction()} + writeLockFunctions();
    return module;
}

} // namespace hospitaldb
