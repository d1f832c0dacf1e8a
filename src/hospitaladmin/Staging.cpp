// What backup, restore and a server's dump write before it is whole, and what a stopped run of
// them left.

#include "hospitaladmin/Staging.h"

#include "hospitaladmin/FolderBackup.h"
#include "platform/AppError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hospitaldb {
namespace {

// Every failure in this file throws an AppError as a database error with the context
// hospitaldb.backup, whichever run (backup, restore or dump) made the staging.
[[noreturn]] void refuseStaging(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.backup"));
}

QString shownStaged(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Whether no running pharmacy-db holds what stands at `path`: nobody holds a lock on it.
bool unheld(const QFileInfo& entry) {
    // O_NOFOLLOW makes opening a symlink fail, so a link named like a staged copy counts as held
    // and is never removed; a directory is opened with O_DIRECTORY to take a lock on it.
    const int fd = ::open(QFile::encodeName(entry.absoluteFilePath()).constData(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (entry.isDir() ? O_DIRECTORY : 0));
    // An entry that cannot be opened counts as held, so clearLeftovers leaves it alone.
    if (fd < 0)
        return false;
    int taken;
    // The non-blocking exclusive flock succeeds only when no Staging (shared lock) or program that
    // opened the copy holds it. EINTR is retried; any other failure, such as EWOULDBLOCK, leaves
    // `taken` nonzero. Closing drops the lock at once, so this only tells and holds nothing.
    while ((taken = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    ::close(fd);
    return taken == 0;
}

bool removeEntry(const QFileInfo& entry) {
    // A real directory goes with its contents; a symlink, even to a directory, is removed as a
    // link only.
    return entry.isDir() && !entry.isSymLink() ? QDir(entry.absoluteFilePath()).removeRecursively()
                                               : QFile::remove(entry.absoluteFilePath());
}

QString replacedName(const QString& path, const QDateTime& when) {
    const QString base =
        path + QStringLiteral(".replaced-") + when.toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString name = base;
    // For path P the base is "P.replaced-yyyyMMdd-hhmmss"; while a name is taken, "~2", "~3" and
    // so on are tried. A dangling symlink counts as taken, since exists() reports it missing.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QStringLiteral("~%1").arg(n);
    return name;
}

} // namespace

Staging::Staging(const QString& target, const QString& what, Kind kind) : kind_(kind) {
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        refuseStaging(QStringLiteral("Cannot create the folder %1. Nothing was changed.")
                          .arg(shownStaged(info.absolutePath())));
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Target "/srv/hosp" with what "backup" gives "/srv/.hosp.backup-XXXXXX", whose six X's
        // mkdtemp or mkostemp replace: the shape clearLeftovers matches.
        QByteArray name = QFile::encodeName(
            QDir(info.absolutePath())
                .filePath(QStringLiteral(".%1.%2-XXXXXX").arg(info.fileName(), what)));
        int fd = -1;
        if (kind == Kind::Folder) {
            if (::mkdtemp(name.data()))
                fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        } else {
            fd = ::mkostemp(name.data(), O_CLOEXEC); // 0600
        }
        // A failed create is refused at once; only losing the entry to a clearing run after
        // creating it is retried.
        if (fd < 0)
            refuseStaging(
                QStringLiteral("Cannot create a %1 beside %2: %3. Nothing was changed.")
                    .arg(kind == Kind::Folder ? QStringLiteral("folder") : QStringLiteral("file"),
                         shownStaged(info.absoluteFilePath()),
                         QString::fromLocal8Bit(std::strerror(errno))));
        // Shared: the run itself opens the copy as a data folder, which takes a shared lock too.
        while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
        }
        // A run clearing leftovers may have taken it between its making and the lock.
        struct stat held {};
        struct stat named {};
        // Equal device and inode prove the locked object is still the one at the name. If a
        // clearing run removed it between its making and the lock, the descriptor is closed and a
        // fresh name is tried, at most five times.
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            // fd_ keeps the shared lock for as long as this Staging lives.
            fd_ = fd;
            path_ = QFile::decodeName(name);
            return;
        }
        ::close(fd);
    }
    refuseStaging(QStringLiteral("Cannot create a folder beside %1. Nothing was changed.")
                      .arg(shownStaged(info.absoluteFilePath())));
}

Staging::~Staging() {
    // path_ may have been changed by movedTo, so a renamed staging is removed at its new place
    // unless keep() was called.
    if (!kept_ && !path_.isEmpty()) {
        if (kind_ == Kind::Folder)
            QDir(path_).removeRecursively();
        else
            QFile::remove(path_);
    }
    // The descriptor is closed only after removal, so the lock holds until the entry is gone and a
    // clearing run never finds it unheld while it stands.
    if (fd_ >= 0)
        ::close(fd_);
}

QString replacedName(const QString& path) {
    // clearLeftovers names by a leftover's modification time instead; this one uses now.
    return replacedName(path, QDateTime::currentDateTime());
}

void syncToDisk(const QString& path) {
    // A read-only descriptor is enough for fsync; on a folder it flushes its entries, as after a
    // rename.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // errno is read before close, which may change it.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        refuseStaging(
            QStringLiteral("Cannot write %1 to the disk: %2").arg(shownStaged(path), why));
    }
    ::close(fd);
}

