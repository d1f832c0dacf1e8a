#pragma once

#include "hospitaladmin/Progress.h"

#include <QString>

namespace db {
class Connection;
}

namespace hospitaldb {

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

} // namespace hospitaldb
