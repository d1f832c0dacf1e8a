#pragma once

#include "hospitaldb/Module.h"

// The base module: the tables the pharmacy reads and writes, the server functions, and the demo
// hospital's people, places, drugs, requests and stock card.
namespace hospitaldb::base {

QStringList schema();
void registerServerFunctions();
// Host_ID() and Getdate() as SQL functions of a server.
QStringList serverFunctions();
void fillDemo(db::Connection& connection, DemoContext& demo);

// This workstation's id as Host_ID() reports it.
QString hostId();

} // namespace hospitaldb::base
