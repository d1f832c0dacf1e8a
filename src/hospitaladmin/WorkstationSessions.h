#pragma once

#include <QList>
#include <QString>

// The workstations' sessions on a database server, as the owner lists and ends them (who holds the
// hospital's write lock, as a workstation asks: hospitaldb/WorkstationSessionsModule.h).
namespace hospitaldb {

// One session on the hospital's database, as `pharmacy-db sessions` lists it.
struct WorkstationSession {
    int pid = 0;
    QString logIn;
    QString host;    // the address it logged on from; empty when the server does not tell
    QString program; // what the session calls itself (application_name), as it says
    QString since;   // when it logged on, "yyyy-MM-dd hh:mm:ss" in this workstation's zone
    QString state;   // as the server says ("idle", "active", "idle in transaction since ...")
    bool holdsWriteLock = false;
    QString heldSince; // since when it holds the write lock, as `since`, when it holds it
    bool waitsForWriteLock = false;
};

// Every other session on the hospital's database `url`, oldest first.
QList<WorkstationSession> workstationSessions(const QString& url);
// Ends every session of the log-in on the hospital's database; how many were ended. Refuses the
// role it runs as. The owner needs pg_signal_backend to end another role's session: said when it
// is missing, naming the hospital's owner, never the role that ran it (a workstation's, maybe);
// a superuser's sessions no role but a superuser ends, which is said instead. Stopped by a signal
// (StopSignals), it throws, those it ended staying ended: `left` (when given) then says how many
// of the log-in's sessions are still open.
int endSessions(const QString& url, const QString& logIn, QString* left = nullptr);

} // namespace hospitaldb
