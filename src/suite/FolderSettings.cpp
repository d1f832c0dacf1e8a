#include "suite/FolderSettings.h"

#include "platform/Settings.h"

#include <QDir>
#include <QSettings>

namespace suite {

QString configuredDataFolder() {
    const QString fromSetting =
        platform::settings::GetSetting(QStringLiteral("Session"), QStringLiteral("DataFolder"))
            .trimmed();
    if (!fromSetting.isEmpty())
        return fromSetting;
    return qEnvironmentVariable("PHARMACY_DATA").trimmed();
}

QString folderSettingsFile(const QString& folder) {
    return platform::settings::hospitalSettingsFile(folder);
}

QString folderCipherKey(const QString& folder) {
    const QSettings ini(folderSettingsFile(folder), QSettings::IniFormat);
    return ini.value(QStringLiteral("Security/CipherKey")).toString();
}

std::optional<int> folderCipherSeed(const QString& folder) {
    const QSettings ini(folderSettingsFile(folder), QSettings::IniFormat);
    bool ok = false;
    const int seed =
        ini.value(QStringLiteral("Security/CipherSeed")).toString().trimmed().toInt(&ok, 0);
    if (!ok || seed < 0 || seed > 255)
        return std::nullopt;
    return seed;
}

} // namespace suite
