#pragma once

#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace hospitaldb {

// What is put into a new hospital (its first employee, or the demo hospital) in the transaction
// that makes it: given its connection and the hospital's settings file.
using HospitalFill = std::function<void(db::Connection& connection, const QString& settings)>;

// Makes an empty hospital data folder: the seven database files with their schema and the
// folder's settings (a new random cipher key and seed), and what `fill` puts into it, in one
// transaction. The folder may exist but must hold no database yet. It is made its owner's alone
// (0700, files 0600), or with `group` its owner's and that group's (2770, files 0660,
// hospital.ini 0640). Failed or stopped by a signal (StopSignals) once it has begun to make it,
// it takes out again what it made (the files; the folder's access as it was; the folder itself
// where it made it) and throws; `left` (when given) then names what of that could not be taken
// out (empty: nothing).
void initDataFolder(const QString& folder, const QString& group = QString(),
                    const HospitalFill& fill = {}, QString* left = nullptr);

// Creates every module's tables that the open folder lacks (initDataFolder runs it).
void applySchema(db::Connection& connection);

// The hospital's settings file ("hospital.ini", section "Security": the folder's own, or the one
// beside the user's settings for a server, see platform::settings::hospitalSettingsFile), and
// the cipher key and seed that the password table is enciphered with (seed -1 when missing).
QString settingsFile(const QString& location);
QString cipherKey(const QString& location);
int cipherSeed(const QString& location);

} // namespace hospitaldb
