#pragma once

#include "hospitaladmin/HospitalCheck.h"
#include "hospitaladmin/Staging.h"

#include <QString>
#include <QStringList>

namespace hospitaldb {

// Writes the hospital of the server database `url` into the new file `file` with the server's
// own pg_dump (its custom format): one consistent snapshot, taken while the workstations go on
// posting. Run as the hospital's owner. The dump is written beside `file` under a hidden name,
// readable by its owner alone (0600), and renamed to `file` once whole; a file that exists is
// refused. No password goes on pg_dump's command line. First clears what stopped runs left
// beside `file` and tells what it did as it does it, whatever follows. Ended by SIGTERM, SIGINT
// or SIGHUP at any moment before the dump is in place, it stops pg_dump and fails as any failure
// does. Throws AppError (nothing written).
void dumpServer(const QString& url, const QString& file, const Tell& tell = {});

// What restoreServer found in the hospital it restored, and what became of it when it is not
// sound (a fault found), when its check did not end (`failed`: why) or when it was stopped by a
// signal while pg_restore ran or while it checked (`stoppedBy`): what the restore made is removed
// again, leaving the database as it was; `left` says what stands when it could not be (empty:
// nothing).
struct ServerRestore {
    QString database; // its name on the server, as it may be shown
    // The database the restored hospital is to take the place of: the one named, else the one
    // the dump came from (empty: the dump does not say).
    QString replaces;
    bool replacesNamed = false; // named by the owner rather than read in the dump
    // The server's superuser's statements that put a sound restore in place of `replaces`, its
    // names quoted by the server: that database renamed "<its name>_replaced" (the first of
    // "_replaced_2", "_replaced_3"... that no database bears, while an earlier restore's stands;
    // the name shortened as far as the server's 63 bytes need), then the restored one given its
    // name; only the second when the server holds no database of that name; none when the
    // restored one bears that name already (or `replaces` is not known).
    QStringList renames;
    CheckReport report;
    QString stoppedBy; // "SIGTERM", "SIGINT" or "SIGHUP" (empty: not stopped)
    QString failed;    // why the check did not end (empty: it ended)
    bool removed = false;
    QString left;
    // Why the mark of a restore not yet checked stayed on a sound one (empty: it was taken away,
    // or the role may not set it).
    QString markStayed;
    // Whether the restored hospital stands, checked and sound.
    bool sound() const {
        return stoppedBy.isEmpty() && failed.isEmpty() &&
               report.faults(CheckFinding::Kind::Fault) == 0;
    }
};

// Restores the dump `file` into the server database `url` with pg_restore, in one transaction
// (all or nothing), every object owned by the role that runs it: the hospital's owner, into a
// database he owns that holds no hospital (the server's superuser makes it, createdb -O OWNER).
// Then checks the restored hospital (checkHospital, and checkHospitalSettings of `settings`, the
// hospital's settings file, unless empty). One that is not sound, or whose check did not end, is
// removed again: every object the role owns in the database that it did not own before the
// restore, in one transaction; so is what pg_restore had restored when it failed or was stopped
// (as it ended, after its commit). Ended by SIGTERM, SIGINT or SIGHUP at any moment (StopSignals),
// it stops pg_restore or the check, removes what it made and returns that (`stoppedBy`). Until the
// check has passed the database carries a mark (its comment), so that a later restore into it
// names what a killed run left there. A sound one is to take the place of `inPlaceOf`, else of
// the database the dump came from (`renames`); an `inPlaceOf` longer than the server keeps a
// name (63 bytes) is refused before anything. Throws AppError when nothing was restored.
ServerRestore restoreServer(const QString& file, const QString& url, const QString& settings,
                            const QString& inPlaceOf = {});

// `word` as the shell reads it as one word: as it stands when it holds nothing the shell reads
// otherwise, else in single quotes.
QString shellWord(const QString& word);

} // namespace hospitaldb
