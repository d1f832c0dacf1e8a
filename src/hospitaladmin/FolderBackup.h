#pragma once

#include "hospitaladmin/Staging.h"

#include <QString>
#include <QStringList>

namespace hospitaldb {

// Copies the hospital of the data folder `folder` into the new folder `destination`: its seven
// database files as one snapshot, taken under the hospital's write lock while workstations go on
// posting (a posting waits the moment the copy takes, and none lands between two files), and its
// hospital.ini; the backup gets the folder's access. It is written beside `destination` and
// renamed to it once whole, so that no half backup ever stands there. `destination` must not
// exist, or be an empty folder. First clears what stopped runs left beside both folders
// (clearLeftovers) and tells what it did there as it does it, whatever follows. Stopped by a
// signal (StopSignals) before the backup is in place, it removes what it wrote. Throws AppError.
void backupDataFolder(const QString& folder, const QString& destination, const Tell& tell = {});

// Puts the backup `backup` in place as the data folder `folder`: copied into a new folder beside
// it and checked there (checkHospital and checkHospitalSettings: a fault refuses it, naming it,
// an earlier version does not), then renamed into place, so that the folder holds either the
// whole backup or what it held before. A folder that holds a hospital is refused unless
// `replace`; replaced, its hospital is kept beside it as "<folder>.replaced-<date>-<time>" (the
// copy takes that name first and is exchanged with the folder in one step, so that the replaced
// hospital is under no other name at any moment), and no program may have the folder open at
// that moment. First clears what stopped runs left beside the folder (clearLeftovers) and tells
// what it did there as it does it, whatever follows. Stopped by a signal (StopSignals) before the
// copy takes the folder's place, it removes the copy. Throws AppError, and nothing is changed
// then (but what stopped runs had left). Returns where the replaced hospital is kept (empty:
// nothing was replaced).
QString restoreDataFolder(const QString& backup, const QString& folder, bool replace,
                          const Tell& tell = {});

// The first of a hospital's files (the seven databases and hospital.ini) that `folder` lacks;
// empty when it holds them all. Opening a folder would make the databases it lacks.
QString missingHospitalFile(const QString& folder);
// Whether `folder` holds any of a hospital's files.
bool holdsHospitalFile(const QString& folder);

} // namespace hospitaldb
