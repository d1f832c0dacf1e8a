// pharmacy-db backup --server and restore --server: a hospital on a server written into a dump
// with the server's pg_dump, and a dump restored into a new database with pg_restore.

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/ServerDump.h"
#include "hospitaladmin/StopSignals.h"
#include "hospitaldb/HospitalDb.h"
#include "pharmacydb/Tool.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace tool {
namespace {

// How the server's superuser puts a sound restore in place of the database it is to replace.
void printRenames(const hospitaldb::ServerRestore& restore) {
    // `which` names the target database: the one given with --in-place-of, or the one the dump
    // came from.
    const QString which =
        restore.replacesNamed
            ? QStringLiteral("%1 (named with --in-place-of)").arg(restore.replaces)
            : QStringLiteral("%1 (the database the dump came from)").arg(restore.replaces);
    // With no source database known, no command can be printed, so the superuser's renames are
    // described in words.
    if (restore.replaces.isEmpty()) {
        out() << "The dump does not say which database it came from. Then, with the program "
                 "closed on every workstation, the server's superuser renames the database it is "
                 "to replace (ALTER DATABASE ... RENAME TO ..._replaced) and gives "
              << restore.database << " that name, on the server's own machine.\n";
        return;
    }
    // No renames means the restored database already carries the target name.
    if (restore.renames.isEmpty()) {
        out() << "It bears the name of " << which << " already: nothing is to be renamed.\n";
        return;
    }
    // One rename means the target does not exist, so the restored database only takes its name.
    // More renames move the old database aside and put the restore in its place.
    if (restore.renames.size() == 1)
        out() << "The server holds no database " << which
              << ". Then, with the program closed on every workstation, the server's superuser "
                 "gives it that name, on the server's own machine:\n";
    else
        out() << "Then, with the program closed on every workstation, the server's superuser "
                 "puts it in place of "
              << which << ", on the server's own machine:\n";
    // Each rename becomes one -c argument, quoted by shellWord, in a single psql line.
    out() << "  sudo -u postgres psql -d postgres";
    for (const QString& rename : restore.renames)
        out() << " -c " << hospitaldb::shellWord(rename);
    out() << "\n";
}

} // namespace

