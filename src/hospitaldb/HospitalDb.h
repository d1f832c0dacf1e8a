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

// The folder's settings file ("hospital.ini", section "Security"), and the cipher key and seed
// that the password table is enciphered with (seed -1 when missing).
QString settingsFile(const QString& folder);
QString cipherKey(const QString& folder);
int cipherSeed(const QString& folder);

} // namespace hospitaldb
