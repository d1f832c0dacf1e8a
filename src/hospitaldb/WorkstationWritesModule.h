#pragma once

#include "hospitaldb/Module.h"

namespace db {
class Connection;
}

namespace hospitaldb {

// What a workstation writes where the server must keep it from locking the others out or from
// leaving no name: the rows of the work tables it deletes go through the owner's function
// Pharma_DeleteLines (a right to delete would let it lock a whole table), and every line it
// writes on the stock cards is recorded with its log-in, where no workstation writes.
Module workstationWritesModule();

// Deletes the work lines of `kind` ("ChargePrint", "CMPrint", "ChargePreview", "CashPrint",
// "IncomeSummary", "OutsideMeds") with the keys given, through Pharma_DeleteLines; the number of
// lines deleted.
qint64 deleteLines(db::Connection& connection, const QString& kind, const QVariantList& keys);

} // namespace hospitaldb
