// The settings file and the hospital's hospital.ini, as a person may have edited them: every
// setting the program reads, read from any text; the two readers of the cipher's key and seed
// (the program's and the tools') read the same from any file; a setting saved reads back as it
// was typed, in this session and the next.
//
// Input: the files' text. Its last line is also a value saved under one of the program's
// settings, chosen by the first byte.

#include "FuzzSupport.h"

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/SecuritySettings.h"
#include "platform/Settings.h"
#include "suite/FolderSettings.h"

#include <QDir>
#include <QFile>

namespace {

struct SettingName {
    const char* section;
    const char* key;
};
// The settings the program reads and a person types.
const SettingName kSettings[] = {
    {"Session", "DataFolder"},  {"Workstation", "HostID"}, {"Printer", "Barcode"},
    {"Printer", "Font"},        {"Printer", "FontSize"},   {"Mute", "Unit"},
    {"PdfPrinters", "Barcode"},
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "a scratch file",
                  file.errorString());
    file.write(bytes);
}

void judgeInput(const uint8_t* data, size_t size) {
    fuzz::needCore();
    // A folder for each input: the settings layer keeps what it read of a file by its name.
    static int count = 0;
    const QString folder = fuzz::scratchFolder() + QStringLiteral("/%1").arg(++count);
    QDir().mkpath(folder);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString settingsFile = folder + QStringLiteral("/PharmacyDispensing.ini");
    writeFile(settingsFile, bytes);
    writeFile(folder + QStringLiteral("/hospital.ini"), bytes);
    platform::settings::setFilePath(settingsFile);

    // Every setting the program reads, from whatever the file holds.
    for (const SettingName& s : kSettings)
        (void)platform::settings::GetSetting(QLatin1String(s.section), QLatin1String(s.key),
                                             QStringLiteral("default"));
    (void)suite::configuredDataFolder();

    // The program and the tools read one key and one seed.
    const QString key = suite::folderCipherKey(folder);
    fuzz::check(key == hospitaldb::cipherKey(folder), "both readers read the same cipher key",
                key + QStringLiteral(" against ") + hospitaldb::cipherKey(folder));
    const std::optional<int> seed = suite::folderCipherSeed(folder);
    const int toolSeed = hospitaldb::cipherSeed(folder);
    fuzz::check(!seed || (*seed >= 0 && *seed <= 255), "the seed is a byte");
    fuzz::check(seed ? toolSeed == *seed : (toolSeed < 0 || toolSeed > 255),
                "both readers read the same seed",
                QStringLiteral("program %1, tools %2")
                    .arg(seed ? QString::number(*seed) : QStringLiteral("none"))
                    .arg(toolSeed));

    // A value typed into a setting reads back as it was typed.
    const QString value = fuzz::lines(fuzz::text(data, size)).last();
    if (fuzz::wellFormed(value)) {
        const SettingName& s = kSettings[size > 0 ? data[0] % std::size(kSettings) : 0];
        const QString section = QLatin1String(s.section), name = QLatin1String(s.key);
        platform::settings::setFilePath(folder + QStringLiteral("/saved/PharmacyDispensing.ini"));
        platform::settings::SaveSetting(section, name, value);
        fuzz::check(platform::settings::GetSetting(section, name) == value,
                    "a saved setting reads back as typed",
                    QStringLiteral("%1/%2 = \"%3\": \"%4\"")
                        .arg(section, name, value, platform::settings::GetSetting(section, name)));
        // The next session reads the file afresh: a copy no reading of this process knew.
        const QString next = folder + QStringLiteral("/next.ini");
        fuzz::require(QFile::copy(platform::settings::filePath(), next), "a copy of the file");
        platform::settings::setFilePath(next);
        fuzz::check(platform::settings::GetSetting(section, name) == value,
                    "a saved setting reads back as typed in the next session",
                    QStringLiteral("%1/%2 = \"%3\": \"%4\"")
                        .arg(section, name, value, platform::settings::GetSetting(section, name)));
        platform::settings::setFilePath(folder + QStringLiteral("/saved/PharmacyDispensing.ini"));
        platform::settings::DeleteSetting(section, name);
        fuzz::check(platform::settings::GetSetting(section, name, QStringLiteral("gone")) ==
                        QLatin1String("gone"),
                    "a deleted setting is gone");
    }
    QDir(folder).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
