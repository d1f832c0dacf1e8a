#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// Whether a transaction of the caller's own log-in was kept, for a workstation whose connection
// was lost after it sent the transaction's COMMIT: the owner's function
// Pharma_TransactionKept(id), given the id txid_current() gave the transaction, answers once the
// workstation reaches the hospital again (the primary started again, or the standby promoted in
// its place): 1 kept there, 0 not, 2 not ended yet (its commit still waits, for the standby
// server or for the session's end), NULL when the server can no longer tell. Nothing on the
// embedded engine, whose files never go away in the middle of a commit.
Module keptTransactionsModule();

} // namespace hospitaldb
