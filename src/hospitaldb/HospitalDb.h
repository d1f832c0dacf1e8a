#pragma once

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
void copyToServer(const QString& folder, const QString& url, const QString& settings = {});
// Gathers the server's planner statistics of every table (ANALYZE), which a bulk load leaves
// without: the last step of making a hospital on a server (copyToServer runs it). Nothing on the
// embedded engine.
void analyzeServer(db::Connection& connection);

// Gives the role `role` of the server (made, able to log on, when it does not exist) what a
// workstation needs on the hospital in the database `url`, and no more: the seven schemas' use,
// reading and writing their tables (those made later too) but never the password column, and
// running the hospital's functions; no right to create anything anywhere. Nobody else may run
// the functions or create anything in the schema public. The hospital's server functions are
// brought up to this version's first. Run by the hospital's owner; refuses a superuser, the
// database's owner and the role it runs as.
void grantWorkstation(const QString& url, const QString& role);

// The hospital's settings file ("hospital.ini", section "Security": the folder's own, or the one
// beside the user's settings for a server, see platform::settings::hospitalSettingsFile), and
// the cipher key and seed that the password table is enciphered with (seed -1 when missing).
QString settingsFile(const QString& location);
QString cipherKey(const QString& location);
int cipherSeed(const QString& location);

} // namespace hospitaldb
