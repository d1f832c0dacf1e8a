#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace hospitaldb {

// On a server, as its owner: what every row a workstation writes must be, where the rights on a
// table's columns cannot say it, checked by the server before the row is written (a trigger of
// the owner's on each table a workstation writes):
// - no text is longer than the program writes there (longestText);
// - a column that names a workstation names the log-in's own recorded host, which the server
//   fills in when none is given, and a log-in the owner recorded no host for names no recorded
//   host; a print line's key, which may name a host, names no other log-in's;
// - a number a workstation writes under is one the hospital's numbering gave: a line's under a
//   number its log-in took in that transaction (numbering::lineRules), an out-patient visit's,
//   a new supplier's (the next one);
// - each kind of line holds the signs the program writes for it (lineSigns, WorkstationValues.h):
//   nothing credited or put back but by a return, a correction or a receipt's replacement, no
//   discount, quantity issued, cost or price below 0; and what a replacement takes back is a paid
//   line of its receipt, each once (receiptTakeBack).
// The owner's own writes (install, copy, upgrade, the demo) are held to none of them. What
// already stands as this version makes it is left alone.
void installWorkstationRules(db::Connection& connection);

// The longest text the program writes into a column a workstation writes (by the column's name,
// any case): 0 for a column it has no bound for.
int longestText(const QString& column);

} // namespace hospitaldb
