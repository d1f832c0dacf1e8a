#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace platform::settings {

// Per-user settings of the program, stored as an INI file under the application name
// "PharmacyDispensing" with the sections and keys the program uses, read and written as
// SettingsText.h says: as Qt's INI reader read the file for earlier versions, but where it says
// otherwise (a value without quotes reads as its line writes it, commas and semicolons of its own
// and all, up to a ";" after a blank, which begins a comment), and
// a save or a deletion changes that one value's line and leaves every other byte of the file as
// it was.
// A file that is there but cannot be read reads as no settings. A save or a deletion gives false
// where it could not read or write the file whole, and then leaves the file as it was.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = {});
bool SaveSetting(const QString& section, const QString& key, const QString& value);
bool DeleteSetting(const QString& section, const QString& key);
// Every key of a section with its value, in the order the file first sets them (Qt's reader
// listed them sorted by name; the order a person gives the printers is kept), a key whose name
// holds "/" among them (Qt's reader left it out, taking it for a key of a section within).
QList<std::pair<QString, QString>> GetAllSettings(const QString& section);

// What a window tells when a save or a deletion gave false.
QString NotSavedMessage();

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
