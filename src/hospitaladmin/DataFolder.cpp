#include "hospitaladmin/DataFolder.h"

#include "hospitaladmin/SecuritySettings.h"
#include "hospitaladmin/StopSignals.h"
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
    // A file it made and could not write whole is taken out again.
    const auto refuseWritten = [&](const QString& text) {
        out.remove();
        refuseFolder(text);
    };
    const QFile::Permissions mode =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner |
        (groupReads ? QFileDevice::ReadGroup : QFileDevice::Permissions());
    if (!out.setPermissions(mode))
        refuseWritten(QStringLiteral("Cannot make %1 private: %2").arg(shown, systemError()));
    const QByteArray text =
        QStringLiteral("[Security]\nCipherKey=%1\nCipherSeed=%2\nCipherCheck=%3\n")
            .arg(key)
            .arg(seed)
            .arg(platform::cipherCheck(key, seed))
            .toUtf8();
    if (out.write(text) != text.size() || !out.flush())
        refuseWritten(QStringLiteral("Cannot write %1.").arg(shown));
}

QString removeWrittenSettings(const QString& file) {
    if (QFile::remove(file) || !QFileInfo(file).exists())
        return {};
    return QStringLiteral("the settings file %1 it had written could not be removed: remove it "
                          "by hand")
        .arg(QDir::toNativeSeparators(file));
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

namespace {

// What init makes in a folder, taken out again when it fails or is stopped: the hospital's files
// that were not there before (the databases with their journals, the settings file), the folder's
// access as it was, and the folders it made, as far as they are empty then.
class FolderMade {
public:
    explicit FolderMade(const QString& folder) : folder_(folder) {
        const QByteArray path = QFile::encodeName(folder);
        existed_ = ::stat(path.constData(), &before_) == 0 && S_ISDIR(before_.st_mode);
        if (existed_) {
            entries_ = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot);
            return;
        }
        for (QString missing = folder; !QFileInfo::exists(missing);
             missing = QFileInfo(missing).absolutePath()) {
            made_ << missing;
            if (QFileInfo(missing).absolutePath() == missing)
                break;
        }
    }

    // Takes out what init made; what of it stands after, as it may be shown (empty: nothing).
    QString undo() const {
        QStringList standing;
        const QDir dir(folder_);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (entries_.contains(name) || !madeByInit(name))
                continue;
            if (!QFile::remove(dir.filePath(name)))
                standing << QDir::toNativeSeparators(dir.filePath(name));
        }
        if (existed_) {
            const QByteArray path = QFile::encodeName(folder_);
            if (::chmod(path.constData(), before_.st_mode & 07777) != 0 ||
                ::chown(path.constData(), uid_t(-1), before_.st_gid) != 0)
                standing << QStringLiteral("the access init gave the folder %1")
                                .arg(QDir::toNativeSeparators(folder_));
        }
        for (const QString& made : made_)
            if (!QDir().rmdir(made) && QFileInfo::exists(made))
                standing << QDir::toNativeSeparators(made);
        return standing.join(QStringLiteral(", "));
    }

private:
    // A file of a hospital's: a database (Main's too), its journals, the settings file.
    static bool madeByInit(const QString& name) {
        if (name == QFileInfo(settingsFile(QStringLiteral("."))).fileName())
            return true;
        const QStringList databases = QStringList(db::kDatabases) << QStringLiteral("Main");
        for (const QString& database : databases)
            if (name == database + QStringLiteral(".db") ||
                name.startsWith(database + QStringLiteral(".db-")))
                return true;
        return false;
    }

    QString folder_;
    bool existed_ = false;
    struct stat before_ {};
    QStringList entries_; // what the folder held before, when it existed
    QStringList made_;    // the folders made, deepest first
};

} // namespace

void initDataFolder(const QString& folder, const QString& group, const HospitalFill& fill,
                    QString* left) {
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
    const FolderMade made(dir.absolutePath());
    try {
        if (!QDir().mkpath(dir.absolutePath()))
            refuseFolder(QStringLiteral("Cannot create the folder %1.")
                             .arg(QDir::toNativeSeparators(dir.absolutePath())));
        restrictFolder(dir.absolutePath(), shared);

        // The group reads the key (its members log on with it); only the owner changes it.
        writeSecurity(settingsFile(folder), newCipherKey(), newCipherSeed(), !group.isEmpty());
        StopSignals::stopHere();
        auto connection = db::Connection::openFolder(folder);
        const StopSignals::Statements stop(*connection);
        db::Transaction transaction(*connection);
        applySchema(*connection);
        if (fill)
            fill(*connection, settingsFile(folder));
        StopSignals::stopHere();
        transaction.commit();
    } catch (...) {
        // The connection is closed by now: its files may go.
        if (const QString standing = made.undo(); left && !standing.isEmpty())
            *left = QStringLiteral("it removed what it had made but %1, which could not be "
                                   "removed: remove that before init is run there again")
                        .arg(standing);
        throw;
    }
}

} // namespace hospitaldb
