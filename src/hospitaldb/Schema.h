#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
enum class Engine;
} // namespace db

// The one description of the hospital's tables (the modules' schema scripts, written in the
// embedded engine's form) and its translation for each engine.
namespace hospitaldb::schema {

// The version the description builds; kept per database in its table tbSchemaVersion.
// 1: the first; 2: money exact (MONEY columns: whole centavos on the embedded engine,
// NUMERIC(12,2) on a server); 3: numbers taken from the server (Inventory.tbPharmaNumbersTaken,
// Pharma_TakeNumber), which the program posts under; 4: on a server the hospital's clock
// (Inventory.tbPharmaClock), the numbering and clearance functions that judge after they wait,
// the rules that refuse REPEATABLE READ and a return under no slip, and the write lock taken for
// the program's version (Pharma_WriteLockFor), so that a program of version 3 saves nothing.
// Every change to what init or upgrade make (tables, columns, indexes, functions, rules, rights)
// raises it once a version was released: tests/hospitaldb/SchemaRecordTest.cpp holds what each
// version makes, and docs/DEVELOPING.md ("The hospital's version") says how it is recorded.
constexpr int kVersion = 4;

// What a program of a later version is told of a server's hospital its owner has not upgraded.
QString earlierHospitalRefusal();

// One schema script as `engine` reads it. On a server: NOCASE text columns become citext,
// "INTEGER PRIMARY KEY" an identity column, INTEGER bigint, REAL double precision, text compares
// byte by byte as on the embedded engine (COLLATE "C"), and "CREATE INDEX Db.ix ON tb(...)" names
// its table with the schema instead.
QString translate(const QString& script, db::Engine engine);

// Every table of the description, with its database ("Inventory.tbInvMaster"), in the order the
// modules create them.
QStringList tables();
// The description's CREATE INDEX statements for one table.
QStringList indexesOf(const QString& table);
// The money columns of the description ("Inventory.tbInvStockCard", "Amount"): declared MONEY,
// which is REAL holding whole centavos on the embedded engine and NUMERIC(12,2) on a server.
QList<QPair<QString, QString>> moneyColumns();
// The tables' generated keys ("Inventory.tbInvStockCard", "StockCardID").
QList<QPair<QString, QString>> generatedKeys();
// The tables the hospital keeps one row in (its options, its counters), each with the index that
// holds it to one, "CREATE UNIQUE INDEX IF NOT EXISTS Db.ixName ON tbName((1))".
struct OneRowTable {
    QString table; // "Inventory.tbPharmaOptions"
    QString index; // "Inventory.ixPharmaOptionsOneRow"
    QString statement;
};
QList<OneRowTable> oneRowTables();

// Creates what the connection's hospital lacks: on a server the schemas and the citext type
// first, every module's tables, the server functions, and the version of every database.
void apply(db::Connection& connection);
int version(db::Connection& connection, const QString& database);
// The lowest version of the hospital's databases.
int hospitalVersion(db::Connection& connection);

// What an upgrade did, as it may be told.
struct Upgrade {
    int from = 0;        // the hospital's version before it
    QStringList changes; // what it made, changed and removed (Fingerprint::changesSince)
    QString clockZone;   // on a server, the time zone of the hospital's clock it made (empty: none)
    bool changedNothing() const {
        return from >= kVersion && changes.isEmpty() && clockZone.isEmpty();
    }
};

// Brings a hospital made by an earlier version up to this one, in one transaction, nothing lost:
// money columns hold whole centavos (amounts with a fraction of a centavo rounded half away from
// zero) and on a server become NUMERIC(12,2); tables the hospital lacks are made. On a server it
// needs the owner. A hospital already at this version is left as it is, but for a server's
// functions and the rules on its workstations' rows, which are brought to this version's. A
// server's hospital without its clock yet gets it in `clockZone`, the hospital's own time zone
// (which must be given then: the server's dates for the workstations follow it; see clockZoneOf).
Upgrade upgrade(db::Connection& connection, const QString& clockZone = {});
// On a server, the time zone of the hospital's clock (empty: it has none yet, which the upgrade
// makes).
QString clockZoneOf(db::Connection& connection);
// Whether the server knows `zone` by that name ("Asia/Manila").
bool serverKnowsZone(db::Connection& connection, const QString& zone);
// What the program does with the hospital it opens: a data folder made by an earlier version is
// upgraded; a server's owner upgrades it (pharmacy-db upgrade), so a server still at an earlier
// version is refused with a message that says so, and so is one where the log-in lacks what the
// workstations' grant gives this version (run again after the upgrade: pharmacy-db grant). A
// hospital of a later version is refused.
void checkOpened(db::Connection& connection);

// On a server: the hospital's own functions (those of public that no extension brought, named
// in full, "public.getdate()"), and making them the owner's and granted roles' alone.
QStringList serverFunctionSignatures(db::Connection& connection);
void closeServerFunctions(db::Connection& connection);
// Takes from everyone (PUBLIC) the right to make temporary tables, types and functions in the
// hospital's database.
void closeDatabase(db::Connection& connection);
// Installs (or brings up to date) every module's server functions, closed as above, closes
// the database so, and puts the workstations' rows in order (installWorkstationRows). A function
// or rule already as this version makes it is left alone: nothing is written, no table locked.
void installServerFunctions(db::Connection& connection);

// The tables a workstation adds rows to or changes (ServerGrant.cpp's list), whose every write
// the server records.
QStringList workstationWrittenTables();
// The columns a workstation writes, per table ("Inventory.tbInvStockCard"): those it names in
// the rows it adds, and those it changes.
struct WrittenColumns {
    QString table;
    QStringList inserted;
    QStringList updated;
};
QList<WrittenColumns> workstationWrittenColumns();

// After rows were written with their keys given (the demo, a copy, a workstation of an earlier
// version), a server's key generators are moved past the largest key of each table; one already
// past it is left alone.
void syncGeneratedKeys(db::Connection& connection);

} // namespace hospitaldb::schema
