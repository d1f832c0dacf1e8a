/*
 * Creates a new hospital data folder and reads back its cipher settings. initDataFolder checks
 * everything first: an empty path, a file where the folder should be, any existing database file
 * and any existing hospital.ini. Only then does it make the folder, write a new key and seed, and
 * apply the schema. writeSecurity writes the key and seed under the same INI section and names
 * that securityKey and securitySeed read.
 */
#include "hospitaldb/HospitalDb.h"

#include "hospitaldb/Module.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/SecuritySettings.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

namespace hospitaldb {
namespace {

const QString kKeyEntry = QStringLiteral("Security/CipherKey");
const QString kSeedEntry = QStringLiteral("Security/CipherSeed");
constexpr int kKeyLength = 13;

// Every refusal in this file, writeSecurity's included, throws a database error tagged with
// initDataFolder's name.
[[noreturn]] void refuse(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.initDataFolder"));
}

} // namespace

QString newCipherKey() {
    QString key;
    auto* random = QRandomGenerator::system();
    // Each character is 'A' plus a draw from 0 to 25, so the key is kKeyLength capital letters.
    for (int i = 0; i < kKeyLength; ++i)
        key += QChar(u'A' + random->bounded(26));
    return key;
}

int newCipherSeed() {
    // bounded(255) yields 0 to 254, never the -1 that securitySeed returns for a missing or
    // unreadable seed.
    return int(QRandomGenerator::system()->bounded(255));
}

QString securityKey(const QString& file) {
    return QSettings(file, QSettings::IniFormat).value(kKeyEntry).toString();
}

int securitySeed(const QString& file) {
    bool ok = false;
    const int seed =
        QSettings(file, QSettings::IniFormat).value(kSeedEntry).toString().trimmed().toInt(&ok, 0);
    return ok ? seed : -1;
}

void writeSecurity(const QString& file, const QString& key, int seed, bool ownerOnly) {
    const QString shown = QDir::toNativeSeparators(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        refuse(QStringLiteral("Cannot create the folder of %1.").arg(shown));
    // Because of NewOnly, the open fails on an existing file, so an existing key is refused rather
    // than overwritten.
    QFile out(file);
    // Made empty and closed to others first, so the key is never readable by anybody else.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        refuse(QStringLiteral("Cannot write %1 (%2).").arg(shown, out.errorString()));
    if (ownerOnly && !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        refuse(QStringLiteral("Cannot make %1 readable by its owner only.").arg(shown));
    const QByteArray text =
        QStringLiteral("[Security]\nCipherKey=%1\nCipherSeed=%2\n").arg(key).arg(seed).toUtf8();
    // A short write or a failed flush refuses, so no caller goes on with a partly written key.
    if (out.write(text) != text.size() || !out.flush())
        refuse(QStringLiteral("Cannot write %1.").arg(shown));
}

QString settingsFile(const QString& location) {
    return platform::settings::hospitalSettingsFile(location);
}

QString cipherKey(const QString& location) {
    return securityKey(settingsFile(location));
}

int cipherSeed(const QString& location) {
    return securitySeed(settingsFile(location));
}

void applySchema(db::Connection& connection) {
    schema::apply(connection);
}

void initDataFolder(const QString& folder) {
    if (folder.trimmed().isEmpty())
        refuse(QStringLiteral("No data folder was given."));
    const QDir dir(folder);
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        refuse(QStringLiteral("%1 is not a folder.").arg(QDir::toNativeSeparators(folder)));
    for (const QString& name : db::kDatabases) {
        if (QFileInfo::exists(dir.filePath(name + QStringLiteral(".db"))))
            refuse(QStringLiteral("The folder %1 already holds a hospital database (%2.db).")
                       .arg(QDir::toNativeSeparators(dir.absolutePath()), name));
    }
    // This is refused here, before the folder is made, rather than later by writeSecurity's
    // NewOnly open.
    if (QFileInfo::exists(settingsFile(folder)))
        refuse(QStringLiteral("The folder %1 already has a hospital.ini.")
                   .arg(QDir::toNativeSeparators(dir.absolutePath())));
    if (!QDir().mkpath(dir.absolutePath()))
        refuse(QStringLiteral("Cannot create the folder %1.")
                   .arg(QDir::toNativeSeparators(dir.absolutePath())));

    // The key and seed exist before any database file is opened. With ownerOnly false, the file
    // keeps default permissions.
    writeSecurity(settingsFile(folder), newCipherKey(), newCipherSeed(), false);
    auto connection = db::Connection::openFolder(folder);
    applySchema(*connection);
}

} // namespace hospitaldb
