#include "hospitaladmin/DataFolder.h"

#include "hospitaladmin/SecuritySettings.h"
#include "hospitaldb/Module.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/HospitalCipher.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hospitaldb {
namespace {

[[noreturn]] void refuseFolder(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.initDataFolder"));
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The pharmacy group that shares a folder: its id, or -1 for none.
gid_t groupId(const QString& group) {
    if (group.isEmpty())
        return gid_t(-1);
    const struct group* entry = ::getgrnam(group.toLocal8Bit().constData());
    if (!entry)
        refuseFolder(QStringLiteral("There is no group \"%1\".").arg(group));
    return entry->gr_gid;
}

// The folder is its owner's alone, or its owner's and a pharmacy group's: the cipher key and the
// password table are nobody else's business. Files made in it later take the same access
// (db::Connection); they belong to the folder's group (set-group-id).
void restrictFolder(const QString& folder, gid_t group) {
    const QByteArray path = QFile::encodeName(folder);
    const bool shared = group != gid_t(-1);
    if ((shared && ::chown(path.constData(), uid_t(-1), group) != 0) ||
        ::chmod(path.constData(), shared ? 02770 : 0700) != 0)
        refuseFolder(QStringLiteral("Cannot restrict the access to the folder %1: %2")
                         .arg(QDir::toNativeSeparators(folder), systemError()));
}

} // namespace

QString newCipherKey() {
    QString key;
    auto* random = QRandomGenerator::system();
    for (int i = 0; i < platform::kCipherKeyLength; ++i)
        key += QChar(u'A' + random->bounded(26));
    return key;
}

int newCipherSeed() {
    return int(QRandomGenerator::system()->bounded(255));
}

// Read as the log-on reads them.
QString securityKey(const QString& file) {
    return platform::readHospitalCipher(file).key;
}

int securitySeed(const QString& file) {
    return platform::readHospitalCipher(file).seed.value_or(-1);
}

void writeSecurity(const QString& file, const QString& key, int seed, bool groupReads) {
    const QString shown = QDir::toNativeSeparators(file);
    if (!platform::settings::makeFolderOf(file))
        refuseFolder(QStringLiteral("Cannot create the folder of %1.").arg(shown));
    QFile out(file);
    // Made empty and closed to others first, so the key is never readable by anybody else.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        refuseFolder(QStringLiteral("Cannot write %1 (%2).").arg(shown, out.errorString()));
    const QFile::Permissions mode =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner |
        (groupReads ? QFileDevice::ReadGroup : QFileDevice::Permissions());
    if (!out.setPermissions(mode))
        refuseFolder(QStringLiteral("Cannot make %1 private: %2").arg(shown, systemError()));
    const QByteArray text =
        QStringLiteral("[Security]\nCipherKey=%1\nCipherSeed=%2\nCipherCheck=%3\n")
            .arg(key)
            .arg(seed)
            .arg(platform::cipherCheck(key, seed))
            .toUtf8();
    if (out.write(text) != text.size() || !out.flush())
        refuseFolder(QStringLiteral("Cannot write %1.").arg(shown));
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

void initDataFolder(const QString& folder, const QString& group) {
    if (folder.trimmed().isEmpty())
        refuseFolder(QStringLiteral("No data folder was given."));
    const QDir dir(folder);
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir())
        refuseFolder(QStringLiteral("%1 is not a folder.").arg(QDir::toNativeSeparators(folder)));
    for (const QString& name : db::kDatabases) {
        if (QFileInfo::exists(dir.filePath(name + QStringLiteral(".db"))))
            refuseFolder(QStringLiteral("The folder %1 already holds a hospital database (%2.db).")
                             .arg(QDir::toNativeSeparators(dir.absolutePath()), name));
    }
    if (QFileInfo::exists(settingsFile(folder)))
        refuseFolder(QStringLiteral("The folder %1 already has a hospital.ini.")
                         .arg(QDir::toNativeSeparators(dir.absolutePath())));
    const gid_t shared = groupId(group);
    if (!QDir().mkpath(dir.absolutePath()))
        refuseFolder(QStringLiteral("Cannot create the folder %1.")
                         .arg(QDir::toNativeSeparators(dir.absolutePath())));
    restrictFolder(dir.absolutePath(), shared);

    // The group reads the key (its members log on with it); only the owner changes it.
    writeSecurity(settingsFile(folder), newCipherKey(), newCipherSeed(), !group.isEmpty());
    auto connection = db::Connection::openFolder(folder);
    applySchema(*connection);
}

} // namespace hospitaldb
