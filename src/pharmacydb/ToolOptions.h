#pragma once

#include <QString>
#include <QStringList>

// What pharmacy-db reads from its command line: the server's URL given in a file or an
// environment variable, and the counts its options take.
namespace hospitaldb::tool {

// The server's URL from --server, or the file or environment variable that holds it (a command
// line is visible to every local user): `option` is "--server", "--server-file" or
// "--server-env", `value` what follows it. The file's first line is the URL (UTF-8, ended by a
// line feed, a carriage return or both, a byte order mark before it and blanks around it left
// out); so is the variable's value, blanks around it left out. On failure `url` holds why, naming
// the file or the variable but never quoting what it holds.
bool serverUrl(const QString& option, const QString& value, QString& url);

// The command line as the commands read it: an option given as "--option=value" becomes "--option"
// and "value", as if written apart. False, with `problem` set, for one of `flags` (an option that
// takes no value) given a value and for an empty value: the problem names the option, never the
// value, which may be a password's address.
bool splitOptionValues(QStringList& arguments, const QStringList& flags, QString& problem);

// A count an option takes: a whole number from 0 to `max` in decimal digits, blanks around it
// allowed; false for anything else.
bool readCount(const QString& text, qint64 max, qint64& value);

} // namespace hospitaldb::tool
