#pragma once

#include <QString>

class QSettings;

namespace platform::settings {

// Per-user settings of the program, stored as an INI file under the application name
// "PharmacyDispensing" with the sections and keys the program uses.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = {});
void SaveSetting(const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& section, const QString& key);

// A value of an INI file read as its line writes it: `key` ("Section/Key", within the settings'
// group) of `settings`. QSettings reads an unquoted value that holds a comma as a list (empty as
// text) and ends one at a semicolon; such a value is taken as written, blanks and all. A value
// in double quotes, or one without either character, reads as QSettings reads it.
QString valueAsWritten(const QSettings& settings, const QString& key,
                       const QString& defaultValue = {});

// The file the settings live in (tests point it at a temporary folder).
QString filePath();
void setFilePath(const QString& path);

// The hospital's own settings file (the password cipher's key and seed): "hospital.ini" in a
// data folder; for a hospital on a database server, "hospital.ini" beside this user's settings
// file, which only its owner may read.
QString hospitalSettingsFile(const QString& location);

// Makes the folder a settings file goes in when it is missing, open to its owner alone (the
// folders above it as any other); false when it cannot be made.
bool makeFolderOf(const QString& file);

} // namespace platform::settings
