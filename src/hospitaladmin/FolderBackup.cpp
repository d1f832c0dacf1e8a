// Backing up a data folder and putting a backup back in place.

#include "hospitaladmin/FolderBackup.h"

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/HospitalCheck.h"
#include "hospitaladmin/Staging.h"
#include "hospitaladmin/StopSignals.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A message of the engine's ("database disk image is malformed") ended as a sentence, so that
// the next one stands apart from it.
QString asSentence(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.endsWith(QLatin1Char('.')) || trimmed.endsWith(QLatin1Char('!')) ||
                   trimmed.endsWith(QLatin1Char('?'))
               ? trimmed
               : trimmed + QLatin1Char('.');
}

// The files that make a hospital's data folder: the seven databases and hospital.ini.
QStringList hospitalFileNames() {
    QStringList names;
    for (const QString& name : db::kDatabases)
        names << name + QStringLiteral(".db");
    names << QFileInfo(settingsFile(QStringLiteral("."))).fileName();
    return names;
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

// The backup's copy, standing under the name the replaced hospital is to keep (`aside`), takes
// the folder's place and the folder that name, in one step where the file system can: a program
// never finds the data folder missing, and the replaced hospital is never under any other name.
// Where it cannot, one rename after the other (the copy parked under a hidden name first), the
// earlier ones undone when a later one fails.
void swapFolders(Staging& staging, const QString& aside, const QString& target) {
    const QByteArray from = QFile::encodeName(aside);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        staging.movedTo(target);
        return;
    }
    if (errno != EINVAL && errno != ENOSYS)
        refuseBackup(QStringLiteral("Cannot move %1 to %2: %3. Nothing was restored.")
                         .arg(shownPath(aside), shownPath(target), lastSystemError()));
    const QString parked = QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                           QFileInfo(target).fileName() + QStringLiteral(".restore-parked");
    renameInto(aside, parked);
    staging.movedTo(parked);
    renameInto(target, aside);
    if (::rename(QFile::encodeName(parked).constData(), to.constData()) != 0) {
        const QString why = lastSystemError();
        ::rename(from.constData(), to.constData());
        refuseBackup(QStringLiteral("Cannot move %1 to %2: %3. Nothing was restored.")
                         .arg(shownPath(parked), shownPath(target), why));
    }
    staging.movedTo(target);
}

// A refused restore says which backup, why, and that the data folder was left as it was.
[[noreturn]] void refuseRestore(const QString& backup, const QString& why) {
    refuseBackup(QStringLiteral("The backup in %1 is not sound, so nothing was restored and the "
                                "data folder is as it was:\n%2")
                     .arg(shownPath(backup), why));
}

// The faults the check finds in the backup's copy, the settings file's among them.
void checkStagedCopy(const QString& backup, const QString& staged) {
    QStringList faults;
    try {
        const auto connection = db::Connection::openFolder(staged);
        const StopSignals::Statements stop(*connection);
        CheckReport report = checkHospital(*connection);
        checkHospitalSettings(settingsFile(staged), connection.get(), report);
        // A check that a signal stopped found what its failed statements say: nothing.
        StopSignals::stopHere();
        for (const CheckFinding& finding : report.findings)
            if (finding.kind == CheckFinding::Kind::Fault)
                faults << finding.text;
    } catch (const platform::AppError& e) {
        if (StopSignals::stopped())
            throw;
        // A file the engine cannot open at all (its name leads the message).
        faults << e.description();
    }
    if (!faults.isEmpty()) {
        // What the check wrote of the copy's folder names the backup's own files.
        refuseRestore(backup, faults.join(QLatin1Char('\n')).replace(staged, backup));
    }
}

} // namespace

QString missingHospitalFile(const QString& folder) {
    for (const QString& name : hospitalFileNames())
        if (!QFileInfo(QDir(folder).filePath(name)).isFile())
            return name;
    return {};
}

bool holdsHospitalFile(const QString& folder) {
    for (const QString& name : hospitalFileNames())
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            return true;
    return false;
}

