#pragma once

#include "hospitaldb/Module.h"

#include <QString>

namespace hospitaldb {

// The workstations' sessions on a database server. A wait for the hospital's write lock, or for
// a row another session holds, names who holds it through the owner's function
// Pharma_LockHolders(pid) (holders of the write lock when pid is NULL, else the sessions pid
// waits for): each one's log-in, the host it logged on from and since when it has held it, as
// far as the owner may see the server's sessions (pg_read_all_stats; without it, the log-in
// alone). The write lock itself is taken through the owner's functions Pharma_WriteLock() and
// Pharma_TryWriteLock(), which take it on the hospital's key alone, for the caller's
// transaction. Nothing on the embedded engine, which has no log-ins.
Module workstationSessionsModule();

// What the function and the owner's list of the sessions (pharmacy-db sessions) read alike, in
// SQL over the server's sessions (pg_stat_activity as `a`).
namespace sessions {

// The hospital's write lock among the locks of pg_locks as `lock`.
QString writeLockCondition(const QString& lock);
// Whether the caller's transaction holds the hospital's write lock and took it itself, not
// through Pharma_WriteLock or Pharma_TryWriteLock (which note in the transaction that they were
// asked): as the program of an earlier version, which had no such functions, takes it (SQL of a
// condition).
QString writeLockTakenItself();
// Where the session logged on from.
extern const char* const kSessionAddress;
// The workstation it is, where it logged on from as %1.
extern const char* const kSessionHost;
// Since when it has held what it holds, "yyyy-MM-dd hh:mm:ss" in the server session's zone.
extern const char* const kSessionHeldSince;

} // namespace sessions
} // namespace hospitaldb
