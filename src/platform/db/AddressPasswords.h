#pragma once

// Where a connection string gives the database server's driver a password, read by the driver's
// rules (Connection.cpp masks what it finds; nothing else reads the string so).

#include <QList>
#include <QString>

namespace db {

// A password as a connection string gives it: the stretch of the string it is written in, and the
// value the driver reads from that stretch.
struct WrittenPassword {
    qsizetype start = 0;
    qsizetype length = 0;
    QString value;
};

// An address written in a text: where its scheme begins, and where the driver's reader of it
// begins (just past its "://").
struct WrittenAddress {
    qsizetype scheme = 0;
    qsizetype reader = 0;
};

// Every address written in `text` (a scheme and "://", anywhere), found as the eye reads the text:
// through the marks that show nothing standing before, in or between the scheme's characters and
// its "://".
QList<WrittenAddress> addressesWrittenIn(const QString& text);

// The passwords the driver reads from `text`, where each is written. An address (a scheme and
// "://", read as the driver reads "postgresql://") gives one in its user information, which ends
// at the first "@" unless a "/" comes first and whose password follows the user name's first ":",
// and one in each item of its query whose keyword reads "password"; each percent-encoded or not.
// A string of keyword = value pairs (anything else holding an "=") gives one in each pair whose
// keyword is "password", its value ending at a blank or quoted with '...', a backslash taking
// the character after it as it is; one that is no address (taken for a data folder) also gives
// those of every address written in it (a scheme and "://" anywhere). The driver uses the last;
// every one is a password. Read on past whatever would stop the driver, so that a string it
// cannot read keeps its passwords too, and also as far as a NUL, where the driver stops reading.
// A scheme, its "://" and a keyword are read as the eye reads them, through the marks that show
// nothing (a zero-width space, a soft hyphen: platform::showsNothing) standing anywhere in them:
// the driver refuses such an address or keyword, but the password that follows is still the one
// meant, and as secret.
// An address whose "@" the driver would read into the server's name, its port or the database
// (misreadAt) also gives, as a password, all that follows its first ":" up to the last such "@":
// a user name or password written with a raw "@" or "/" reads there. One whose user information
// holds a "?" (misreadQuery) also gives the passwords of the query a reader of URLs begins there.
QList<WrittenPassword> writtenPasswords(const QString& text);

// Whether the driver would read an "@" of the address into the server's name, its port or the
// database's name: where a user name or password holds an "@" or a "/" not written as %40 or %2F.
bool misreadAt(const QString& address);

// Whether the driver would read a host or port of the address as two: where one holds a comma
// written as %2C, which the driver decodes before it splits the list of hosts (and of ports) at its
// commas ("postgresql://good%2Cevil/db" names the servers "good" and "evil").
bool encodedComma(const QString& address);

// Whether the driver would read a "?" of the address into the user name or password: where the
// user information (up to its first "@", which no "/" comes before) holds one, as an address
// with a query right after the server and an "@" in it does ("postgresql://h?password=a@b").
bool misreadQuery(const QString& address);

} // namespace db
