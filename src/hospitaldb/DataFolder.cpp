#include "hospitaldb/HospitalDb.h"

#include "hospitaldb/Module.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

namespace hospitaldb {
namespace {

const QString kKeyEntry = QStringLiteral("Security/CipherKey");
const QString kSeedEntry = QStringLiteral("Security/CipherSeed");
constexpr int kKeyLength = 13;

[[noreturn]] void refuse(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.initDataFolder"));
}

// A new key for each folder: the password table of one hospital cannot be read with another's.
QString newCipherKey() {
    QString key;
    auto* random = QRandomGenerator::system();
    for (int i = 0; i < kKeyLength; ++i)
        key += QChar(u'A' + random->bounded(26));
    return key;
}

} // namespace

QString settingsFile(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("hospital.ini"));
}

QString cipherKey(const QString& folder) {
    return QSettings(settingsFile(folder), QSettings::IniFormat).value(kKeyEntry).toString();
}

int cipherSeed(const QString& folder) {
    bool ok = false;
    const int seed = QSettings(settingsFile(folder), QSettings::IniFormat)
                         .value(kSeedEntry)
                         .toString()
                         .trimmed()
                         .toInt(&ok, 0);
    return ok ? seed : -1;
}

void applySchema(db::Connection& connection) {
    db::Transaction transaction(connection);
    for (const Module& module : modules())
        for (const QString& script : module.schema)
            connection.executeScript(script);
    transaction.commit();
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
    if (QFileInfo::exists(settingsFile(folder)))
        refuse(QStringLiteral("The folder %1 already has a hospital.ini.")
                   .arg(QDir::toNativeSeparators(dir.absolutePath())));
    if (!QDir().mkpath(dir.absolutePath()))
        refuse(QStringLiteral("Cannot create the folder %1.")
                   .arg(QDir::toNativeSeparators(dir.absolutePath())));

    {
        QSettings ini(settingsFile(folder), QSettings::IniFormat);
        ini.setValue(kKeyEntry, newCipherKey());
        ini.setValue(kSeedEntry, QString::number(QRandomGenerator::system()->bounded(255)));
        ini.sync();
        if (ini.status() != QSettings::NoError)
            refuse(QStringLiteral("Cannot write %1.")
                       .arg(QDir::toNativeSeparators(settingsFile(folder))));
    }
    auto connection = db::Connection::openFolder(folder);
    applySchema(*connection);
}

} // namespace hospitaldb
