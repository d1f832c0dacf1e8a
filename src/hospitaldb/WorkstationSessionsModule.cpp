// Who holds the hospital's write lock, as the workstations ask the server.

#include "hospitaldb/WorkstationSessionsModule.h"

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
// transaction's own): that the lock was asked for through them.
const char* const kThroughFunctions =
    "SELECT pg_catalog.set_config('pharmacy.write_lock', 'function', true); ";

QString writeLockTakenItself() {
    return QStringLiteral("(coalesce(pg_catalog.current_setting('pharmacy.write_lock', true), '') "
                          "<> 'function' AND EXISTS (SELECT 1 FROM pg_catalog.pg_locks l WHERE "
                          "l.pid = pg_catalog.pg_backend_pid() AND l.granted AND %1))")
        .arg(writeLockCondition(QStringLiteral("l")));
}

} // namespace sessions

namespace {

using namespace sessions;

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
// table. Pharma_WriteLock waits for it (up to the session's lock_timeout);
// Pharma_TryWriteLock answers at once, 1 when taken.
QStringList writeLockFunctions() {
    const QString key = QString::number(db::kServerWriteLockKey);
    return {QStringLiteral("CREATE OR REPLACE FUNCTION public.pharma_writelock() RETURNS integer "
                           "LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, "
                           "public, pg_temp AS $f$ %2SELECT 1 FROM "
                           "pg_catalog.pg_advisory_xact_lock(%1) $f$")
                .arg(key, QLatin1String(kThroughFunctions)),
            QStringLiteral("CREATE OR REPLACE FUNCTION public.pharma_trywritelock() RETURNS "
                           "integer LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = "
                           "pg_catalog, public, pg_temp AS $f$ %2SELECT CASE WHEN "
                           "pg_catalog.pg_try_advisory_xact_lock(%1) THEN 1 ELSE 0 END $f$")
                .arg(key, QLatin1String(kThroughFunctions))};
}

} // namespace

Module workstationSessionsModule() {
    Module module;
    module.name = QStringLiteral("workstation sessions");
    module.serverFunctions = QStringList{lockHoldersFunction()} + writeLockFunctions();
    return module;
}

} // namespace hospitaldb
