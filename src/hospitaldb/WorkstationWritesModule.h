#pragma once

#include "hospitaldb/Module.h"

namespace db {
class Connection;
}

namespace hospitaldb {

// What a workstation writes where the server must keep it to its own rows, keep it from locking
// the others out and from leaving no name: the rows of the work tables it deletes go through the
// owner's function Pharma_DeleteLines (a right to delete would let it lock a whole table), its
// print and preview lines and income summary are its log-in's alone, and every row it writes on
// a table it may write is recorded with its log-in, where no workstation writes.
Module workstationWritesModule();

// Deletes the work lines of `kind` ("ChargePrint", "CMPrint", "ChargePreview", "CashPrint",
// "IncomeSummary", "OutsideMeds") with the keys given, through Pharma_DeleteLines; the number of
// lines deleted. Outside medicines of which the ward gave one are refused, as their window
// refuses them; on a server a log-in's work lines are its own alone.
qint64 deleteLines(db::Connection& connection, const QString& kind, const QVariantList& keys);

// On a server, as its owner: the record of who writes each row (its columns and index), the key
// generators past every key, the work tables' rows their log-ins' own (a column naming the log-in,
// row security, the income summary keyed by it), the recorded log-ins following their roles (a
// role renamed takes its rows along), the one-row tables held to one row, the rules every row a
// workstation writes is held to (WorkstationRules.h), and the record's triggers on every table a
// workstation writes. What already stands as this version makes it is left alone: nothing is
// written and no table locked. A table that should hold one row and holds more is refused, and
// nothing changed.
void installWorkstationRows(db::Connection& connection);

// The mark (a comment) of a server object made by `statement`, by which a later install sees
// that it stands as this version makes it.
QString serverScriptMark(const QString& statement);

} // namespace hospitaldb