void clearLeftovers(const QString& folder, const Tell& tell) {
    // ".hosp.restore-a1B2c3" gives captured(1) "hosp" and captured(2) "restore"; an optional
    // ".old" may follow.
    static const QRegularExpression stagingName(
        QStringLiteral("^\\.(.+)\\.(backup|restore|dump)-[A-Za-z0-9]{6}(\\.old)?$"));
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const auto done = [&](const QString& line) {
        if (tell)
            tell(line);
    };
    const auto removeOrName = [&](const QFileInfo& entry, const QString& what) {
        if (removeEntry(entry))
            done(
                QStringLiteral("Removed %1, %2.").arg(shownStaged(entry.absoluteFilePath()), what));
        else
            done(QStringLiteral("Could not remove %1 (%2): remove it by hand.")
                     .arg(shownStaged(entry.absoluteFilePath()), what));
    };
    for (const QFileInfo& entry : dir.entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // A real folder holding the kUnfinishedRestore mark is a restore's staged copy, never a
        // replaced hospital.
        const bool marked =
            entry.isDir() && !entry.isSymLink() &&
            QFileInfo::exists(QDir(entry.absoluteFilePath()).filePath(kUnfinishedRestore));
        const QRegularExpressionMatch staged = stagingName.match(entry.fileName());
        if (staged.hasMatch()) {
            // A held leftover belongs to a pharmacy-db still running.
            if (!unheld(entry))
                continue; // a run that is still going
            const QString kind = staged.captured(2);
            // An unmarked restore folder holding a hospital file is renamed after the target, with
            // its last modification time, rather than removed.
            if (kind == QLatin1String("restore") && entry.isDir() && !marked &&
                holdsHospitalFile(entry.absoluteFilePath())) {
                // An earlier version's restore, stopped after the exchange, left the hospital
                // it replaced here.
                const QString kept =
                    replacedName(dir.filePath(staged.captured(1)), entry.lastModified());
                // The new name stands in the same folder as the leftover; when rename fails the
                // folder stays and is named in what is told.
                if (::rename(QFile::encodeName(entry.absoluteFilePath()).constData(),
                             QFile::encodeName(kept).constData()) == 0)
                    done(QStringLiteral("Kept %1, which may be the hospital a stopped restore "
                                        "replaced, as %2.")
                             .arg(shownStaged(entry.absoluteFilePath()), shownStaged(kept)));
                else
                    done(QStringLiteral("%1 may be the hospital a stopped restore replaced, and "
                                        "cannot be renamed: look at it before you remove it.")
                             .arg(shownStaged(entry.absoluteFilePath())));
                continue;
            }
            removeOrName(entry,
                         kind == QLatin1String("dump")
                             ? QStringLiteral("a server's dump a stopped run left unfinished")
                             : QStringLiteral("left unfinished by a stopped %1").arg(kind));
            continue;
        }
        // Entries neither matching the staging name nor marked belong to the folder and are not
        // touched.
        if (!marked)
            continue;
        // A marked folder under a ".replaced-" name is removed only when unheld; any other marked
        // folder only loses its mark.
        if (entry.fileName().contains(QLatin1String(".replaced-"))) {
            // A restore stopped before the exchange: the copy of its backup, named for the
            // hospital it was about to replace, which is still in place.
            if (unheld(entry))
                removeOrName(entry, QStringLiteral("the copy of a backup that a stopped restore "
                                                   "had not put in place"));
            continue;
        }
        // A restore stopped after the exchange: the backup is in place, the mark was left in it.
        if (QFile::remove(QDir(entry.absoluteFilePath()).filePath(kUnfinishedRestore)))
            done(QStringLiteral("%1 holds the backup a stopped restore put in place; took the "
                                "restore's mark out of it.")
                     .arg(shownStaged(entry.absoluteFilePath())));
    }
}

} // namespace hospitaldb
