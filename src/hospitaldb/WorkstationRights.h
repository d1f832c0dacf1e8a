#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// What the workstations may do on a hospital on a database server, table by table, and the
// rights a role holds there. The install closes the hospital to everyone else with them
// (schema::closeServerFunctions, schema::closeDatabase) and records the writes of the tables the
// workstations write; the owner's grant gives the workstations' group the list.
namespace hospitaldb::workstationrights {

enum Right { None = 0, Read = 1 };

struct TableRights {
    const char* table;
    int rights;
    QStringList insert; // the columns the program names in the rows it adds
    QStringList update; // the columns the program changes in its rows
};

// Per table what the program does there, and nothing more.
const QList<TableRights>& workstationRights();

// The rights a role ("PUBLIC" for everyone) holds on the hospital's own, given to it by name:
// "KIND|object|privilege|column", the privilege followed by "*" where the role may pass it on.
QSet<QString> heldRights(db::Connection& c, const QString& role);
// One right in that form.
QString rightOf(const QString& kind, const QString& object, const QString& privilege,
                const QString& column = {});
// The statements that take `rights` from the role `who` (quoted), or give them.
QStringList rightStatements(const QSet<QString>& rights, const QString& who, bool give);
// The hospital's database, quoted.
QString databaseName(db::Connection& c);

} // namespace hospitaldb::workstationrights
