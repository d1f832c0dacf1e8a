// Backing up a data folder and putting a backup back in place.

#include "hospitaldb/FolderBackup.h"

#include "hospitaldb/HospitalCheck.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hospitaldb {
namespace {

[[noreturn]] void refuseBackup(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.backup"));
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(QDir(path).absolutePath());
}

QString lastSystemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The files that make a hospital's data folder: the seven databases and hospital.ini.
QStringList hospitalFileNames() {
    QStringList names;
    for (const QString& name : db::kDatabases)
        names << name + QStringLiteral(".db");
    names << QFileInfo(settingsFile(QStringLiteral("."))).fileName();
    return names;
}

bool holdsAnyHospitalFile(const QString& folder) {
    for (const QString& name : hospitalFileNames())
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            return true;
    return false;
}

// What is written is on the disk before the next step relies on it: a file's data, or a
// folder's list of names after a rename.
void syncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const QString why = lastSystemError();
        if (fd >= 0)
            ::close(fd);
        refuseBackup(QStringLiteral("Cannot write %1 to the disk: %2").arg(shownPath(path), why));
    }
    ::close(fd);
}

// The new folder gets the access of the one it copies (owner only, or owner and the pharmacy
// group), its group included.
void giveAccessOf(const QString& from, const QString& to) {
    struct stat source {};
    const QByteArray target = QFile::encodeName(to);
    if (::stat(QFile::encodeName(from).constData(), &source) != 0)
        refuseBackup(QStringLiteral("Cannot read %1: %2").arg(shownPath(from), lastSystemError()));
    const bool shared = (source.st_mode & 070) != 0;
    if ((shared && ::chown(target.constData(), uid_t(-1), source.st_gid) != 0) ||
        ::chmod(target.constData(), source.st_mode & 07777) != 0)
        refuseBackup(QStringLiteral("Cannot give %1 the access of %2: %3")
                         .arg(shownPath(to), shownPath(from), lastSystemError()));
}

// Copies a file that nobody changes meanwhile, with its access, onto the disk.
void copyHospitalFile(const QString& from, const QString& to) {
    if (!QFile::copy(from, to))
        refuseBackup(QStringLiteral("Cannot copy %1 to %2.").arg(shownPath(from), shownPath(to)));
    giveAccessOf(from, to);
    syncToDisk(to);
}

// A folder made beside `target` ("<parent>/.<name>.<what>-XXXXXX"), removed unless it was
// renamed into place.
std::unique_ptr<QTemporaryDir> stagingBeside(const QString& target, const QString& what) {
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        refuseBackup(
            QStringLiteral("Cannot create the folder %1.").arg(shownPath(info.absolutePath())));
    auto staging = std::make_unique<QTemporaryDir>(
        QDir(info.absolutePath())
            .filePath(QStringLiteral(".%1.%2-XXXXXX").arg(info.fileName(), what)));
    if (!staging->isValid())
        refuseBackup(QStringLiteral("Cannot create a folder beside %1: %2")
                         .arg(shownPath(target), staging->errorString()));
    return staging;
}

// A target that exists must be an empty folder: the rename then takes its place.
void requireEmptyOrAbsent(const QString& target, const QString& whatFor) {
    const QFileInfo info(target);
    if (!info.exists())
        return;
    if (!info.isDir())
        refuseBackup(QStringLiteral("%1 is not a folder.").arg(shownPath(target)));
    if (!QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                              QDir::System))
        refuseBackup(
            QStringLiteral("The folder %1 is not empty: %2").arg(shownPath(target), whatFor));
}

void renameInto(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        refuseBackup(QStringLiteral("Cannot move %1 to %2: %3")
                         .arg(shownPath(from), shownPath(to), lastSystemError()));
}

// The backup takes the folder's place and the folder the backup's, in one step where the file
// system can (a program never finds the data folder missing); else one rename after the other,
// the first undone when the second fails.
void swapFolders(const QString& staged, const QString& target) {
    const QByteArray from = QFile::encodeName(staged);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS)
        refuseBackup(QStringLiteral("Cannot move %1 to %2: %3")
                         .arg(shownPath(staged), shownPath(target), lastSystemError()));
    const QString parked = staged + QStringLiteral(".old");
    renameInto(target, parked);
    if (::rename(from.constData(), to.constData()) != 0) {
        const QString why = lastSystemError();
        ::rename(QFile::encodeName(parked).constData(), to.constData());
        refuseBackup(QStringLiteral("Cannot move %1 to %2: %3")
                         .arg(shownPath(staged), shownPath(target), why));
    }
    renameInto(parked, staged);
}

} // namespace

