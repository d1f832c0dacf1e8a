// pharmacy-db check on a server: the rights the server's superuser sets up on the hospital's
// database (docs/DATABASE.md, "What the hospital's DBA sets on the server").

#include "hospitaladmin/ServerSetupCheck.h"

#include "platform/db/Connection.h"

#include <QStringList>

namespace hospitaldb {
namespace {

using Kind = CheckFinding::Kind;

// The server's functions PUBLIC may run as the server comes that take what every session
// shares without bound: advisory locks of any key (session and transaction, shared, try, on a
// bigint key and on two integers), and large objects (disk no table of the hospital's keeps).
struct SharedTaking {
    const char* functions; // a condition on pg_proc p
    const char* what;      // what a log-in that may run them may do
};

const SharedTaking kSharedTakings[] = {
    {"p.proname ~ '^pg_(try_)?advisory_(xact_)?lock(_shared)?$'",
     "take advisory locks on the server themselves (with which one workstation fills the "
     "server's lock table and stops every log-on)"},
    {"p.proname IN ('lo_create', 'lo_creat', 'lo_from_bytea')",
     "make large objects (which fill the server's disk with nothing recorded)"},
};

// The log-ins that may take them on this database: every role that may log on to it, but
// superusers (which may do anything) and the hospital's owner (the owner of its schemas).
const char* const kLogInsOfTheDatabase =
    "SELECT r.oid, r.rolname FROM pg_roles r WHERE r.rolcanlogin AND NOT r.rolsuper AND "
    "r.oid <> (SELECT n.nspowner FROM pg_namespace n WHERE n.nspname = 'inventory') AND "
    "has_database_privilege(r.oid, current_database(), 'CONNECT')";

} // namespace

void checkServerSetup(db::Connection& connection, CheckReport& report) {
    if (connection.engine() != db::Engine::PostgreSQL)
        return;
    bool taken = false;
    for (const SharedTaking& t : kSharedTakings) {
        const db::Recordset taking = connection.open(
            QStringLiteral("SELECT l.rolname FROM (%1) l WHERE EXISTS (SELECT 1 FROM pg_proc p "
                           "WHERE p.pronamespace = 'pg_catalog'::regnamespace AND %2 AND "
                           "has_function_privilege(l.oid, p.oid, 'EXECUTE')) ORDER BY l.rolname")
                .arg(QLatin1String(kLogInsOfTheDatabase), QLatin1String(t.functions)));
        QStringList logIns;
        for (int r = 0; r < taking.recordCount(); ++r)
            logIns << taking.value(r, 0).toString();
        if (logIns.isEmpty())
            continue;
        taken = true;
        report.findings.append(
            {Kind::ServerSetup,
             QStringLiteral("Log-ins that may %1: %2. The server's superuser takes those "
                            "functions from PUBLIC on this database, and from any role given "
                            "them.")
                 .arg(QLatin1String(t.what), firstFewFound(logIns))});
    }
    if (!taken)
        report.findings.append(
            {Kind::Sound, QStringLiteral("No log-in but the hospital's owner may take an advisory "
                                         "lock or make a large object on the server itself.")});

    // What the owner's write-lock functions take, as their owner.
    const db::Recordset owners = connection.open(QStringLiteral(
        "SELECT p.oid::regprocedure::text FROM pg_proc p WHERE p.oid IN "
        "('pg_catalog.pg_advisory_xact_lock(bigint)'::regprocedure, "
        "'pg_catalog.pg_try_advisory_xact_lock(bigint)'::regprocedure) AND NOT "
        "has_function_privilege((SELECT n.nspowner FROM pg_namespace n WHERE n.nspname = "
        "'inventory'), p.oid, 'EXECUTE') ORDER BY 1"));
    QStringList missing;
    for (int r = 0; r < owners.recordCount(); ++r)
        missing << owners.value(r, 0).toString();
    if (!missing.isEmpty())
        report.findings.append(
            {Kind::ServerSetup,
             QStringLiteral("The hospital's owner may not run %1, which its write lock takes: "
                            "every save fails until the server's superuser gives it.")
                 .arg(missing.join(QStringLiteral(" and ")))});
}

} // namespace hospitaldb