void backupDataFolder(const QString& folder, const QString& destination, const Tell& tell) {
    const QString source = QDir(folder).absolutePath();
    const QString target = QDir(destination).absolutePath();
    // What stopped runs left is cleared and said before anything may refuse the backup.
    clearLeftovers(QFileInfo(target).absolutePath(), tell);
    if (QFileInfo(source).absolutePath() != QFileInfo(target).absolutePath())
        clearLeftovers(QFileInfo(source).absolutePath(), tell);
    // Opening a folder makes the databases it lacks: a folder without a hospital is not one.
    if (const QString missing = missingHospitalFile(source); !missing.isEmpty())
        refuseBackup(QStringLiteral("The folder %1 does not hold a hospital (%2 is missing), so "
                                    "nothing was backed up.")
                         .arg(shownPath(source), missing));
    if (target == source || target.startsWith(source + QLatin1Char('/')))
        refuseBackup(QStringLiteral("The backup cannot go into the data folder itself, so "
                                    "nothing was backed up."));
    requireEmptyOrAbsent(target, QStringLiteral("name a new folder for the backup. Nothing was "
                                                "backed up."));

    Staging staging(target, QStringLiteral("backup"));
    giveAccessOf(source, staging.path());
    try {
        const auto connection = db::Connection::openFolder(source);
        const StopSignals::Statements stop(*connection);
        connection->backupFolder(staging.path());
    } catch (const platform::AppError& e) {
        if (StopSignals::stopped())
            throw;
        refuseBackup(asSentence(e.description()) + QStringLiteral(" Nothing was backed up."));
    }
    // The settings never change once the folder is made.
    const QString settings = QFileInfo(settingsFile(source)).fileName();
    copyHospitalFile(QDir(source).filePath(settings), QDir(staging.path()).filePath(settings));
    syncToDisk(staging.path());
    // Stopped before it is in place, the backup is removed (Staging).
    StopSignals::stopHere();
    renameInto(staging.path(), target);
    staging.movedTo(target);
    staging.keep();
    syncToDisk(QFileInfo(target).absolutePath());
}

QString restoreDataFolder(const QString& backup, const QString& folder, bool replace,
                          const Tell& tell) {
    const QString source = QDir(backup).absolutePath();
    const QString target = QDir(folder).absolutePath();
    // What stopped runs left is cleared and said before anything may refuse the restore.
    clearLeftovers(QFileInfo(target).absolutePath(), tell);
    if (!QFileInfo(source).isDir())
        refuseBackup(QStringLiteral("There is no backup folder %1, so nothing was restored.")
                         .arg(shownPath(source)));
    if (const QString missing = missingHospitalFile(source); !missing.isEmpty())
        refuseBackup(QStringLiteral("The folder %1 is not a backup of a hospital (%2 is missing), "
                                    "so nothing was restored.")
                         .arg(shownPath(source), missing));
    if (target == source)
        refuseBackup(QStringLiteral("The backup cannot be restored onto itself, so nothing was "
                                    "restored."));
    const bool replacing = QFileInfo(target).isDir() && holdsHospitalFile(target);
    if (replacing && !replace)
        refuseBackup(QStringLiteral("The folder %1 holds a hospital, so nothing was restored. "
                                    "Restore into a new folder, or tell the restore to replace it "
                                    "(--replace); the hospital it holds is then kept beside it.")
                         .arg(shownPath(target)));
    if (!replacing)
        requireEmptyOrAbsent(target, QStringLiteral("restore into a new or empty folder. Nothing "
                                                    "was restored."));

    // The copy carries the mark of an unfinished restore until it is in place: a stopped run's
    // copy is never taken for a hospital.
    Staging staging(target, QStringLiteral("restore"));
    giveAccessOf(source, staging.path());
    const QString mark = QDir(staging.path()).filePath(QLatin1String(kUnfinishedRestore));
    QString replacedBy;
    {
        QFile marker(mark);
        if (!marker.open(QIODevice::WriteOnly))
            refuseBackup(QStringLiteral("Cannot write into %1, so nothing was restored.")
                             .arg(shownPath(staging.path())));
    }
    for (const QString& name : hospitalFileNames()) {
        StopSignals::stopHere();
        copyHospitalFile(QDir(source).filePath(name), QDir(staging.path()).filePath(name));
    }
    // The copy is checked where it stands, before anything is replaced by it.
    checkStagedCopy(source, staging.path());
    syncToDisk(staging.path());
    // Stopped before it is in place, the copy is removed (Staging) and nothing is replaced.
    StopSignals::stopHere();

    if (!replacing) {
        renameInto(staging.path(), target);
        staging.movedTo(target);
    } else {
        replacedBy = replacedName(target);
        const bool closed = db::Connection::whileFolderClosed(target, [&] {
            renameInto(staging.path(), replacedBy);
            staging.movedTo(replacedBy);
            swapFolders(staging, replacedBy, target);
        });
        if (!closed)
            refuseBackup(QStringLiteral("A program has the data folder %1 open, so nothing was "
                                        "restored. Close the program on every workstation that "
                                        "uses it, then restore again.")
                             .arg(shownPath(target)));
    }
    staging.keep();
    QFile::remove(QDir(target).filePath(QLatin1String(kUnfinishedRestore)));
    syncToDisk(target);
    syncToDisk(QFileInfo(target).absolutePath());
    return replacedBy;
}

} // namespace hospitaldb
