#include "platform/Settings.h"

#include "platform/SettingsText.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <functional>
#include <optional>

namespace platform::settings {
namespace {
QString overridePath;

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
// The settings file's bytes for reading (none where it is missing or unreadable).
QByteArray fileText() {
    QFile in(filePath());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The settings file's bytes for changing: none where it is missing, nothing where it is there but
// cannot be read whole or written, since its replacement would then lose what it holds.
std::optional<QByteArray> textToChange() {
    QFile file(filePath());
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return QFileInfo::exists(filePath()) ? std::nullopt : std::optional(QByteArray());
    QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return text;
}

// The file's text as `change` leaves it, written whole in one step (the file is replaced, its
// mode kept) where it changed; false where it could not be read or written, the file as it was.
bool changeFile(const std::function<QByteArray(const QByteArray&)>& change) {
    const std::optional<QByteArray> before = textToChange();
    if (!before)
        return false;
    const QByteArray after = change(*before);
    if (after == *before)
        return true;
    QSaveFile out(filePath());
    return out.open(QIODevice::WriteOnly) && out.write(after) == after.size() && out.commit();
}
} // namespace

QString NotSavedMessage() {
    return QStringLiteral("The setting was not saved: the settings file %1 cannot be read or "
                          "written. Nothing in it was changed.")
        .arg(filePath());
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
    const std::optional<SettingLine> line = lineSetting(fileText(), section, key);
    return line ? line->value : defaultValue;
}

QList<std::pair<QString, QString>> GetAllSettings(const QString& section) {
    QList<std::pair<QString, QString>> settings;
    for (const SettingLine& line : settingLines(fileText())) {
        if (line.section != section)
            continue;
        const auto same = std::find_if(settings.begin(), settings.end(),
                                       [&](const auto& s) { return s.first == line.key; });
        if (same == settings.end())
            settings.append({line.key, line.value});
        else
            same->second = line.value;
    }
    return settings;
}

bool SaveSetting(const QString& section, const QString& key, const QString& value) {
    makePrivateFile(filePath());
    return changeFile([&](const QByteArray& text) { return withValue(text, section, key, value); });
}

bool DeleteSetting(const QString& section, const QString& key) {
    // Nothing to delete from a file that is not there (and nothing made for it).
    if (!QFileInfo::exists(filePath()))
        return true;
    return changeFile(
        [&](const QByteArray& text) { return withValue(text, section, key, std::nullopt); });
}

} // namespace platform::settings
