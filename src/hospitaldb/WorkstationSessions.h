#pragma once

#include "hospitaldb/Module.h"

#include <QList>
#include <QString>

namespace hospitaldb {

// The workstations' sessions on a database server. A wait for the hospital's write lock, or for
// a row another session holds, names who holds it through the owner's function
// Pharma_LockHolders(pid) (holders of the write lock when pid is NULL, else the sessions pid
// waits for): each one's log-in, the host it logged on from and since when it has held it, as
// far as the owner may see the server's sessions (pg_read_all_stats; without it, the log-in
// alone). Nothing on the embedded engine, which has no log-ins.
Module workstationSessionsModule();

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
// is missing, naming the hospital's owner, never the role that ran it (a workstation's, maybe).
int endSessions(const QString& url, const QString& logIn);

} // namespace hospitaldb
