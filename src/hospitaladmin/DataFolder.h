#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace hospitaldb {

// Makes an empty hospital data folder: the seven database files with their schema and the
// folder's settings (a new random cipher key and seed). The folder may exist but must hold no
// database yet. It is made its owner's alone (0700, files 0600), or with `group` its owner's and
// that group's (2770, files 0660, hospital.ini 0640).
void initDataFolder(const QString& folder, const QString& group = QString());

// Creates every module's tables that the open folder lacks (initDataFolder runs it).
void applySchema(db::Connection& connection);

// The hospital's settings file ("hospital.ini", section "Security": the folder's own, or the one
// beside the user's settings for a server, see platform::settings::hospitalSettingsFile), and
// the cipher key and seed that the password table is enciphered with (seed -1 when missing).
QString settingsFile(const QString& location);
QString cipherKey(const QString& location);
int cipherSeed(const QString& location);

} // namespace hospitaldb
