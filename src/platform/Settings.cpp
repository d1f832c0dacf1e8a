#include "platform/Settings.h"

#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <optional>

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

// The text after "=" on the last line of the file that sets `name` in `section` ("General" for
// a key outside any section); nothing when no line does.
std::optional<QString> writtenValue(const QString& file, const QString& section,
                                    const QString& name) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    std::optional<QString> found;
    QString current = QStringLiteral("General");
    while (!in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && current == section && line.left(equals).trimmed() == name)
            found = line.mid(equals + 1).trimmed();
    }
    return found;
}
} // namespace

QString valueAsWritten(const QSettings& settings, const QString& key, const QString& defaultValue) {
    const QVariant value = settings.value(key, defaultValue);
    QString path = settings.group().isEmpty() ? key : settings.group() + QLatin1Char('/') + key;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString section = slash < 0 ? QStringLiteral("General") : path.left(slash);
    const std::optional<QString> written =
        writtenValue(settings.fileName(), section, path.mid(slash + 1));
    if (written && !written->startsWith(QLatin1Char('"')) &&
        (written->contains(QLatin1Char(',')) || written->contains(QLatin1Char(';'))))
        return *written;
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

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
    return valueAsWritten(open(), keyOf(section, key), defaultValue);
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
