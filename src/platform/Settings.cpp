#include "platform/Settings.h"

#include "platform/db/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform::settings {
namespace {
QString overridePath;

QSettings open() {
    return QSettings(filePath(), QSettings::IniFormat);
}

// A settings file the program makes is its owner's alone: it is made empty with that mode before
// anything is written, and the writer keeps the mode of a file that is there. (A file made by
// anything else is left as it is.)
void makePrivateFile(const QString& file) {
    if (QFileInfo::exists(file) || !makeFolderOf(file))
        return;
    QFile made(file);
    if (made.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        made.close();
}
QString keyOf(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}
} // namespace

QString filePath() {
    if (!overridePath.isEmpty())
        return overridePath;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(dir).filePath(QStringLiteral("PharmacyDispensing/PharmacyDispensing.ini"));
}

void setFilePath(const QString& path) {
    overridePath = path;
}

bool makeFolderOf(const QString& file) {
    const QFileInfo folder(QFileInfo(file).absolutePath());
    if (folder.isDir())
        return true;
    if (!QDir().mkpath(folder.absolutePath()))
        return false;
    const QFile::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Made by another program meanwhile: that one's as it is.
    return QDir(folder.absolutePath()).mkdir(folder.fileName(), ownerOnly) ||
           QFileInfo(folder.absoluteFilePath()).isDir();
}

QString hospitalSettingsFile(const QString& location) {
    const QString name = QStringLiteral("hospital.ini");
    if (db::Connection::isServerLocation(location))
        return QFileInfo(filePath()).dir().filePath(name);
    return QDir(location).filePath(name);
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    return open().value(keyOf(section, key), defaultValue).toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    makePrivateFile(filePath());
    auto s = open();
    s.setValue(keyOf(section, key), value);
}

void DeleteSetting(const QString& section, const QString& key) {
    // Nothing to delete from a file that is not there (and nothing made for it).
    if (!QFileInfo::exists(filePath()))
        return;
    auto s = open();
    s.remove(keyOf(section, key));
}

} // namespace platform::settings
