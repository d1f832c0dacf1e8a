#pragma once

// What pharmacy-db writes, as it may be shown on a terminal or kept in a log: whatever password
// the addresses it was given carry masked, a tab written as four blanks and every other control
// character but a line break as an escape.

#include <QStringList>
#include <QTextStream>

namespace tool {

// The tool's output and its errors. Everything written goes through a filter that masks the
// passwords of the addresses given (Connection::withoutPasswordOf: where the text quotes an
// address it shows as displayLocation does, and each password, as written and as the driver
// reads it, is masked wherever else it stands), writes a tab as four blanks (the driver indents
// the second line of its messages with one) and every other control character but a line break
// as an escape ("\x1b", platform::printable), so that nothing typed or read from the database can
// rewrite the terminal. What the database gave is escaped where it is read, a tab as "\x09".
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
