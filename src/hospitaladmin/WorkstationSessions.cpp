// The workstations' sessions as the owner sees them.

#include "hospitaladmin/WorkstationSessions.h"

#include "hospitaladmin/StopSignals.h"
#include "hospitaldb/WorkstationSessionsModule.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <optional>

namespace hospitaldb {
namespace {

using namespace sessions;

// Every refusal here is the same kind of AppError (kDatabaseError, source "hospitaldb.sessions").
// Being noreturn lets a branch end on it, and lets endSessions end on one without a return.
[[noreturn]] void refuseSessions(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.sessions"));
}

// Anything that is not a server location is refused before a connection is opened, and the refusal
// names the location in its display form.
std::shared_ptr<db::Connection> sessionsServer(const QString& url) {
    if (!db::Connection::isServerLocation(url))
        refuseSessions(QStringLiteral("%1 is not a server's URL (postgresql://host/database).")
                           .arg(db::Connection::displayLocation(url)));
    return db::Connection::openServer(url);
}

} // namespace

// One query over pg_stat_activity gets the rows. It keeps only client sessions on the current
// database other than this connection's own; a row with a NULL backend_type counts when it has a
// user name. The write-lock condition fills %1 twice: over granted locks it gives Holds, over
// ungranted ones it gives Waits. Rows are ordered by logon time, with pid breaking ties.
QList<WorkstationSession> workstationSessions(const QString& url) {
    auto c = sessionsServer(url);
    // Arms this connection for the query, so a signal cancels it and the open throws. The guard
    // lives until the list is returned.
    const StopSignals::Statements stop(*c);
    const db::Recordset rs = c->open(
        QStringLiteral(
            "SELECT a.pid AS Pid, a.usename::text AS LogIn, %2 AS Host, "
            "a.application_name AS Program, "
            "to_char(a.backend_start, 'YYYY-MM-DD HH24:MI:SS') AS LoggedOn, a.state AS State, "
            "to_char(a.xact_start, 'YYYY-MM-DD HH24:MI:SS') AS InTransactionSince, "
            "%3 AS HeldSince, "
            "CASE WHEN EXISTS (SELECT 1 FROM pg_locks l WHERE l.pid = a.pid AND l.granted AND %1) "
            "THEN 1 ELSE 0 END AS Holds, "
            "CASE WHEN EXISTS (SELECT 1 FROM pg_locks l WHERE l.pid = a.pid AND NOT l.granted "
            "AND %1) THEN 1 ELSE 0 END AS Waits "
            "FROM pg_stat_activity a WHERE a.datname = current_database() "
            "AND a.pid <> pg_backend_pid() AND (a.backend_type = 'client backend' OR "
            "(a.backend_type IS NULL AND a.usename IS NOT NULL)) "
            "ORDER BY a.backend_start, a.pid")
            .arg(writeLockCondition(QStringLiteral("l")),
                 QString::fromLatin1(kSessionHost).arg(QLatin1String(kSessionAddress)),
                 QLatin1String(kSessionHeldSince)));
    // Columns are read by position (0 Pid, 1 LogIn, 2 Host, 3 Program, 4 LoggedOn, 5 State, 6
    // InTransactionSince, 7 HeldSince, 8 Holds, 9 Waits). The SELECT list and these indexes must
    // change together.
    QList<WorkstationSession> sessions;
    for (int r = 0; r < rs.recordCount(); ++r) {
        WorkstationSession s;
        s.pid = rs.value(r, 0).toInt();
        s.logIn = rs.value(r, 1).toString();
        s.host = rs.value(r, 2).toString();
        s.program = rs.value(r, 3).toString();
        s.since = rs.value(r, 4).toString();
        const QString state = rs.value(r, 5).toString();
        const QString inTransaction = rs.value(r, 6).toString();
        // An empty state means the server hid it. Only an "idle in transaction…" state with a
        // transaction start gets the time added, e.g. "idle in transaction since <xact_start>";
        // "active" or "idle" pass through unchanged.
        if (state.isEmpty())
            s.state = QStringLiteral("its state, host and times hidden from this log-in "
                                     "(pg_read_all_stats shows them)");
        else if (state.startsWith(QLatin1String("idle in transaction")) && !inTransaction.isEmpty())
            s.state = QStringLiteral("%1 since %2").arg(state, inTransaction);
        else
            s.state = state;
        s.holdsWriteLock = rs.value(r, 8).toInt() == 1;
        s.waitsForWriteLock = rs.value(r, 9).toInt() == 1;
        // HeldSince is kept only when Holds is 1. Otherwise heldSince stays empty whatever the
        // column held.
        if (s.holdsWriteLock)
            s.heldSince = rs.value(r, 7).toString();
        sessions << s;
    }
    return sessions;
}

// The guard is an optional so the catch can disarm it with reset() before counting what remains.
int endSessions(const QString& url, const QString& logIn, QString* left) {
    auto c = sessionsServer(url);
    std::optional<StopSignals::Statements> stop(std::in_place, *c);
    // The own-role check compares the names exactly. It runs before anything is ended, so asking
    // for this role's own sessions ends none.
    const QString self = c->open(QStringLiteral("SELECT current_user")).value(0, 0).toString();
    if (logIn == self)
        refuseSessions(QStringLiteral("%1 is the role this runs as: its own sessions are not "
                                      "ended this way.")
                           .arg(logIn));
    // The log-in's sessions on the hospital's database (but this one).
    const QString ofLogIn = QStringLiteral("SELECT a.pid FROM pg_stat_activity a WHERE a.datname = "
                                           "current_database() AND a.usename = ? AND a.pid <> "
                                           "pg_backend_pid()");
    // count(*) counts only the chosen rows for which pg_terminate_backend returned true, so the
    // result is how many the server reports ended. If the log-in has no sessions, the result is 0.
    try {
        // The sessions are chosen first, whole, so that no other is ended whatever order the
        // server tests the conditions in; each ended one is waited for (at most 5 seconds), so
        // that what it held is free once this returns.
        return c
            ->open(QStringLiteral("WITH chosen AS MATERIALIZED (%1) SELECT count(*) FROM chosen "
                                  "WHERE pg_terminate_backend(chosen.pid, 5000)")
                       .arg(ofLogIn),
                   {logIn})
            .value(0, 0)
            .toInt();
    } catch (const platform::AppError& e) {
        // Stopped: those it ended stay ended; how many stand is said.
        if (StopSignals::stopped()) {
            // Disarms the connection first; while the guard lived, the statement that counts what
            // is left would fail as stopped.
            stop.reset();
            // When that count fails too, the text falls back to saying the number is unknown,
            // instead of losing the original stop.
            if (left) {
                try {
                    const int open =
                        c->open(QStringLiteral("SELECT count(*) FROM (%1) s").arg(ofLogIn), {logIn})
                            .value(0, 0)
                            .toInt();
                    *left =
                        open == 0
                            ? QStringLiteral("none of its sessions is open there now")
                            : QStringLiteral("those it had ended stay ended, and %1 of its "
                                             "sessions %2 still open there")
                                  .arg(open)
                                  .arg(open == 1 ? QStringLiteral("is") : QStringLiteral("are"));
                } catch (const platform::AppError&) {
                    *left = QStringLiteral("those it had ended stay ended, and how many are "
                                           "open is not known: list them with pharmacy-db "
                                           "sessions");
                }
            }
            // Rethrows the original stop error once `left` is filled, so the caller still sees the
            // run as stopped.
            throw;
        }
        // 42501 is PostgreSQL's insufficient_privilege. Any other failure passes through
        // unchanged.
        if (e.sqlState() != QLatin1String("42501"))
            throw;
        // A superuser's sessions only a superuser ends, whatever the role holds besides.
        if (c->open(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ? AND "
                                   "rolsuper"),
                    {logIn})
                .value(0, 0)
                .toInt() > 0)
            refuseSessions(QStringLiteral("The role %1 may not end the sessions of %2: %2 is a "
                                          "superuser of the server, whose sessions only a "
                                          "superuser ends.")
                               .arg(self, logIn));
        // The advice names the hospital's owner (who made its schemas), never the role that ran
        // this: given to a workstation's log-in, the role would let it end anyone's sessions.
        const db::Recordset owner = c->open(
            QStringLiteral("SELECT o.OwnerName, quote_ident(o.OwnerName) AS Owner FROM (SELECT "
                           "pg_get_userbyid(coalesce((SELECT n.nspowner FROM pg_namespace n "
                           "WHERE n.nspname = 'inventory'), d.datdba)) AS OwnerName "
                           "FROM pg_database d WHERE d.datname = current_database()) o"));
        // OwnerName is the owner of the 'inventory' schema, or the database's owner when that
        // schema is missing. Owner is the same name quote_ident'ed, so it can be pasted into the
        // GRANT.
        const QString name = owner.text(QStringLiteral("OwnerName"));
        const QString advice =
            QStringLiteral("needs the server's role pg_signal_backend for it (as "
                           "a superuser, once: GRANT pg_signal_backend TO %1; "
                           "never to a workstation's log-in)")
                .arg(owner.text(QStringLiteral("Owner")));
        // When the hospital's owner is the one running this, only the missing grant is named, not
        // a role to switch to.
        if (name == self)
            refuseSessions(QStringLiteral("The role %1 may not end the sessions of %2: the "
                                          "hospital's owner %3.")
                               .arg(self, logIn, advice));
        // Last refusal: another role runs this, so it points to the owner and to the grant the
        // owner needs.
        refuseSessions(QStringLiteral("The role %1 may not end the sessions of %2: run this as the "
                                      "hospital's owner, %3, who %4.")
                           .arg(self, logIn, name, advice));
    }
}

} // namespace hospitaldb
