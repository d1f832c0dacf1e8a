/*
 * Wraps SQLite's default file system so that every opened file gets a CountedFile header in front
 * of the real file system's own file record, in one allocation. Reads and locks pass straight
 * through. Opening, writing, truncating, syncing and deleting count as operations while armed, and
 * each records the file name. The operation whose count reaches killAt sends SIGKILL before it
 * reaches the real file. Syncs are counted armed or not, including the folder opens the unix file
 * system makes to sync a folder. All counts live in the file-scope `counting`.
 */
#include "CountingVfs.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QString>
#include <csignal>
#include <sqlite3.h>
#include <unistd.h>

namespace countingvfs {
namespace {

// operations only grows while armed and is compared after incrementing, so it is at least 1 and a
// killAt of 0 never matches.
struct Counting {
    bool armed = false;
    int operations = 0;
    int killAt = 0; // 0: never
    QSet<QString> written;
    int syncs = 0;
};
Counting counting;
sqlite3_vfs* realVfs = nullptr;

// base must come first, so the sqlite3_file pointer SQLite passes in can be cast to CountedFile;
// real points at the real file record placed right after it.
struct CountedFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<CountedFile*>(f)->real;
}

// Each open file's name, for the list of files written.
QHash<sqlite3_file*, QByteArray>& paths() {
    static QHash<sqlite3_file*, QByteArray> map;
    return map;
}
const char* pathOf(sqlite3_file* f) {
    const auto it = paths().constFind(f);
    return it == paths().cend() ? nullptr : it->constData();
}

// Worked case: with killAt 3, the third armed write, truncate, sync, open or delete kills the
// process before the real call runs, so that step never reaches the disk.
void operation(const char* path) {
    if (!counting.armed)
        return;
    if (path)
        counting.written.insert(QFileInfo(QString::fromUtf8(path)).fileName());
    if (++counting.operations == counting.killAt)
        ::kill(::getpid(), SIGKILL);
}

int fileClose(sqlite3_file* f) {
    paths().remove(f);
    return real(f)->pMethods->xClose(real(f));
}
int fileRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), b, n, o);
}
int fileWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    operation(pathOf(f));
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    operation(pathOf(f));
    return real(f)->pMethods->xTruncate(real(f), size);
}
// Syncs are counted before the armed check, so they add up even while disarmed.
int fileSync(sqlite3_file* f, int flags) {
    ++counting.syncs;
    operation(pathOf(f));
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int fileUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int fileCheckReserved(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int fileDevice(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), o, n, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), o, p);
}

// Version 3 so the shared-memory and fetch methods are offered too; the order follows the fields
// of sqlite3_io_methods.
const sqlite3_io_methods kCountedMethods = {
    3,          fileClose,  fileRead,    fileWrite,         fileTruncate, fileSync,
    fileSize,   fileLock,   fileUnlock,  fileCheckReserved, fileControl,  fileSectorSize,
    fileDevice, fileShmMap, fileShmLock, fileShmBarrier,    fileShmUnmap, fileFetch,
    fileUnfetch};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* counted = reinterpret_cast<CountedFile*>(f);
    // The real file record sits just past the header, in the space that szOsFile in installDefault
    // reserves for both.
    counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
    if (name)
        operation(name);
    const int rc = realVfs->xOpen(realVfs, name, counted->real, flags, outFlags);
    // When the real open left no methods, the wrapper gets none either, so SQLite has nothing of
    // the wrapper's to call on that file.
    counted->base.pMethods = counted->real->pMethods ? &kCountedMethods : nullptr;
    if (name)
        paths().insert(f, QByteArray(name));
    return rc;
}

// The unix file system opens a folder only to sync it.
sqlite3_syscall_ptr realOpenDirectory = nullptr;
// A folder open counts as a sync but not as an operation, so it can never trigger the kill.
int openDirectory(const char* path, int* fd) {
    ++counting.syncs;
    return reinterpret_cast<int (*)(const char*, int*)>(realOpenDirectory)(path, fd);
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    operation(name);
    return realVfs->xDelete(realVfs, name, syncDir);
}

} // namespace

void installDefault(int killAt) {
    counting.killAt = killAt;
    static sqlite3_vfs vfs;
    // Copies the current default file system and overrides only its name, file size, open and
    // delete; the 1 makes the copy the new default.
    realVfs = sqlite3_vfs_find(nullptr);
    vfs = *realVfs;
    vfs.zName = "counting";
    vfs.szOsFile = int(sizeof(CountedFile)) + realVfs->szOsFile;
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    sqlite3_vfs_register(&vfs, 1);
    // The folder-open system call is swapped only once; a later install keeps the first saved
    // pointer instead of saving its own replacement.
    if (realVfs->xGetSystemCall && !realOpenDirectory) {
        realOpenDirectory = realVfs->xGetSystemCall(realVfs, "openDirectory");
        if (realOpenDirectory)
            realVfs->xSetSystemCall(realVfs, "openDirectory",
                                    reinterpret_cast<sqlite3_syscall_ptr>(&openDirectory));
    }
}

void arm(bool armed) {
    counting.armed = armed;
}

int operations() {
    return counting.operations;
}

int syncs() {
    return counting.syncs;
}

// The names are sorted so that tests can compare them with a fixed list.
QStringList written() {
    QStringList names = counting.written.values();
    names.sort();
    return names;
}

} // namespace countingvfs
