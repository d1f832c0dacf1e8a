#pragma once

#include "hospitaldb/Module.h"

#include <QString>

namespace hospitaldb {

// The workstations' sessions on a database server. A wait for the hospital's write lock, or for
// a row another session holds, names who holds it through the owner's function
// Pharma_LockHolders(pid) (holders of the write lock when pid is NULL, else the sessions pid
// waits for): each one's log-in, the host it logged on from and since when it has held it, as
// far as the owner may see the server's sessions (pg_read_all_stats; without it, the log-in
// alone). The write lock itself is taken through the owner's functions Pharma_WriteLockFor(version)
// and Pharma_TryWriteLockFor(version), which take it on the hospital's key alone, for the caller's
// transaction, and only for a program of the hospital's version. Nothing on the embedded engine,
// which has no log-ins.
Module workstationSessionsModule();

// What the function and the owner's list of the sessions (pharmacy-db sessions) read alike, in
// SQL over the server's sessions (pg_stat_activity as `a`).
namespace sessions {

// The hospital's write lock among the locks of pg_locks as `lock`.
QString writeLockCondition(const QString& lock);
// Whether the caller's transaction holds the hospital's write lock and took it otherwise than
// through Pharma_WriteLockFor or Pharma_TryWriteLockFor of this version (which note this version
// in the transaction): as the program of an earlier version took it, itself (version 2) or
// through the functions of its own version, in a transaction begun before the upgrade (SQL of a
// condition).
QString writeLockTakenItself();
// The call that takes the hospital's write lock for this version, for the hospital's own functions
// that take it ("public.pharma_writelockfor(4)").
QString writeLockCall();
// What the server tells a program of an earlier version that saves on the upgraded hospital.
extern const char* const kEarlierProgram;
// Where the session logged on from.
extern const char* const kSessionAddress;
// The workstation it is, where it logged on from as %1.
extern const char* const kSessionHost;
// Since when it has held what it holds, "yyyy-MM-dd hh:mm:ss" in the server session's zone.
extern const char* const kSessionHeldSince;

} // namespace sessions
} // namespace hospitaldb
