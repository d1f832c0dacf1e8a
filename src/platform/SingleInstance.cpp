#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>

namespace platform {
namespace {
QString lockFolder;
}

SingleInstance::SingleInstance(const QString& name) {
    const QString folder = lockFolder.isEmpty() ? QDir::tempPath() : lockFolder;
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(name + QStringLiteral(".lock")));
    lock_->setStaleLockTime(0); // only a dead owner's lock counts as stale
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryLock() {
    return lock_->isLocked() || lock_->tryLock(0);
}

void SingleInstance::setLockFolder(const QString& folder) {
    lockFolder = folder;
}

} // namespace platform
