#pragma once

#include "hospitaldb/Module.h"

// The base module: the tables the pharmacy reads and writes, the server functions and the stock on
// hand's rule (its demo hospital is in hospitaladmin/demo/BaseDemo.h).
namespace hospitaldb::base {

QStringList schema();
void registerServerFunctions();
// Host_ID() and Getdate() as SQL functions of a server, and the hospital's clock Getdate() reads.
QStringList serverFunctions();
// PL/pgSQL that refuses to go on in a transaction of another isolation than READ COMMITTED: a
// function that waits for another session and then judges what that one saved must see it.
QString readCommittedOnly();
// The stock on hand's rule as a procedure (StockOnHand.h).
void registerStockProcedures();

// This workstation's id as Host_ID() reports it.
QString hostId();

} // namespace hospitaldb::base
