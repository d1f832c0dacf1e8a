/*
 * Resolves the data folder from the per-user setting, falling back to the environment variable. It
 * reads a folder's cipher key and seed from that folder's settings file, and each accessor calls
 * readHospitalCipher on its own.
 */
#include "suite/FolderSettings.h"

#include "platform/HospitalCipher.h"
#include "platform/Settings.h"

#include <QDir>

namespace suite {

QString configuredDataFolder() {
    const QString fromSetting =
        platform::settings::GetSetting(QStringLiteral("Session"), QStringLiteral("DataFolder"))
            .trimmed();
    // A setting holding only spaces counts as unset.
    if (!fromSetting.isEmpty())
        return fromSetting;
    return qEnvironmentVariable("PHARMACY_DATA").trimmed();
}

QString folderSettingsFile(const QString& folder) {
    return platform::settings::hospitalSettingsFile(folder);
}

QString folderCipherKey(const QString& folder) {
    return platform::readHospitalCipher(folderSettingsFile(folder)).key;
}

std::optional<int> folderCipherSeed(const QString& folder) {
    return platform::readHospitalCipher(folderSettingsFile(folder)).seed;
}

} // namespace suite
