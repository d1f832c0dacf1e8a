#pragma once

#include "hospitaldb/Progress.h"

#include <QString>

namespace db {
class Connection;
}

namespace hospitaldb {

// Registers the hospital database's stand-in stored procedures and server functions (idempotent).
// Must run before the first connection is opened.
void registerStandIns();

// Makes an empty hospital data folder: the seven database files with their schema and the
// folder's settings (a new random cipher key and seed). The folder may exist but must hold no
// database yet. It is made its owner's alone (0700, files 0600), or with `group` its owner's and
// that group's (2770, files 0660, hospital.ini 0640).
void initDataFolder(const QString& folder, const QString& group = QString());

// Creates every module's tables that the open folder lacks (initDataFolder runs it).
void applySchema(db::Connection& connection);

// Makes an empty hospital in a database of a PostgreSQL server ("postgresql://host/hospital"):
// the seven schemas with their tables and the server functions. The database must exist and hold
// no hospital yet. A new random cipher key and seed go into `settings` (default:
// settingsFile(url)), which only its owner may read; a settings file that exists is refused.
void initServer(const QString& url, const QString& settings = {});
// Copies the hospital of a data folder into an empty server database in one transaction, and
// the folder's cipher key and seed into `settings` (default: settingsFile(url)).
void copyToServer(const QString& folder, const QString& url, const QString& settings = {},
                  const Progress& progress = {});
// Gathers the server's planner statistics of every table (ANALYZE), which a bulk load leaves
// without: the last step of making a hospital on a server (copyToServer runs it). Nothing on the
// embedded engine.
void analyzeServer(db::Connection& connection);

// Makes the group role `group` of the server (when it does not exist; no one logs on as it)
// hold what the workstations need on the hospital in the database `url`, and no more: the
// seven schemas' use, per table the statements the program runs there (the changed columns
// alone where it changes rows; nothing where it only reads; never the password column; no right
// that takes a table lock others wait for), and running the hospital's functions; no right to
// create anything anywhere, temporary tables included, and nothing on tables made later. With
// `workstation`, also that workstation's own log-in (made when missing), a member of the group
// holding nothing itself, so that its settings and password are its own, and at most
// `connections` sessions at once (-1: no limit). Nobody else may run the functions or create
// anything in the schema public. Tables and server functions this version adds are made first.
// Run by the hospital's owner (CREATEROLE); refuses a superuser, the database's owner and the
// role it runs as, the server's own roles (pg_*) and PUBLIC, a role with any power beyond rows
// (SUPERUSER, CREATEROLE, CREATEDB, REPLICATION, BYPASSRLS) or a member of any role but the
// group, a group that logs on and a log-in that does not.
// The log-in is also recorded as one workstation's (its host id, which the server's Host_ID()
// answers for it whatever the workstation says, and the only one its rows may name), by its role,
// so that a rename keeps it (a grant takes the new name into the record and the log-in's rows):
// `host` when given, else the one recorded, else its name in capitals cut to ten characters; a
// host another log-in has is refused. What
// already stands is left as it is, so that a grant run again changes nothing. Returns the
// workstation's host (empty without a workstation).
constexpr int kWorkstationConnections = 6;
QString grantWorkstations(const QString& url, const QString& group, const QString& workstation = {},
                          int connections = kWorkstationConnections, const QString& host = {});
// Takes the workstation's log-in out of the group and everything it holds on the hospital, then
// drops the role; false when the server keeps it because it still holds rights elsewhere. Only a
// member of the group is taken (or a log-in that holds rights on the hospital's tables itself,
// as the group of an earlier version did); any other role is refused.
bool removeWorkstation(const QString& url, const QString& group, const QString& workstation);

// The hospital's settings file ("hospital.ini", section "Security": the folder's own, or the one
// beside the user's settings for a server, see platform::settings::hospitalSettingsFile), and
// the cipher key and seed that the password table is enciphered with (seed -1 when missing).
QString settingsFile(const QString& location);
QString cipherKey(const QString& location);
int cipherSeed(const QString& location);

} // namespace hospitaldb
