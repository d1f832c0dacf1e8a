#pragma once

#include <QString>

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

// A count an option takes: a whole number from 0 to `max` in decimal digits, blanks around it
// allowed; false for anything else.
bool readCount(const QString& text, qint64 max, qint64& value);

} // namespace hospitaldb::tool
