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
// A value a caller gave, as a refusal names it: blanks around it dropped, and "(none)" for NULL or
// nothing, so that no message names an empty place. SQL of an expression, and the stand-ins' own.
QString namedInSql(const QString& expression);
QString named(const QString& value);
// The stock on hand's rule as a procedure (StockOnHand.h).
void registerStockProcedures();

// This workstation's id as Host_ID() reports it.
QString hostId();

} // namespace hospitaldb::base
