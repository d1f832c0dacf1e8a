#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace platform {
namespace {
QString lockFolder;
}

SingleInstance::SingleInstance(const QString& name) {
    // The user's own runtime folder: on a machine several people use at once (a terminal
    // server), each of them runs a copy of their own.
    const QString folder = lockFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                               : lockFolder;
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(name + QStringLiteral(".lock")));
    lock_->setStaleLockTime(0); // only a dead owner's lock counts as stale
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryLock() {
    return lock_->isLocked() || lock_->tryLock(0);
}

QString SingleInstance::fileName() const {
    return lock_->fileName();
}

void SingleInstance::setLockFolder(const QString& folder) {
    lockFolder = folder;
}

} // namespace platform
