// pharmacy-db: makes a hospital data folder or a hospital on a database server, empty or filled
// with the demo hospital, copies a data folder into a server, and backs up, restores and checks a
// hospital.

#include "hospitaldb/FolderBackup.h"
#include "hospitaldb/HospitalCheck.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/ToolOptions.h"
#include "hospitaldb/demo/DemoHospital.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <functional>

namespace {

// One stdout stream, built on first use and shared by every caller, so all text goes through the
// same buffer.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// One stderr stream, shared like out(). usage() flushes it because the tool returns right after.
QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// Printed to stdout for --help or -h (exit 0) and for no arguments (exit 2), and to stderr after
// every usage problem.
const char* const kUsage =
    "Usage: pharmacy-db init DIR [--group NAME] [--demo] [--patients N] [--outpatients N]\n"
    "                            [--drugs N] [--requests N] [--stockcard N] [--seed N]\n"
    "       pharmacy-db init --server URL [--settings FILE] [--demo] [size options]\n"
    "       pharmacy-db copy DIR --server URL [--settings FILE]\n"
    "       pharmacy-db grant --server URL --role GROUP [--workstation NAME [--connections N]]\n"
    "       pharmacy-db grant --server URL --role GROUP --remove-workstation NAME\n"
    "       pharmacy-db upgrade DIR | --server URL\n"
    "       pharmacy-db backup DIR DEST\n"
    "       pharmacy-db restore DEST DIR [--replace]\n"
    "       pharmacy-db check DIR | --server URL\n"
    "\n"
    "init DIR makes a hospital data folder: the seven database files and hospital.ini with a\n"
    "new cipher key. The folder is yours alone (0700, files 0600); with --group its group's too\n"
    "(2770, files 0660, hospital.ini 0640). DIR may exist but must not hold a hospital yet.\n"
    "init --server makes the hospital in the PostgreSQL database URL\n"
    "(postgresql://host/database), which must exist and hold no hospital yet; its cipher key\n"
    "goes into FILE (default: hospital.ini beside your settings file), readable by you only.\n"
    "--demo fills the new hospital with the demo hospital; the size options (which imply\n"
    "--demo) set how many admitted patients, out-patients, drugs, pending requests and\n"
    "stock-card lines it gets.\n"
    "copy puts the hospital of the data folder DIR into the empty database URL, and the\n"
    "folder's cipher key into FILE.\n"
    "grant makes the server role GROUP (when it does not exist; nobody logs on as it) hold what\n"
    "the workstations may do: per table what the program does there, never a password, and\n"
    "nothing created. --workstation NAME also makes NAME (when it does not exist) a log-in of\n"
    "that workstation's own, a member of GROUP, with at most N sessions at once (default 6);\n"
    "--remove-workstation NAME takes it out and drops it (a member of GROUP only). Run it as\n"
    "the hospital's owner (who needs CREATEROLE), and again after an upgrade.\n"
    "upgrade brings a hospital made by an earlier version of the program up to this one, in one\n"
    "transaction (a data folder is also brought up when the program opens it); run it as the\n"
    "hospital's owner.\n"
    "backup copies the hospital of the data folder DIR into the new folder DEST as one snapshot,\n"
    "while the workstations go on posting. restore puts the backup DEST in place as the data\n"
    "folder DIR once it checks sound; a folder that holds a hospital is replaced only with\n"
    "--replace, and is then kept beside it. Close the program on every workstation first.\n"
    "A server's hospital is backed up with the server's own pg_dump and pg_restore.\n"
    "check runs the database engine's own check of every database, checks the version of the\n"
    "hospital and that every posting is whole, says what it found, and exits with 1 when\n"
    "anything is wrong.\n"
    "Instead of --server URL, --server-file FILE reads the URL from the first line of FILE and\n"
    "--server-env NAME from the environment variable NAME, so that no password shows in the\n"
    "list of processes.\n";

// Every argument error ends here. Exit status 2 keeps usage errors apart from failed work (1) and
// success (0).
int usage(const QString& problem) {
    err() << "pharmacy-db: " << problem << "\n\n" << kUsage;
    err().flush();
    return 2;
}

// pharmacy-db check: every finding on a line of its own, then the verdict; 1 when anything is to
// be mended or brought up.
int checkHospitalAt(const QString& location) {
    // A location in server form is checked over its connection. Anything else is taken as a data
    // folder.
    const bool onServer = db::Connection::isServerLocation(location);
    // Opening a folder would make the databases it lacks.
    if (const QString missing = onServer ? QString() : hospitaldb::missingHospitalFile(location);
        !missing.isEmpty()) {
        // The check stops here with status 1 before any connection is opened, so a folder that
        // lacks a database file is reported rather than filled with new empty ones.
        err() << "pharmacy-db: the folder " << QDir(location).absolutePath()
              << " does not hold a hospital (" << missing << " is missing).\n";
        return 1;
    }
    out() << "Checking the hospital in "
          << (onServer ? db::Connection::displayLocation(location) : QDir(location).absolutePath())
          << "\n";
    // Flushed so the heading shows before a long check begins.
    out().flush();
    const auto connection = db::Connection::openLocation(location);
    const hospitaldb::CheckReport report = hospitaldb::checkHospital(*connection);
    using Kind = hospitaldb::CheckFinding::Kind;
    for (const hospitaldb::CheckFinding& finding : report.findings) {
        // Each mark is padded to eight characters so the finding texts line up. Any kind other
        // than Sound or Fault prints as UPGRADE.
        const char* mark = finding.kind == Kind::Sound   ? "ok      "
                           : finding.kind == Kind::Fault ? "FAULT   "
                                                         : "UPGRADE ";
        out() << "  " << mark << finding.text << "\n";
    }
    // A fault outweighs an earlier version: with both present, only the faults message is printed.
    const int faults = report.faults(Kind::Fault);
    if (faults > 0)
        out() << faults << (faults == 1 ? " fault" : " faults")
              << " found. Restore the latest sound backup, or ask the EDP staff to mend it.\n";
    else if (report.faults(Kind::EarlierVersion) > 0)
        out() << "The hospital is sound but was made by an earlier version: pharmacy-db upgrade "
                 "brings it up.\n";
    else
        out() << "The hospital is sound.\n";
    // The exit status comes from report.sound(), not from the fault count printed above.
    return report.sound() ? 0 : 1;
}

} // namespace

