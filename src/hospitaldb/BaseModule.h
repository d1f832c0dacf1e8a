#pragma once

#include "hospitaldb/Module.h"

// The base module: the tables the pharmacy reads and writes and the server functions (its demo
// hospital is in demo/BaseDemo.h).
namespace hospitaldb::base {

QStringList schema();
void registerServerFunctions();
// Host_ID() and Getdate() as SQL functions of a server.
QStringList serverFunctions();

// This workstation's id as Host_ID() reports it.
QString hostId();

} // namespace hospitaldb::base