QString missingHospitalFile(const QString& folder) {
    for (const QString& name : hospitalFileNames())
        if (!QFileInfo(QDir(folder).filePath(name)).isFile())
            return name;
    return {};
}

void backupDataFolder(const QString& folder, const QString& destination) {
    const QString source = QDir(folder).absolutePath();
    const QString target = QDir(destination).absolutePath();
    // Opening a folder makes the databases it lacks: a folder without a hospital is not one.
    if (const QString missing = missingHospitalFile(source); !missing.isEmpty())
        refuseBackup(QStringLiteral("The folder %1 does not hold a hospital (%2 is missing).")
                         .arg(shownPath(source), missing));
    if (target == source || target.startsWith(source + QLatin1Char('/')))
        refuseBackup(QStringLiteral("The backup cannot go into the data folder itself."));
    requireEmptyOrAbsent(target, QStringLiteral("name a new folder for the backup."));

    const auto staging = stagingBeside(target, QStringLiteral("backup"));
    giveAccessOf(source, staging->path());
    {
        const auto connection = db::Connection::openFolder(source);
        connection->backupFolder(staging->path());
    }
    // The settings never change once the folder is made.
    const QString settings = QFileInfo(settingsFile(source)).fileName();
    copyHospitalFile(QDir(source).filePath(settings), QDir(staging->path()).filePath(settings));
    syncToDisk(staging->path());
    renameInto(staging->path(), target);
    staging->setAutoRemove(false);
    syncToDisk(QFileInfo(target).absolutePath());
}

QString restoreDataFolder(const QString& backup, const QString& folder, bool replace) {
    const QString source = QDir(backup).absolutePath();
    const QString target = QDir(folder).absolutePath();
    if (!QFileInfo(source).isDir())
        refuseBackup(QStringLiteral("There is no backup folder %1.").arg(shownPath(source)));
    if (const QString missing = missingHospitalFile(source); !missing.isEmpty())
        refuseBackup(QStringLiteral("The folder %1 is not a backup of a hospital (%2 is missing).")
                         .arg(shownPath(source), missing));
    if (target == source)
        refuseBackup(QStringLiteral("The backup cannot be restored onto itself."));
    const bool replacing = QFileInfo(target).isDir() && holdsAnyHospitalFile(target);
    if (replacing && !replace)
        refuseBackup(QStringLiteral("The folder %1 holds a hospital. Restore into a new folder, "
                                    "or tell the restore to replace it (--replace); the hospital "
                                    "it holds is then kept beside it.")
                         .arg(shownPath(target)));
    if (!replacing)
        requireEmptyOrAbsent(target, QStringLiteral("restore into a new or empty folder."));

    const auto staging = stagingBeside(target, QStringLiteral("restore"));
    giveAccessOf(source, staging->path());
    for (const QString& name : hospitalFileNames())
        copyHospitalFile(QDir(source).filePath(name), QDir(staging->path()).filePath(name));
    {
        // The copy is checked where it stands, before anything is replaced by it.
        const auto connection = db::Connection::openFolder(staging->path());
        const CheckReport report = checkHospital(*connection);
        if (report.faults(CheckFinding::Kind::Fault) > 0) {
            QStringList faults;
            for (const CheckFinding& finding : report.findings)
                if (finding.kind == CheckFinding::Kind::Fault)
                    faults << finding.text;
            refuseBackup(
                QStringLiteral("The backup in %1 is not sound, so nothing was restored:\n%2")
                    .arg(shownPath(source), faults.join(QLatin1Char('\n'))));
        }
    }
    syncToDisk(staging->path());

    QString aside;
    if (!replacing) {
        renameInto(staging->path(), target);
    } else {
        aside = target + QStringLiteral(".replaced-") +
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = aside.section(QLatin1Char('~'), 0, 0) + QStringLiteral("~%1").arg(n);
        const bool closed = db::Connection::whileFolderClosed(target, [&] {
            swapFolders(staging->path(), target);
            // The staging folder now holds the replaced hospital: it is kept, whatever follows.
            staging->setAutoRemove(false);
            renameInto(staging->path(), aside);
        });
        if (!closed)
            refuseBackup(QStringLiteral("A program has the data folder %1 open, so nothing was "
                                        "restored. Close the program on every workstation that "
                                        "uses it, then restore again.")
                             .arg(shownPath(target)));
    }
    staging->setAutoRemove(false);
    syncToDisk(QFileInfo(target).absolutePath());
    return aside;
}

} // namespace hospitaldb
