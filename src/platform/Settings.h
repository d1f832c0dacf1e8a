#pragma once

#include <QString>

namespace platform::settings {

// Per-user settings of the program, stored as an INI file under the application name
// "PharmacyDispensing" with the sections and keys the program uses.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = {});
void SaveSetting(const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& section, const QString& key);

// The file the settings live in (tests point it at a temporary folder).
QString filePath();
void setFilePath(const QString& path);

} // namespace platform::settings
