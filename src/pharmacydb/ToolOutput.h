#pragma once

// What pharmacy-db writes, as it may be shown on a terminal or kept in a log: whatever password
// the addresses it was given carry masked, and every control character written as an escape.

#include <QStringList>
#include <QTextStream>

namespace tool {

// The tool's output and its errors. Everything written goes through a filter that masks the
// passwords of the addresses given (Connection::withoutPasswordOf: where the text quotes an
// address it shows as displayLocation does, and each password, as written and as the driver
// reads it, is masked wherever else it stands) and writes every control character but a line
// break as an escape (platform::printable), so that nothing typed or read from the database can
// rewrite the terminal.
QTextStream& out();
QTextStream& err();

// Keeps the passwords that the command line carries out of what out() and err() write: each
// argument read as an address or as keyword = value pairs, the value of an option given as
// "--option=value", and an address written inside an argument ("x postgresql://...").
void maskPasswordsOf(const QStringList& arguments);

// The locations whose passwords are masked; a server's URL read from a file or an environment
// variable is added to them.
QStringList& addressesGiven();

} // namespace tool