// Parses the command and its options, rejects combinations that do not fit together, then runs
// exactly one command. It returns 0 on success, 1 when the work throws or a check is not sound,
// and 2 on a usage error.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pharmacy-db"));
    // The program name is dropped, so args.first() is the command and option parsing starts at
    // index 1.
    const QStringList args = QCoreApplication::arguments().mid(1);

    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        out() << kUsage;
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.first();
    const QStringList commands = {QStringLiteral("init"),   QStringLiteral("copy"),
                                  QStringLiteral("grant"),  QStringLiteral("upgrade"),
                                  QStringLiteral("backup"), QStringLiteral("restore"),
                                  QStringLiteral("check")};
    // Only the first argument is taken as the command. "pharmacy-db --demo init" is refused here
    // as an unknown command.
    if (!commands.contains(command))
        return usage(QStringLiteral("unknown command \"%1\".").arg(command));

    // For backup, folder is DIR and second is DEST. For restore, folder is the backup DEST and
    // second is the data folder DIR, following the order the arguments are written in.
    QString folder, second, server, settings, role, workstation, removed;
    // Defaults to the shared workstation limit. connectionsGiven records an explicit --connections
    // so that it can be refused later without --workstation.
    int connections = hospitaldb::kWorkstationConnections;
    bool connectionsGiven = false;
    bool demo = false;
    bool replace = false;
    // backup DIR DEST and restore DEST DIR name two folders.
    const bool twoFolders =
        command == QLatin1String("backup") || command == QLatin1String("restore");
    QString group;
    hospitaldb::DemoSize size;
    // A size option: its name, its largest accepted value, and a setter that writes into size.
    struct Option {
        const char* name;
        qint64 max;
        std::function<void(qint64)> set;
    };
    const Option options[] = {
        {"--patients", 1000000, [&](qint64 v) { size.admittedPatients = int(v); }},
        {"--outpatients", 1000000, [&](qint64 v) { size.outPatients = int(v); }},
        {"--drugs", 100000, [&](qint64 v) { size.drugs = int(v); }},
        {"--requests", 10000000, [&](qint64 v) { size.pendingRequests = int(v); }},
        {"--stockcard", 90000000, [&](qint64 v) { size.stockCardLines = v; }},
        {"--seed", 4294967295LL, [&](qint64 v) { size.seed = unsigned(v); }},
    };
    // Each argument is tried against the branches below in order. Flags tied to another command
    // fall through to the option lookup and are reported as unknown. For example, "copy DIR
    // --demo" fails there with unknown option "--demo".
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--demo") && command == QLatin1String("init")) {
            demo = true;
            continue;
        }
        if (arg == QLatin1String("--replace") && command == QLatin1String("restore")) {
            replace = true;
            continue;
        }
        // These options take a value. The four server and settings options are accepted for any
        // command here and checked against the command after the loop. --role, --workstation and
        // --remove-workstation are accepted only for grant.
        if (arg == QLatin1String("--server") || arg == QLatin1String("--settings") ||
            arg == QLatin1String("--server-file") || arg == QLatin1String("--server-env") ||
            ((arg == QLatin1String("--role") || arg == QLatin1String("--workstation") ||
              arg == QLatin1String("--remove-workstation")) &&
             command == QLatin1String("grant"))) {
            // A value that starts with "--" counts as missing, so "--server --demo" is refused
            // rather than taking "--demo" as the URL.
            if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
                return usage(QStringLiteral("%1 needs a value.").arg(arg));
            const QString value = args.at(++i);
            // The three server forms (--server, --server-file, --server-env) all fill server
            // through tool::serverUrl. When that fails, the text left in server is printed as the
            // problem.
            if (arg == QLatin1String("--settings"))
                settings = value;
            else if (arg == QLatin1String("--role"))
                role = value;
            else if (arg == QLatin1String("--workstation"))
                workstation = value;
            else if (arg == QLatin1String("--remove-workstation"))
                removed = value;
            else if (!hospitaldb::tool::serverUrl(arg, value, server))
                return usage(server);
            continue;
        }
        // readCount bounds the value at 1000 and the explicit check refuses 0, giving 1 to 1000.
        // ++i skips the value that was consumed.
        if (arg == QLatin1String("--connections") && command == QLatin1String("grant")) {
            qint64 value = 0;
            if (i + 1 >= args.size() || !hospitaldb::tool::readCount(args.at(i + 1), 1000, value) ||
                value < 1)
                return usage(QStringLiteral("--connections needs a whole number from 1 to 1000."));
            connections = int(value);
            connectionsGiven = true;
            ++i;
            continue;
        }
        // A group is accepted only for init. It is checked again after the loop against --server.
        if (arg == QLatin1String("--group") && command == QLatin1String("init")) {
            if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
                return usage(QStringLiteral("--group needs the name of a group."));
            group = args.at(++i);
            continue;
        }
        // The first bare argument is the folder. Only backup and restore take a second one. Any
        // further bare argument reaches the option lookup and is refused as unknown: "check a b"
        // fails on "b".
        if (!arg.startsWith(QLatin1String("--")) && folder.isEmpty()) {
            folder = arg;
            continue;
        }
        if (!arg.startsWith(QLatin1String("--")) && twoFolders && second.isEmpty()) {
            second = arg;
            continue;
        }
        // The size options are accepted only with init, and any of them turns demo on. Each is
        // bounded by its max: "--drugs 200000" is refused since 200000 is above 100000.
        const Option* option = nullptr;
        for (const Option& o : options)
            if (arg == QLatin1String(o.name))
                option = &o;
        if (!option || command != QLatin1String("init"))
            return usage(QStringLiteral("unknown option \"%1\".").arg(arg));
        qint64 value = 0;
        if (i + 1 >= args.size() ||
            !hospitaldb::tool::readCount(args.at(i + 1), option->max, value))
            return usage(
                QStringLiteral("%1 needs a whole number from 0 to %2.").arg(arg).arg(option->max));
        option->set(value);
        demo = true;
        ++i;
    }
    // "--drugs 0" passes parsing, as 0 is within range, but is refused here because a demo
    // hospital needs a drug.
    if (demo && size.drugs < 1)
        return usage(QStringLiteral("a demo hospital needs at least one drug."));
    if (command == QLatin1String("grant") && (server.isEmpty() || role.isEmpty()))
        return usage(QStringLiteral("grant needs --server and --role."));
    if (command == QLatin1String("grant") && (!folder.isEmpty() || !settings.isEmpty()))
        return usage(QStringLiteral("grant takes no data folder and no settings file."));
    // The test is true when neither a folder nor a server is given and also when both are, so each
    // of those cases is refused.
    if (command == QLatin1String("upgrade") && folder.isEmpty() == server.isEmpty())
        return usage(QStringLiteral("upgrade needs the data folder or --server, not both."));
    if (!workstation.isEmpty() && !removed.isEmpty())
        return usage(QStringLiteral("grant adds a workstation or removes one, not both."));
    if (connectionsGiven && workstation.isEmpty())
        return usage(QStringLiteral("--connections goes with --workstation."));
    if (twoFolders && !server.isEmpty())
        return usage(QStringLiteral("a hospital on a server is backed up and restored with the "
                                    "server's own pg_dump and pg_restore (see the README)."));
    if (command == QLatin1String("backup") && second.isEmpty())
        return usage(QStringLiteral("backup needs the data folder and the backup's new folder."));
    if (command == QLatin1String("restore") && second.isEmpty())
        return usage(QStringLiteral("restore needs the backup folder and the data folder."));
    if (command == QLatin1String("check") && folder.isEmpty() == server.isEmpty())
        return usage(QStringLiteral("check needs the data folder or --server, not both."));
    if (command == QLatin1String("copy") && (folder.isEmpty() || server.isEmpty()))
        return usage(QStringLiteral("copy needs the data folder and --server."));
    if (command == QLatin1String("init") && folder.isEmpty() == server.isEmpty())
        return usage(QStringLiteral("init needs the data folder or --server, not both."));
    // Refused for check even when a server is given, since check reads no settings file.
    if (!settings.isEmpty() && (server.isEmpty() || command == QLatin1String("check")))
        return usage(QStringLiteral("--settings goes with --server."));
    if (!group.isEmpty() && !server.isEmpty())
        return usage(QStringLiteral("--group goes with a data folder."));
    // Checked last, so the other combination errors come first. --server-file and --server-env
    // land here too, as they also fill server.
    if (!server.isEmpty() && !db::Connection::isServerLocation(server))
        return usage(QStringLiteral("the server is named by its URL, postgresql://host/database."));

    // Long work shows how far it has come: a bar on a terminal, plain lines in a file or pipe.
    hospitaldb::ProgressLine progress(out(), hospitaldb::ProgressLine::stdoutIsTerminal());
    // Work starts only after every argument check has passed. Failures from here on are
    // exceptions, reported with status 1.
    try {
        hospitaldb::registerStandIns();
        QElapsedTimer timer;
        timer.start();
        const QString shownServer = db::Connection::displayLocation(server);
        // An explicit --settings wins. Otherwise a server command takes
        // hospitaldb::settingsFile(server), and folder commands leave it empty.
        const QString settingsFile =
            settings.isEmpty() && !server.isEmpty() ? hospitaldb::settingsFile(server) : settings;
        // Removal is handled before the grant branch below, since both share the grant command and
        // --remove-workstation excludes --workstation.
        if (command == QLatin1String("grant") && !removed.isEmpty()) {
            // dropped is false when the log-in still holds rights elsewhere on the server, so its
            // role stays.
            const bool dropped = hospitaldb::removeWorkstation(server, role, removed);
            out() << "The log-in " << removed << " no longer works on the hospital in "
                  << shownServer
                  << (dropped ? " and was dropped.\n"
                              : "; it still holds rights elsewhere on the "
                                "server, so the role was kept.\n");
            return 0;
        }
        if (command == QLatin1String("grant")) {
            // workstation may be empty. Then only the group's rights are set, and no log-in is
            // made.
            hospitaldb::grantWorkstations(server, role, workstation, connections);
            out() << "The group " << role
                  << " holds what the workstations may do on the hospital in " << shownServer
                  << ".\n";
            if (!workstation.isEmpty())
                out() << "Run that workstation as " << workstation << " (a member of " << role
                      << ", at most " << connections
                      << " sessions at once); give it a password of its own.\n";
            else
                out() << "Give each workstation a log-in of its own with --workstation NAME.\n";
            out() << "Install and upgrade the hospital as its owner.\n";
            return 0;
        }
        if (command == QLatin1String("backup")) {
            hospitaldb::backupDataFolder(folder, second);
            out() << "Backed up the hospital of " << QDir(folder).absolutePath() << " into "
                  << QDir(second).absolutePath() << " in "
                  << QString::number(double(timer.elapsed()) / 1000.0, 'f', 2) << " s\n";
            return 0;
        }
        if (command == QLatin1String("restore")) {
            // aside is non-empty only when an existing hospital was replaced (--replace) and kept
            // beside it.
            const QString aside = hospitaldb::restoreDataFolder(folder, second, replace);
            out() << "Restored the backup " << QDir(folder).absolutePath() << " as the data folder "
                  << QDir(second).absolutePath() << "; it checks sound.\n";
            if (!aside.isEmpty())
                out() << "The hospital it replaced is kept in " << aside
                      << "; remove that folder once it is no longer needed.\n";
            return 0;
        }
        // The check's 0 or 1 becomes the tool's exit status as it stands.
        if (command == QLatin1String("check"))
            return checkHospitalAt(server.isEmpty() ? folder : server);
        if (command == QLatin1String("upgrade")) {
            auto connection = db::Connection::openLocation(server.isEmpty() ? folder : server);
            // The version is read before the upgrade, so the message can tell "up to date" apart
            // from "brought from version N".
            const int was = hospitaldb::schema::hospitalVersion(*connection);
            hospitaldb::schema::upgrade(*connection);
            const QString shown = server.isEmpty() ? QDir(folder).absolutePath() : shownServer;
            if (was >= hospitaldb::schema::kVersion)
                out() << "The hospital in " << shown << " is up to date.\n";
            else
                out() << "Brought the hospital in " << shown << " from version " << was << " to "
                      << hospitaldb::schema::kVersion << ".\n";
            return 0;
        }
        if (command == QLatin1String("copy")) {
            // std::ref passes this ProgressLine itself, so the reports from copyToServer land on
            // it and finish() below closes that same line.
            hospitaldb::copyToServer(folder, server, settingsFile, std::ref(progress));
            progress.finish();
            out() << "Copied the hospital of " << QDir(folder).absolutePath() << " into "
                  << shownServer << " in "
                  << QString::number(double(timer.elapsed()) / 1000.0, 'f', 2) << " s\n"
                  << "Its cipher key is in " << settingsFile
                  << "; every workstation needs that file beside its settings.\n";
            return 0;
        }
        // Only init reaches this point, as every other command has returned. The folder form uses
        // group; the server form writes the cipher key to settingsFile.
        if (server.isEmpty()) {
            hospitaldb::initDataFolder(folder, group);
            out() << "Created the hospital data folder " << QDir(folder).absolutePath() << "\n";
        } else {
            hospitaldb::initServer(server, settingsFile);
            out() << "Created the hospital in " << shownServer << "\n"
                  << "Its cipher key is in " << settingsFile
                  << "; every workstation needs that file beside its settings.\n";
        }
        // demo is set by --demo or by any size option. Both are accepted only with init.
        if (demo) {
            out() << "Filling the demo hospital (" << size.admittedPatients
                  << " admitted patients, " << size.outPatients << " out-patients, " << size.drugs
                  << " drugs, " << size.pendingRequests << " pending requests, "
                  << size.stockCardLines << " stock-card lines)...\n";
            out().flush();
            // The timer restarts so "Done in" measures only the filling, not the init before it.
            timer.restart();
            // A new connection is opened on the hospital that init has just made, in the folder or
            // on the server.
            auto connection = db::Connection::openLocation(server.isEmpty() ? folder : server);
            // The settings file is passed only for a server hospital; a folder hospital gets an
            // empty string.
            hospitaldb::fillDemo(*connection, size, server.isEmpty() ? QString() : settingsFile,
                                 std::ref(progress));
            progress.finish();
            out() << QStringLiteral("Done in %1 s. The demo log-on is in the README.\n")
                         .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 2);
        }
        // Runs after each init on a server, with or without the demo. copy returned earlier and
        // does not reach it.
        if (!server.isEmpty()) {
            progress(QStringLiteral("Gathering the server's statistics"), 0, 0);
            hospitaldb::analyzeServer(*db::Connection::openServer(server));
            progress.finish();
        }
        return 0;
    } catch (const platform::AppError& e) {
        // The progress line is finished before the error is written, so the message starts on a
        // line of its own.
        progress.finish();
        err() << "pharmacy-db: " << e.description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // Any other standard exception is reported in the same way through what(), also with
        // status 1.
        progress.finish();
        err() << "pharmacy-db: " << e.what() << "\n";
        return 1;
    }
}
