#pragma once

#include "hospitaldb/Module.h"

#include "platform/db/Recordset.h"

#include <QVariantList>

namespace hospitaldb {

// The stand-ins behind the program's shared checks and writers: the billing gates, the PDEA
// rule, the slip print lines, the cash-sale line, the patient and item records and the cash
// assessment lists.
Module sharedRulesModule();

namespace shared {

void registerGateProcedures();
QString pdeaServerFunction();
void registerPrintProcedures();
void registerRecordProcedures();
void registerCashProcedures();

// The server's today as the database keeps days ("yyyy-MM-dd").
QString serverToday();

} // namespace shared
} // namespace hospitaldb
