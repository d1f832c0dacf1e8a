#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace platform {

// Refuses a second copy of the program to the same user: the first copy holds a lock file in the
// user's runtime folder for as long as it runs; a lock left behind by a crashed copy is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();

    // True when this process is the only copy (and now holds the lock).
    bool tryLock();
    QString fileName() const;

    // Tests: the folder that holds the lock files.
    static void setLockFolder(const QString& folder);

private:
    std::unique_ptr<QLockFile> lock_;
};

} // namespace platform