// args[0] is the command word, so parsing starts at 1. backup takes only the server options and a
// file; restore also takes --settings and --in-place-of. Returns 0 for a backup or a sound
// restore. Returns 1 when a restore is not sound, its check did not end, or an error was thrown.
int serverDumpCommand(const QString& command, const QStringList& args) {
    const bool backup = command == QLatin1String("backup");
    QString server, file, settings, inPlaceOf;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (isServerOption(arg) || (!backup && (arg == QLatin1String("--settings") ||
                                                arg == QLatin1String("--in-place-of")))) {
            // Unlike the employee command, an empty value is rejected here too. "-" is let through
            // only because it does not start with "--".
            if (i + 1 >= args.size() || args.at(i + 1).isEmpty() ||
                args.at(i + 1).startsWith(QLatin1String("--")))
                return usage(QStringLiteral("%1 needs a value.").arg(arg));
            const QString value = args.at(++i);
            if (arg == QLatin1String("--settings"))
                settings = value;
            else if (arg == QLatin1String("--in-place-of"))
                inPlaceOf = value;
            else if (!serverUrl(arg, value, server))
                return refuse(server);
            continue;
        }
        // The one bare word is the dump: written for backup, read for restore. A second bare word
        // is an unknown option.
        if (!arg.startsWith(QLatin1String("--")) && file.isEmpty()) {
            file = arg;
            continue;
        }
        return usage(QStringLiteral("unknown option \"%1\".").arg(arg));
    }
    if (server.isEmpty() || file.isEmpty())
        return usage(backup ? QStringLiteral("backup --server needs the server and the dump's "
                                             "new file.")
                            : QStringLiteral("restore --server needs the dump and the server's "
                                             "new database."));
    if (!db::Connection::isServerLocation(server))
        return refuse(
            QStringLiteral("the server is named by its URL, postgresql://host/database."));
    const QString shownServer = db::Connection::displayLocation(server);
    // The absolute native path is used only in messages.
    const QString shownFile = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    const QString doing =
        backup ? QStringLiteral("backed up the hospital in %1 into %2").arg(shownServer, shownFile)
               : QStringLiteral("restored %1 into %2").arg(shownFile, shownServer);
    try {
        hospitaldb::registerStandIns();
        // `tell` is handed to dumpServer only.
        const hospitaldb::Tell tell = toldAtOnce();
        if (backup) {
            QElapsedTimer timer;
            timer.start();
            hospitaldb::dumpServer(server, file, tell);
            // The elapsed milliseconds become seconds with two decimals: 2345 ms prints "2.35 s".
            out() << "Backed up the hospital in " << shownServer << " into " << shownFile
                  << " (readable by you alone) in "
                  << QString::number(double(timer.elapsed()) / 1000.0, 'f', 2) << " s\n"
                  << "Keep the hospital's hospital.ini (its cipher key) with the backups.\n";
            return 0;
        }
        // The hospital's settings file: the one named, else the one beside this user's settings
        // when there is one.
        QString settingsFile = settings.isEmpty() ? hospitaldb::settingsFile(server) : settings;
        // When no file is named and the derived one does not exist, an empty name is passed, so
        // restoreServer gets no settings file at all rather than a missing one.
        if (settings.isEmpty() && !QFileInfo::exists(settingsFile))
            settingsFile.clear();
        out() << "Restoring " << shownFile << " into " << shownServer << "\n";
        // Flushed so the line shows before the restore, which may run long.
        out().flush();
        const hospitaldb::ServerRestore restore =
            hospitaldb::restoreServer(file, server, settingsFile, inPlaceOf);
        // For a sound restore, the findings, any stayed mark, the grant step and the renames are
        // printed in that order.
        if (restore.sound()) {
            printCheckFindings(restore.report);
            out() << "Restored " << shownFile << " into " << shownServer << "; it checks sound.\n";
            if (!restore.markStayed.isEmpty())
                out() << "Its mark of a restore not yet checked (the database's comment) stayed ("
                      << restore.markStayed
                      << "): a later restore into that database would call it left by a killed "
                         "run. Take it away as the database's owner: COMMENT ON DATABASE "
                      << restore.database << " IS NULL.\n";
            out() << "Next, as the hospital's owner: pharmacy-db grant --server URL --role GROUP "
                     "(the workstations' rights on it).\n";
            printRenames(restore);
            return 0;
        }
        // What became of what the restore made.
        const QString left =
            (restore.removed
                 ? QStringLiteral("What the restore made there was removed again: the database "
                                  "is as empty as before, ready for a sound backup.")
                 : QStringLiteral("Left in that database: %1. Do not put it in place. Remove it "
                                  "as the server's superuser, on the server's own machine: sudo "
                                  "-u postgres dropdb %2 (then make it anew for the next "
                                  "restore).")
                       .arg(restore.left, hospitaldb::shellWord(restore.database))) +
            QStringLiteral(" The hospital in use was not touched.");
        // A stop by signal is reported with saidStopped. Otherwise either the check did not end,
        // or the fault count is printed. Every outcome that is not sound returns 1.
        if (!restore.stoppedBy.isEmpty())
            return saidStopped(doing, QStringLiteral("nothing was restored. ") + left);
        if (!restore.failed.isEmpty()) {
            out() << "The check of the hospital restored into " << shownServer << " did not end ("
                  << restore.failed << "), so nothing was restored. ";
        } else {
            const int faults = printCheckFindings(restore.report);
            out() << "The hospital restored into " << shownServer << " is not sound (" << faults
                  << (faults == 1 ? " fault" : " faults") << "): do not put it in place. ";
        }
        out() << left << "\n";
        return 1;
    } catch (const platform::AppError& e) {
        // What a refusal or a failure said is what a stop left: nothing was written.
        if (hospitaldb::StopSignals::stopped())
            return saidStopped(doing, backup ? QStringLiteral("no part of a dump was left: "
                                                              "nothing was backed up.")
                                             : QStringLiteral("nothing was restored."));
        // Errors thrown without a stop signal are printed with their own description.
        err() << "pharmacy-db: " << e.description() << "\n";
        return 1;
    }
}

} // namespace tool
