#pragma once

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/Progress.h"

#include <QString>

namespace db {
class Connection;
}

namespace hospitaldb {

// Makes an empty hospital in a database of a PostgreSQL server ("postgresql://host/hospital"):
// the seven schemas with their tables and the server functions, what `fill` puts into it, and
// the server's statistics of it (analyzeServer), in one transaction. The database must exist and
// hold no hospital yet. A new random cipher key and seed go into `settings` (default:
// settingsFile(url)), which only its owner may read; a settings file that exists is refused.
// Failed or stopped by a signal (StopSignals) before its commit, it is rolled back, the settings
// file it wrote is taken out again, and it throws; `left` (when given) then names that file when
// it could not be (empty: nothing stands).
void initServer(const QString& url, const QString& settings = {}, const HospitalFill& fill = {},
                QString* left = nullptr);
// Copies the hospital of a data folder into an empty server database, the folder's cipher key
// and seed into `settings` (default: settingsFile(url)) and the server's statistics of it, in
// one transaction; a folder of an earlier version is brought up to this one first (as the
// program brings it up when it opens it). Failed or stopped by a signal, it is rolled back as
// initServer is; `left` then also says that the folder was brought up, when it was.
void copyToServer(const QString& folder, const QString& url, const QString& settings = {},
                  const Progress& progress = {}, QString* left = nullptr);
// Gathers the server's planner statistics of every table (ANALYZE), which a bulk load leaves
// without: the last step of making a hospital on a server (initServer and copyToServer run it,
// before their commit). Nothing on the embedded engine.
void analyzeServer(db::Connection& connection);

} // namespace hospitaldb
