// pharmacy-db: makes a hospital data folder or a hospital on a database server, empty or filled
// with the demo hospital, copies a data folder into a server, and backs up, restores and checks a
// hospital.

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/EmployeeAccounts.h"
#include "hospitaladmin/FolderBackup.h"
#include "hospitaladmin/HospitalCheck.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaladmin/ServerInstall.h"
#include "hospitaladmin/StopSignals.h"
#include "hospitaladmin/WorkstationSessions.h"
#include "hospitaladmin/demo/DemoHospital.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/Schema.h"
#include "pharmacydb/Tool.h"
#include "pharmacydb/ToolOptions.h"
#include "pharmacydb/ToolOutput.h"
#include "platform/AppError.h"
#include "platform/Printable.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace tool {

// The progress bar draws itself in place with control characters of its own: it alone writes
// to the standard output unfiltered, what it shows being the program's own words and counts.
QTextStream& progressOut() {
    // Writes straight to stdout, so none of out()'s masking or escaping applies to it. Both
    // streams end on the same file; the progress callback flushes out() before each step it draws,
    // which keeps the order of what the two wrote.
    static QTextStream stream(stdout);
    return stream;
}

// The whole help text. runCommand prints it to the standard output for --help or -h. usage()
// prints it to the standard error after a problem line.
const char* const kUsage =
    "Usage: pharmacy-db init DIR [--group NAME] [--employee NUMBER] [--name NAME]\n"
    "                            [--password-file FILE]\n"
    "       pharmacy-db init DIR [--group NAME] --demo [--patients N] [--outpatients N]\n"
    "                            [--drugs N] [--requests N] [--stockcard N] [--seed N]\n"
    "       pharmacy-db init --server URL [--settings FILE] [--employee NUMBER] [--name NAME]\n"
    "                            [--password-file FILE]\n"
    "       pharmacy-db init --server URL [--settings FILE] --demo [--patients N]\n"
    "                            [--outpatients N] [--drugs N] [--requests N] [--stockcard N]\n"
    "                            [--seed N]\n"
    "       pharmacy-db copy DIR --server URL [--settings FILE]\n"
    "       pharmacy-db grant --server URL --role GROUP [--workstation NAME [--connections N]\n"
    "                                                    [--host HOSTID]]\n"
    "       pharmacy-db grant --server URL --role GROUP --remove-workstation NAME\n"
    "       pharmacy-db upgrade DIR | --server URL [--time-zone ZONE]\n"
    "       pharmacy-db employee add DIR | --server URL [--settings FILE] --id NUMBER\n"
    "                   --name NAME [--initials XYZ] [--department CODE] [--supervisor]\n"
    "                   [--income-summary] [--password-file FILE]\n"
    "       pharmacy-db employee password DIR | --server URL [--settings FILE] --id NUMBER\n"
    "                   [--department CODE] [--password-file FILE]\n"
    "       pharmacy-db employee disable DIR | --server URL --id NUMBER [--department CODE]\n"
    "       pharmacy-db backup DIR DEST\n"
    "       pharmacy-db backup --server URL FILE\n"
    "       pharmacy-db restore DEST DIR [--replace]\n"
    "       pharmacy-db restore FILE --server URL [--settings FILE]\n"
    "                           [--in-place-of DATABASE]\n"
    "       pharmacy-db check DIR | --server URL [--settings FILE]\n"
    "       pharmacy-db sessions --server URL [--end LOGIN]\n"
    "\n"
    "init DIR makes a hospital data folder: the seven database files and hospital.ini with a\n"
    "new cipher key. The folder is yours alone (0700, files 0600); with --group its group's too\n"
    "(2770, files 0660, hospital.ini 0640). DIR may exist but must not hold a hospital yet.\n"
    "init --server makes the hospital in the PostgreSQL database URL\n"
    "(postgresql://host/database), which must exist and hold no hospital yet; its cipher key\n"
    "goes into FILE (default: hospital.ini beside your settings file), readable by you only.\n"
    "Its clock keeps this machine's time zone, which it says.\n"
    "Without --demo, init also adds the first employee, a supervisor who may see the income\n"
    "summary: --employee NUMBER --name \"LAST, FIRST M.\" and his password from the first line\n"
    "of --password-file FILE (- for the standard input); on a terminal it asks for what is not\n"
    "given, the password without showing it. A password is never taken on the command line.\n"
    "--demo fills the new hospital with the demo hospital; the size options (which imply\n"
    "--demo) set how many admitted patients, out-patients, drugs, pending requests and\n"
    "stock-card lines it gets.\n"
    "copy puts the hospital of the data folder DIR into the empty database URL, and the\n"
    "folder's cipher key into FILE.\n"
    "grant makes the server role GROUP (when it does not exist; nobody logs on as it) hold what\n"
    "the workstations may do: per table what the program does there, never a password, and\n"
    "nothing created. --workstation NAME also makes NAME (when it does not exist) a log-in of\n"
    "that workstation's own, a member of GROUP, with at most N sessions at once (default 6),\n"
    "and records which workstation it is: the host id HOSTID (the server gives it for that\n"
    "log-in whatever the workstation says; default: the one recorded, else NAME in capitals);\n"
    "--remove-workstation NAME takes it out and drops it (a member of GROUP only). Run it as\n"
    "the hospital's owner (who needs CREATEROLE), and again after an upgrade.\n"
    "upgrade brings a hospital made by an earlier version of the program up to this one, in one\n"
    "transaction (a data folder is also brought up when the program opens it), and says what it\n"
    "changed; run it as the hospital's owner. On a server whose hospital has no clock yet it\n"
    "makes it in the hospital's time zone, --time-zone ZONE (such as Asia/Manila), which it asks\n"
    "for on a terminal (proposing this machine's) and says; without a terminal the option is\n"
    "needed.\n"
    "employee add makes an employee who logs on, --name \"LAST, FIRST M.\" (department 15,\n"
    "the pharmacy, unless given; --initials as the slips print them, else from the name);\n"
    "employee password gives one a new password, employee disable keeps one from logging on\n"
    "(every department of his, unless --department is given). Passwords are kept enciphered\n"
    "with the hospital's key, in capitals as the log-on types them; the password is read as\n"
    "init reads it. On a server --settings names the hospital's settings file (default: the\n"
    "one beside your settings); one that does not fit the hospital (its key and seed do not\n"
    "fit the passwords there) is refused. Run it as the hospital's owner.\n"
    "backup copies the hospital of the data folder DIR into the new folder DEST as one snapshot,\n"
    "while the workstations go on posting. restore puts the backup DEST in place as the data\n"
    "folder DIR once it checks sound, hospital.ini included; a folder that holds a hospital is\n"
    "replaced only with --replace, and is then kept beside it as DIR.replaced-<date>-<time>.\n"
    "Close the program on every workstation first. Both first clear what stopped runs left.\n"
    "backup --server writes the server's hospital into the new FILE with pg_dump, readable by\n"
    "you alone; restore --server restores it with pg_restore into the new, empty database URL\n"
    "and checks it, hospital.ini included (--settings FILE, default: the one beside your\n"
    "settings); one that does not check sound is removed again. Run both as the hospital's\n"
    "owner; the server's superuser makes that database (createdb -O OWNER) and puts it in\n"
    "place of the database the dump came from, or of DATABASE (ALTER DATABASE ... RENAME, as\n"
    "the restore says).\n"
    "check runs the database engine's own check of every database, checks the version of the\n"
    "hospital, that every posting is whole and that hospital.ini lets the employees log on,\n"
    "says what it found, and exits with 1 when anything is wrong.\n"
    "sessions lists the sessions on a server's hospital: each one's log-in, host, program and\n"
    "since when, and which holds the hospital's write lock; --end LOGIN ends every session of\n"
    "that log-in there (the owner needs the server's role pg_signal_backend for it).\n"
    "Instead of --server URL, --server-file FILE reads the URL from the first line of FILE and\n"
    "--server-env NAME from the environment variable NAME, so that no password shows in the\n"
    "list of processes. An option's value may also follow it after =, as --id=NUMBER.\n"
    "Stopped (Ctrl-C, kill, the terminal closed), every command stops what it does, undoes what\n"
    "it had begun (init and copy leave no settings file of a hospital not made) and says in one\n"
    "line what it left, exiting with 1.\n";

// Writes "pharmacy-db: <problem>", a blank line, then the help text, and flushes so it all shows
// before the process ends. Exit status 2 marks a command line that could not be read, e.g.
// "unknown command \"foo\".".
int usage(const QString& problem) {
    err() << "pharmacy-db: " << problem << "\n\n" << kUsage;
    err().flush();
    return 2;
}

// Same prefix and exit status as usage(), without the help text: the command line was read, but a
// value in it was refused.
int refuse(const QString& problem) {
    err() << "pharmacy-db: " << problem << "\n";
    err().flush();
    return 2;
}

// The server's URL from --server, or the file or environment variable that holds it; a URL read
// so is masked in everything the tool writes, as one given on the command line is.
bool serverUrl(const QString& option, const QString& value, QString& url) {
    // The reading is done by hospitaldb::tool::serverUrl. On failure `url` already holds the
    // reason, which callers hand to refuse().
    if (!hospitaldb::tool::serverUrl(option, value, url))
        return false;
    // A URL given with --server is on the command line, which maskPasswordsOf already took in. One
    // read from a file or an environment variable is added here, before anything can print it, so
    // its password is masked too.
    if (option != QLatin1String("--server"))
        addressesGiven() << url;
    return true;
}

// runCommand uses this with std::any_of over every argument to send backup and restore to the
// pg_dump/pg_restore path; one server option anywhere is enough.
bool isServerOption(const QString& option) {
    return option == QLatin1String("--server") || option == QLatin1String("--server-file") ||
           option == QLatin1String("--server-env");
}

namespace {
// Whether a run said that a signal stopped it (main says one that came as it finished otherwise).
bool stopSaid = false;
} // namespace

// The stop line goes to the standard output, not the error stream, and is flushed at once.
// stopSaid keeps sayStopAsItFinished from adding a second stop line for the same run.
int saidStopped(const QString& doing, const QString& left) {
    out() << hospitaldb::stoppedWhile(doing, left) << "\n";
    out().flush();
    stopSaid = true;
    return 1;
}

// Worked cases: undone "it was rolled back", standing empty, nothing left at its default gives "it
// was rolled back: nothing was changed.". Undone empty gives "nothing was changed.". Any non-empty
// standing is used alone plus a full stop, since it says what was undone itself.
QString leftAfter(const QString& undone, const QString& standing, const QString& nothing) {
    if (!standing.isEmpty())
        return standing + QLatin1Char('.');
    return undone.isEmpty() ? nothing + QLatin1Char('.')
                            : QStringLiteral("%1: %2.").arg(undone, nothing);
}

// A signal that came once the command could no longer stop (its work done, or a check's verdict
// reached) is said after what the command said, which stands.
void sayStopAsItFinished() {
    // Speaks only when a signal came and no run already said so, i.e. the command finished or
    // failed without noticing it. The flush is done in every case, so buffered output reaches
    // stdout before main returns.
    if (hospitaldb::StopSignals::stopped() && !stopSaid)
        out() << hospitaldb::stoppedText() << " as it finished: what it says above stands.\n";
    out().flush();
}

// Each line is flushed as it is told, so what a step did is on the screen even if a later step
// fails or is stopped.
hospitaldb::Tell toldAtOnce() {
    return [](const QString& line) {
        out() << line << "\n";
        out().flush();
    };
}

// The report's findings are printed in their own order, one per line, indented two blanks.
int printCheckFindings(const hospitaldb::CheckReport& report) {
    using Kind = hospitaldb::CheckFinding::Kind;
    for (const hospitaldb::CheckFinding& finding : report.findings) {
        // Each mark is padded to eight characters so the texts line up. A kind that is none of the
        // four named gets "UPGRADE ".
        const char* mark = finding.kind == Kind::Sound         ? "ok      "
                           : finding.kind == Kind::Fault       ? "FAULT   "
                           : finding.kind == Kind::NotChecked  ? "UNREAD  "
                           : finding.kind == Kind::ServerSetup ? "SETUP   "
                                                               : "UPGRADE ";
        // The finding's text goes out as it stands; out() escapes any control character in it.
        out() << "  " << mark << finding.text << "\n";
    }
    // Only Fault findings are counted. NotChecked, ServerSetup and the rest leave the count at 0,
    // and checkHospitalAt words its verdict on them separately.
    return report.faults(Kind::Fault);
}

} // namespace tool

namespace {

using tool::err;
using tool::kUsage;
using tool::out;
using tool::progressOut;
using tool::serverUrl;
using tool::usage;

// pharmacy-db check: every finding on a line of its own, then the verdict; 1 when anything is to
// be mended or brought up. The hospital's settings file is judged too: a data folder's own, or on
// a server the one named (else the one beside the user's settings, when there is one).
int checkHospitalAt(const QString& location, const QString& settings) {
    // A server location skips the folder test below, whose empty result lets the check go on.
    const bool onServer = db::Connection::isServerLocation(location);
    // Opening a folder would make the databases it lacks.
    if (const QString missing = onServer ? QString() : hospitaldb::missingHospitalFile(location);
        !missing.isEmpty()) {
        // Exit status 1, the same as a check that found something wrong, not 2: the command line
        // itself was well formed.
        err() << "pharmacy-db: the folder " << QDir(location).absolutePath()
              << " does not hold a hospital (" << missing << " is missing).\n";
        return 1;
    }
    // The heading is flushed before the check starts, which may take long on a large hospital.
    out() << "Checking the hospital in "
          << (onServer ? db::Connection::displayLocation(location) : QDir(location).absolutePath())
          << "\n";
    out().flush();
    // openLocation takes a folder path or a server URL alike.
    const auto connection = db::Connection::openLocation(location);
    hospitaldb::CheckReport report;
    {
        // This block bounds the stop guard's life to the database work. The findings are printed
        // only after it ends.
        const hospitaldb::StopSignals::Statements stop(*connection);
        report = hospitaldb::checkHospital(*connection);
        // The settings file judged: the one given with --settings; else, on a server, the default
        // beside the user's settings; else the folder's own, from its absolute path.
        const QString file = !settings.isEmpty() ? settings
                             : onServer          ? hospitaldb::settingsFile(location)
                                        : hospitaldb::settingsFile(QDir(location).absolutePath());
        // On a server with no --settings and no file at the default place, a Sound note is added
        // instead of a fault, so its absence alone does not fail the check.
        if (onServer && settings.isEmpty() && !QFileInfo::exists(file))
            report.findings.append(
                {hospitaldb::CheckFinding::Kind::Sound,
                 QStringLiteral("The hospital's settings file was not checked: there is none at "
                                "%1 (name it with --settings FILE).")
                     .arg(QDir::toNativeSeparators(file))});
        else
            hospitaldb::checkHospitalSettings(file, connection.get(), report);
        // What a stopped check found of its failed statements is no finding.
        hospitaldb::StopSignals::stopHere();
    }
    using Kind = hospitaldb::CheckFinding::Kind;
    // The verdict lines are tried in order: faults, then unread parts, then server setup, then an
    // earlier version. Only the first that applies is printed.
    const int faults = tool::printCheckFindings(report);
    if (faults > 0)
        out() << faults << (faults == 1 ? " fault" : " faults")
              << " found. Restore the latest sound backup, or ask the EDP staff to mend it.\n";
    else if (report.faults(Kind::NotChecked) > 0)
        out() << "Part of the hospital was not checked: this log-in may not read it. Run the "
                 "check as the hospital's owner.\n";
    else if (report.faults(Kind::ServerSetup) > 0)
        out() << "The hospital is sound, but the server lets its workstations do more than the "
                 "hospital gives them (SETUP above): the server's superuser mends that.\n";
    else if (report.faults(Kind::EarlierVersion) > 0)
        out() << "The hospital is sound but was made by an earlier version: pharmacy-db upgrade "
                 "brings it up.\n";
    else
        out() << "The hospital is sound.\n";
    // The exit status follows report.sound(), not the message chosen above.
    return report.sound() ? 0 : 1;
}

// pharmacy-db sessions: one line per session on the hospital, what holds the write lock marked.
int listSessions(const QString& url) {
    // The sessions are read from the server given. An empty list is said in one line and still
    // exits 0.
    const QList<hospitaldb::WorkstationSession> sessions = hospitaldb::workstationSessions(url);
    if (sessions.isEmpty()) {
        out() << "No other session is open on the hospital in "
              << db::Connection::displayLocation(url) << ".\n";
        return 0;
    }
    out() << "Sessions on the hospital in " << db::Connection::displayLocation(url) << ":\n";
    for (const hospitaldb::WorkstationSession& session : sessions) {
        using platform::printable;
        // Log-in, host and program come from the server and are escaped where they are read. The
        // pid, the time and the state are the tool's own formatting of what it read.
        out() << "  " << session.pid << "  " << printable(session.logIn);
        if (!session.host.isEmpty())
            out() << " from " << printable(session.host);
        if (!session.program.isEmpty())
            out() << " (" << printable(session.program) << ")";
        if (!session.since.isEmpty())
            out() << ", logged on " << session.since;
        out() << ": " << session.state;
        // Capitals make the session holding the write lock stand out. "since" is added only when
        // the server gave a time.
        if (session.holdsWriteLock)
            out() << "; HOLDS THE HOSPITAL'S WRITE LOCK"
                  << (session.heldSince.isEmpty() ? QString() : " since " + session.heldSince);
        if (session.waitsForWriteLock)
            out() << "; waits for the write lock";
        out() << "\n";
    }
    out() << "End a log-in's sessions with pharmacy-db sessions --server URL --end LOGIN.\n";
    return 0;
}

// `left` says, when a signal stops it, how many of the log-in's sessions stay open.
int endSessionsOf(const QString& url, const QString& logIn, QString& left) {
    // endSessions returns how many sessions it ended and, when a signal stops it, fills `left`
    // with how many stay open. The count is printed even when it is 0, and the exit status is 0
    // either way.
    const int ended = hospitaldb::endSessions(url, logIn, &left);
    out() << "Ended " << ended << (ended == 1 ? " session" : " sessions") << " of "
          << platform::printable(logIn) << " on the hospital in "
          << db::Connection::displayLocation(url) << ".\n";
    if (ended > 0)
        out() << "It may log on again: to keep it out, remove its workstation (pharmacy-db grant "
                 "--remove-workstation) or change its password.\n";
    return 0;
}

// The hospital's time zone for the clock the upgrade of a server's hospital makes: the one given,
// else asked on a terminal (this machine's proposed); empty, with `problem` set, when none can be
// had or the server does not know it.
QString upgradeClockZone(db::Connection& connection, const QString& given, QString& problem) {
    // This machine's zone id, which may be empty. It is the answer proposed on a terminal and the
    // example in the refusal without one.
    const QString machine = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    QString zone = given;
    if (zone.isEmpty()) {
        // Without a terminal nothing can be asked, so a missing --time-zone is refused here,
        // before the upgrade touches anything.
        if (!tool::onTerminal()) {
            problem = QStringLiteral(
                          "the upgrade makes the hospital's clock, which dates what the server "
                          "writes for the workstations: name the hospital's time zone with "
                          "--time-zone ZONE (such as %1, this machine's). Nothing was changed.")
                          .arg(machine.isEmpty() ? QStringLiteral("Asia/Manila") : machine);
            return {};
        }
        err() << "The upgrade makes the hospital's clock, which dates what the server writes "
                 "for the workstations (clearances, numbers taken, cash groups) in the "
                 "hospital's time zone.\n";
        // An empty return with no problem set happens only when a signal stopped the question.
        // upgradeHospital's refusedOrStopped then reports the stop instead of a refusal.
        if (!tool::ask(QStringLiteral("The hospital's time zone [%1]: ").arg(machine),
                       QStringLiteral("the hospital's time zone"), zone) &&
            tool::questionStopped())
            return {};
        // Enter alone accepts the proposed zone of this machine.
        if (zone.isEmpty())
            zone = machine;
    }
    // The server checks every zone, given or typed, so a name it cannot use is refused with
    // nothing changed.
    if (!hospitaldb::schema::serverKnowsZone(connection, zone)) {
        problem = QStringLiteral("the server knows no time zone named \"%1\" (give one such as "
                                 "Asia/Manila). Nothing was changed.")
                      .arg(platform::printable(zone));
        return {};
    }
    return zone;
}

// pharmacy-db upgrade: what it changed, or that the hospital was up to date; what a signal that
// stopped it left.
int upgradeHospital(const QString& folder, const QString& server, const QString& timeZone) {
    // One connection serves the clock lookup, the version read and the upgrade itself.
    auto connection = db::Connection::openLocation(server.isEmpty() ? folder : server);
    const QString shown =
        server.isEmpty() ? QDir(folder).absolutePath() : db::Connection::displayLocation(server);
    QString zone;
    if (!server.isEmpty()) {
        // Only a server's hospital has a clock. A data folder skips this whole block, and
        // runCommand already refuses --time-zone without --server.
        if (const QString standing = hospitaldb::schema::clockZoneOf(*connection);
            standing.isEmpty()) {
            QString problem;
            // An empty zone means either a refusal (problem set) or a stop; refusedOrStopped tells
            // the two apart.
            zone = upgradeClockZone(*connection, timeZone, problem);
            if (zone.isEmpty())
                return tool::refusedOrStopped(problem);
        } else if (!timeZone.isEmpty()) {
            // A zone given while the clock already stands is refused rather than silently ignored,
            // since the upgrade never changes that clock.
            return tool::refuse(
                QStringLiteral("the hospital's clock stands, in the time zone %1, and the upgrade "
                               "does not change it: its owner changes it with UPDATE "
                               "inventory.tbpharmaclock SET TimeZone = '...'. Nothing was "
                               "changed.")
                    .arg(platform::printable(standing)));
        }
    }
    // The version is read before the upgrade, so a stopped run can say which version the hospital
    // stays at.
    const int was = hospitaldb::schema::hospitalVersion(*connection);
    hospitaldb::schema::Upgrade done;
    try {
        // The stop guard lives only across the upgrade call. What follows is reporting.
        const hospitaldb::StopSignals::Statements stop(*connection);
        done = hospitaldb::schema::upgrade(*connection, zone);
    } catch (const platform::AppError&) {
        // Only a failure while a signal is pending is reported as a stop. Any other AppError is
        // rethrown to runCommand, which prints it with exit status 1.
        if (hospitaldb::StopSignals::stopped())
            return tool::saidStopped(
                QStringLiteral("upgraded the hospital in %1").arg(shown),
                QStringLiteral("the upgrade was rolled back, nothing was changed, and the "
                               "hospital stays at version %1. Run the upgrade again.")
                    .arg(was));
        throw;
    }
    // Nothing changed: a hospital already at this program's version, reported with exit status 0.
    if (done.changedNothing()) {
        out() << "The hospital in " << shown << " is of version " << hospitaldb::schema::kVersion
              << " and up to date: nothing was changed.\n";
        return 0;
    }
    // Example: from 5 with kVersion 7 prints "from version 5 to 7.". From 7 already, the upgrade
    // still changed objects, which is worded as bringing it to what this program makes.
    if (done.from < hospitaldb::schema::kVersion)
        out() << "Brought the hospital in " << shown << " from version " << done.from << " to "
              << hospitaldb::schema::kVersion << ".";
    else
        out() << "Brought the hospital in " << shown << ", of version " << done.from
              << " already, to what this program makes there.";
    out() << " It changed " << done.changes.size()
          << (done.changes.size() == 1 ? " object" : " objects") << ":\n";
    for (const QString& change : std::as_const(done.changes))
        out() << "  " << platform::printable(change) << "\n";
    if (!done.clockZone.isEmpty())
        out() << "It made the hospital's clock in the time zone " << done.clockZone
              << ": the server dates what it writes for the workstations by it.\n";
    // On a server, the workstations' rights are granted again after an upgrade, as the help text
    // asks of the owner.
    if (!server.isEmpty())
        out() << "Next, as the hospital's owner: pharmacy-db grant --server URL --role GROUP (the "
                 "workstations' rights again).\n";
    return 0;
}

// A command of pharmacy-db, its arguments masked: its exit status.
int runCommand(QStringList args) {
    // Only the first argument is looked at here. No arguments at all prints the help and exits 2;
    // an explicit --help or -h exits 0.
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        out() << kUsage;
        return args.isEmpty() ? 2 : 0;
    }
    // "--option=value" is split before any command reads the list, so every command sees "--id=42"
    // as "--id" "42". A value given to one of the four flags ("--demo=yes") is refused with exit
    // status 2.
    if (QString problem; !hospitaldb::tool::splitOptionValues(
            args,
            {QStringLiteral("--demo"), QStringLiteral("--replace"), QStringLiteral("--supervisor"),
             QStringLiteral("--income-summary")},
            problem))
        return usage(problem);
    // The command is always the first argument; options before it are not recognised.
    const QString command = args.first();
    const QStringList commands = {
        QStringLiteral("init"),    QStringLiteral("copy"),     QStringLiteral("grant"),
        QStringLiteral("upgrade"), QStringLiteral("backup"),   QStringLiteral("restore"),
        QStringLiteral("check"),   QStringLiteral("sessions"), QStringLiteral("employee")};
    if (!commands.contains(command))
        return usage(QStringLiteral("unknown command \"%1\".").arg(command));
    // The employee commands read their own options from everything after "employee".
    if (command == QLatin1String("employee"))
        return tool::employeeCommand(args.mid(1));
    // backup and restore with any server option take the pg_dump/pg_restore path, which gets the
    // full list, command included.
    if ((command == QLatin1String("backup") || command == QLatin1String("restore")) &&
        std::any_of(args.cbegin(), args.cend(), tool::isServerOption))
        return tool::serverDumpCommand(command, args);

    // Filled by the loop below and then checked against the command. An option valid only for
    // another command is refused as unknown.
    QString folder, second, server, settings, role, workstation, removed, host, ended, timeZone;
    // The default most-sessions count for --workstation, unless --connections gives one.
    int connections = hospitaldb::kWorkstationConnections;
    bool connectionsGiven = false;
    bool demo = false;
    bool replace = false;
    // backup DIR DEST and restore DEST DIR name two folders.
    const bool twoFolders =
        command == QLatin1String("backup") || command == QLatin1String("restore");
    // --group is init's alone and needs a data folder; the checks after the loop refuse it with
    // --server.
    QString group;
    tool::FirstEmployee first;
    hospitaldb::DemoSize size;
    struct Option {
        const char* name;
        qint64 max;
        std::function<void(qint64)> set;
    };
    // Each size option with its largest value and where it goes. Example: "--drugs 500" passes
    // readCount against 100000 and sets size.drugs to 500. --seed's limit of 4294967295 still fits
    // the unsigned it is stored in.
    const Option options[] = {
        {"--patients", 1000000, [&](qint64 v) { size.admittedPatients = int(v); }},
        {"--outpatients", 1000000, [&](qint64 v) { size.outPatients = int(v); }},
        {"--drugs", 100000, [&](qint64 v) { size.drugs = int(v); }},
        {"--requests", 10000000, [&](qint64 v) { size.pendingRequests = int(v); }},
        {"--stockcard", 90000000, [&](qint64 v) { size.stockCardLines = v; }},
        {"--seed", 4294967295LL, [&](qint64 v) { size.seed = unsigned(v); }},
    };
    // The index moves past each value it consumes, so a value is never read as an option or a
    // folder.
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // --demo counts only for init. For any other command it falls through to the "unknown
        // option" refusal at the end of the loop.
        if (arg == QLatin1String("--demo") && command == QLatin1String("init")) {
            demo = true;
            continue;
        }
        if (arg == QLatin1String("--replace") && command == QLatin1String("restore")) {
            replace = true;
            continue;
        }
        // The server options and --settings are read for every command; the other value options
        // only for the command they belong to.
        if (arg == QLatin1String("--server") || arg == QLatin1String("--settings") ||
            arg == QLatin1String("--server-file") || arg == QLatin1String("--server-env") ||
            ((arg == QLatin1String("--role") || arg == QLatin1String("--workstation") ||
              arg == QLatin1String("--remove-workstation") || arg == QLatin1String("--host")) &&
             command == QLatin1String("grant")) ||
            (arg == QLatin1String("--end") && command == QLatin1String("sessions")) ||
            (arg == QLatin1String("--time-zone") && command == QLatin1String("upgrade"))) {
            // A next argument that starts with "--" is taken as a missing value. "--role --server
            // URL" is refused as "--role needs a value.", so such a value must be given as
            // "--role=--x".
            if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
                return usage(QStringLiteral("%1 needs a value.").arg(arg));
            // The increment consumes the value, so the loop resumes after it.
            const QString value = args.at(++i);
            // Anything not matched by the branches below is one of the three server options; a
            // later one replaces an earlier one. A URL that cannot be read is refused with the
            // reason serverUrl left in `server`.
            if (arg == QLatin1String("--settings"))
                settings = value;
            else if (arg == QLatin1String("--role"))
                role = value;
            else if (arg == QLatin1String("--workstation"))
                workstation = value;
            else if (arg == QLatin1String("--remove-workstation"))
                removed = value;
            else if (arg == QLatin1String("--host"))
                host = value;
            else if (arg == QLatin1String("--end"))
                ended = value;
            else if (arg == QLatin1String("--time-zone"))
                timeZone = value;
            else if (!serverUrl(arg, value, server))
                return tool::refuse(server);
            continue;
        }
        // --connections takes 1 to 1000. readCount accepts 0, so 0 is refused separately. A
        // missing value is a usage error; an unreadable one ("6x", "0", "1001") is refused, both
        // with exit status 2.
        if (arg == QLatin1String("--connections") && command == QLatin1String("grant")) {
            const QString needed =
                QStringLiteral("--connections needs a whole number from 1 to 1000.");
            qint64 value = 0;
            if (i + 1 >= args.size())
                return usage(needed);
            if (!hospitaldb::tool::readCount(args.at(i + 1), 1000, value) || value < 1)
                return tool::refuse(needed);
            connections = int(value);
            connectionsGiven = true;
            ++i;
            continue;
        }
        // For init, takeFirstEmployeeOption consumes --employee, --name or --password-file with
        // its value. When it reports a missing value, the usage message follows.
        if (QString problem; command == QLatin1String("init") &&
                             tool::takeFirstEmployeeOption(args, i, first, problem)) {
            if (!problem.isEmpty())
                return usage(problem);
            continue;
        }
        // Like the value options above, a following "--..." counts as no group given.
        if (arg == QLatin1String("--group") && command == QLatin1String("init")) {
            if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
                return usage(QStringLiteral("--group needs the name of a group."));
            group = args.at(++i);
            continue;
        }
        // The first bare argument is the folder (for backup the data folder, for restore the
        // backup).
        if (!arg.startsWith(QLatin1String("--")) && folder.isEmpty()) {
            folder = arg;
            continue;
        }
        // backup and restore take a second bare argument. Any further bare argument falls through
        // and is refused as an unknown option, e.g. "init a b" names "b".
        if (!arg.startsWith(QLatin1String("--")) && twoFolders && second.isEmpty()) {
            second = arg;
            continue;
        }
        // Finds the size option this argument names; the last match wins, and there are no
        // duplicates in the table.
        const Option* option = nullptr;
        for (const Option& o : options)
            if (arg == QLatin1String(o.name))
                option = &o;
        // Only init takes size options. Any other unmatched argument, for any command, ends the
        // run with the usage message naming it.
        if (!option || command != QLatin1String("init"))
            return usage(QStringLiteral("unknown option \"%1\".").arg(arg));
        // Example: "--drugs" gives "--drugs needs a whole number from 0 to 100000.".
        const QString needed =
            QStringLiteral("%1 needs a whole number from 0 to %2.").arg(arg).arg(option->max);
        qint64 value = 0;
        if (i + 1 >= args.size())
            return usage(needed);
        // The value is refused when it is not a whole number or is above the option's limit;
        // readCount itself rejects negatives other than zero.
        if (!hospitaldb::tool::readCount(args.at(i + 1), option->max, value))
            return tool::refuse(needed);
        option->set(value);
        // Any size option implies --demo, as the help text says.
        demo = true;
        ++i;
    }
    // An address where a data folder goes would be shown as a folder's name, password and all.
    for (const QString& given : {folder, second})
        if (db::Connection::isServerLocation(given))
            return tool::refuse(
                QStringLiteral("%1 is a server's address, not a data folder: %2.")
                    .arg(given, twoFolders ? QStringLiteral("a hospital on a server is backed up "
                                                            "and restored with the server's own "
                                                            "pg_dump and pg_restore")
                                           : QStringLiteral("give a server with --server, "
                                                            "--server-file or --server-env")));
    // These checks run in order and the first that fails ends the run, so a command line with
    // several faults names only one.
    if (command == QLatin1String("sessions") && (server.isEmpty() || !folder.isEmpty()))
        return usage(QStringLiteral("sessions needs --server and no data folder."));
    // The default size is assumed to have at least one drug; only an explicit "--drugs 0" reaches
    // this refusal.
    if (demo && size.drugs < 1)
        return tool::refuse(QStringLiteral("a demo hospital needs at least one drug."));
    if (command == QLatin1String("grant") && (server.isEmpty() || role.isEmpty()))
        return usage(QStringLiteral("grant needs --server and --role."));
    if (command == QLatin1String("grant") && (!folder.isEmpty() || !settings.isEmpty()))
        return usage(QStringLiteral("grant takes no data folder and no settings file."));
    // folder.isEmpty() == server.isEmpty() holds both when both are given and when neither is.
    if (command == QLatin1String("upgrade") && folder.isEmpty() == server.isEmpty())
        return usage(QStringLiteral("upgrade needs the data folder or --server, not both."));
    if (!timeZone.isEmpty() && server.isEmpty())
        return usage(QStringLiteral("--time-zone goes with --server: a data folder's dates are "
                                    "those of the workstation's own clock."));
    if (!workstation.isEmpty() && !removed.isEmpty())
        return usage(QStringLiteral("grant adds a workstation or removes one, not both."));
    if (connectionsGiven && workstation.isEmpty())
        return usage(QStringLiteral("--connections goes with --workstation."));
    if (!host.isEmpty() && workstation.isEmpty())
        return usage(QStringLiteral("--host goes with --workstation."));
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
    if (!settings.isEmpty() && server.isEmpty())
        return usage(QStringLiteral("--settings goes with --server."));
    if (!group.isEmpty() && !server.isEmpty())
        return usage(QStringLiteral("--group goes with a data folder."));
    // A URL read from a file or variable, or given with --server, must still be a server location;
    // a folder path there is refused.
    if (!server.isEmpty() && !db::Connection::isServerLocation(server))
        return tool::refuse(
            QStringLiteral("the server is named by its URL, postgresql://host/database."));
    // The first-employee options belong only to a plain init; with --demo the demo hospital brings
    // its own employees.
    if (first.given() && (command != QLatin1String("init") || demo))
        return usage(QStringLiteral("--employee, --name and --password-file go with init of a "
                                    "hospital without --demo."));
    // A new hospital without the demo's employees gets its first one, asked for before anything
    // is made.
    hospitaldb::Employee firstEmployee;
    QString firstPassword;
    // Everything about the first employee, the password included, is gathered before anything is
    // made, so a refusal or a stop here leaves nothing behind.
    if (command == QLatin1String("init") && !demo) {
        if (QString problem;
            !tool::completeFirstEmployee(first, firstEmployee, firstPassword, problem))
            return tool::refusedOrStopped(problem);
    }

    // Long work shows how far it has come: a bar on a terminal, plain lines in a file or pipe.
    hospitaldb::ProgressLine progressLine(progressOut(),
                                          hospitaldb::ProgressLine::stdoutIsTerminal());
    // What the tool wrote before goes out first.
    const hospitaldb::Progress progress = [&](const QString& step, qint64 done, qint64 total) {
        // Whatever out() holds is written before the bar, which goes straight to stdout, draws
        // over the line.
        out().flush();
        progressLine(step, done, total);
    };
    // The owner's changes of a hospital on a server in use stop rather than keep the
    // workstations waiting behind them.
    std::optional<tool::OwnerWaits> ownerWaits;
    // Only a server grant or upgrade waits this way. The optional keeps the object alive until
    // runCommand returns, covering the catch handlers that call heldUp().
    if (!server.isEmpty() &&
        (command == QLatin1String("grant") || command == QLatin1String("upgrade")))
        ownerWaits.emplace(command);
    // Display forms used in every message below. Only the one for the location actually given is
    // shown.
    const QString shownServer = db::Connection::displayLocation(server);
    const QString shownFolder = QDir(folder).absolutePath();
    // What the command does and what a signal that stops it leaves, as it says then: what it
    // undid, and what of its work stands (as the command's own step says; empty: nothing).
    QString doing, undone;
    // Each branch sets doing, undone and, when it differs, nothing before it starts its work. The
    // catch handlers then compose the stop line from whatever the branch had reached.
    QString standing;
    // Branches that leave files or settings behind replace this with their own wording, e.g.
    // backup's "nothing was backed up".
    QString nothing = QStringLiteral("nothing was changed");
    try {
        // Runs inside the try, so a failure here is reported like any other.
        hospitaldb::registerStandIns();
        QElapsedTimer timer;
        timer.start();
        // On a server without --settings the key goes to the default file beside the user's
        // settings. For a folder this stays empty, since init and copy use it only with a server.
        const QString settingsFile =
            settings.isEmpty() && !server.isEmpty() ? hospitaldb::settingsFile(server) : settings;
        // Removal takes precedence over granting; runCommand already refused both at once.
        if (command == QLatin1String("grant") && !removed.isEmpty()) {
            doing = QStringLiteral("removed the workstation's log-in %1 from the hospital in %2")
                        .arg(removed, shownServer);
            undone = QStringLiteral("it was rolled back");
            // True when the role itself was dropped. False when it still holds rights elsewhere on
            // the server and only lost this hospital.
            const bool dropped = hospitaldb::removeWorkstation(server, role, removed, &standing);
            out() << "The log-in " << removed << " no longer works on the hospital in "
                  << shownServer
                  << (dropped ? " and was dropped.\n"
                              : "; it still holds rights elsewhere on the "
                                "server, so the role was kept.\n");
            return 0;
        }
        if (command == QLatin1String("grant")) {
            doing = QStringLiteral("granted the workstations' rights on the hospital in %1")
                        .arg(shownServer);
            undone = QStringLiteral("it was rolled back");
            // Returns the host id recorded for the workstation, which the message then names.
            const QString hostOf =
                hospitaldb::grantWorkstations(server, role, workstation, connections, host);
            out() << "The group " << role
                  << " holds what the workstations may do on the hospital in " << shownServer
                  << ".\n";
            if (!workstation.isEmpty())
                out() << "Run that workstation as " << workstation << " (a member of " << role
                      << ", at most " << connections << " sessions at once, host " << hostOf
                      << "); give it a password of its own.\n";
            else
                out() << "Give each workstation a log-in of its own with --workstation NAME.\n";
            out() << "Install and upgrade the hospital as its owner.\n";
            return 0;
        }
        // backup and restore report each step through this as it happens.
        const hospitaldb::Tell tell = tool::toldAtOnce();
        if (command == QLatin1String("backup")) {
            doing = QStringLiteral("backed up the hospital of %1 into %2")
                        .arg(shownFolder, QDir(second).absolutePath());
            undone = QStringLiteral("what it had written was removed");
            nothing = QStringLiteral("nothing was backed up");
            // The timer started before the branch, so the seconds printed cover the whole backup.
            hospitaldb::backupDataFolder(folder, second, tell);
            out() << "Backed up the hospital of " << shownFolder << " into "
                  << QDir(second).absolutePath() << " in "
                  << QString::number(double(timer.elapsed()) / 1000.0, 'f', 2) << " s\n";
            return 0;
        }
        if (command == QLatin1String("restore")) {
            doing = QStringLiteral("restored the backup %1 as the data folder %2")
                        .arg(shownFolder, QDir(second).absolutePath());
            undone = QStringLiteral("what it had copied was removed and the data folder is as it "
                                    "was");
            nothing = QStringLiteral("nothing was restored");
            // Empty when no hospital was replaced; otherwise the folder where the replaced one is
            // kept.
            const QString replacedBy = hospitaldb::restoreDataFolder(folder, second, replace, tell);
            out() << "Restored the backup " << shownFolder << " as the data folder "
                  << QDir(second).absolutePath() << "; it checks sound.\n";
            if (!replacedBy.isEmpty())
                out() << "The hospital it replaced is kept in " << replacedBy
                      << "; remove that folder once it is no longer needed.\n";
            return 0;
        }
        if (command == QLatin1String("check")) {
            doing = QStringLiteral("checked the hospital in %1")
                        .arg(server.isEmpty() ? shownFolder : shownServer);
            undone = QStringLiteral("the check did not end");
            // The check's own exit status is returned: 1 whenever the report is not sound.
            return checkHospitalAt(server.isEmpty() ? folder : server, settings);
        }
        if (command == QLatin1String("sessions") && ended.isEmpty()) {
            // Listing changes nothing, so undone stays empty and a stop says only that nothing was
            // changed.
            doing = QStringLiteral("listed the sessions on the hospital in %1").arg(shownServer);
            return listSessions(server);
        }
        if (command == QLatin1String("sessions")) {
            doing = QStringLiteral("ended the sessions of %1 on the hospital in %2")
                        .arg(platform::printable(ended), shownServer);
            // `standing` receives how many sessions stay open if a signal stops the ending.
            return endSessionsOf(server, ended, standing);
        }
        if (command == QLatin1String("upgrade")) {
            doing = QStringLiteral("upgraded the hospital in %1")
                        .arg(server.isEmpty() ? shownFolder : shownServer);
            undone = QStringLiteral("it was rolled back");
            // upgradeHospital handles a stop during the upgrade itself. The doing/undone here
            // cover a stop that surfaces as an exception outside it.
            return upgradeHospital(folder, server, timeZone);
        }
        if (command == QLatin1String("copy")) {
            doing =
                QStringLiteral("copied the hospital of %1 into %2").arg(shownFolder, shownServer);
            undone = QStringLiteral("the copy was rolled back");
            nothing = QStringLiteral("no settings file of it was left, and nothing was changed");
            // finish() ends the progress bar before the summary, so the summary starts on a fresh
            // line.
            hospitaldb::copyToServer(folder, server, settingsFile, progress, &standing);
            progressLine.finish();
            out() << "Copied the hospital of " << shownFolder << " into " << shownServer << " in "
                  << QString::number(double(timer.elapsed()) / 1000.0, 'f', 2) << " s\n"
                  << "Its cipher key is in " << settingsFile
                  << "; every workstation needs that file beside its settings.\n";
            return 0;
        }
        // A new hospital gets its first employee, or the demo hospital, in the transaction that
        // makes it: stopped or failed, nothing of it stands.
        const hospitaldb::HospitalFill fill = [&](db::Connection& connection,
                                                  const QString& keyFile) {
            // Called by initDataFolder or initServer with the connection of the making transaction
            // and the new key file. Without --demo it adds only the first employee gathered
            // earlier.
            if (!demo) {
                hospitaldb::addEmployee(connection, keyFile, firstEmployee, firstPassword);
                return;
            }
            out() << "Filling the demo hospital (" << size.admittedPatients
                  << " admitted patients, " << size.outPatients << " out-patients, " << size.drugs
                  << " drugs, " << size.pendingRequests << " pending requests, "
                  << size.stockCardLines << " stock-card lines)...\n";
            out().flush();
            // The timer restarts here, so the demo's "Done in" time counts the filling alone.
            timer.restart();
            hospitaldb::fillDemo(connection, size, keyFile, progress);
            // A step with a total of 0 shows the server's statistics step with no count.
            if (!server.isEmpty())
                progress(QStringLiteral("Gathering the server's statistics"), 0, 0);
        };
        // No server means a data folder; init's checks already ensured exactly one of the two was
        // given.
        if (server.isEmpty()) {
            doing = QStringLiteral("made the hospital data folder %1").arg(shownFolder);
            undone = QStringLiteral("what it had made was removed again");
            hospitaldb::initDataFolder(folder, group, fill, &standing);
            progressLine.finish();
            out() << "Created the hospital data folder " << shownFolder << "\n";
        } else {
            doing = QStringLiteral("made the hospital in %1").arg(shownServer);
            undone = QStringLiteral("it was rolled back");
            nothing = QStringLiteral("no settings file of it was left, and nothing was changed");
            hospitaldb::initServer(server, settingsFile, fill, &standing);
            progressLine.finish();
            // The clock zone is read back through a new connection after the hospital is made, so
            // the message shows what the server holds, escaped.
            out() << "Created the hospital in " << shownServer << "\n"
                  << "Its cipher key is in " << settingsFile
                  << "; every workstation needs that file beside its settings.\n"
                  << "Its clock keeps the time zone "
                  << platform::printable(
                         hospitaldb::schema::clockZoneOf(*db::Connection::openServer(server)))
                  << " (this machine's): the server dates what it writes for the workstations "
                     "by it. Its owner changes it with UPDATE inventory.tbpharmaclock SET "
                     "TimeZone = '...'.\n";
        }
        // arg(double, 0, 'f', 2) gives two decimals: 12340 ms prints "12.34".
        if (demo)
            out() << QStringLiteral("Done in %1 s. The demo log-on is in the README.\n")
                         .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 2);
        else
            out() << "Employee " << hospitaldb::asLogOnTypes(firstEmployee.id) << ", "
                  << firstEmployee.name.trimmed()
                  << ", a supervisor, logs on first (the password is kept in capitals, as the "
                     "log-on types it); add the others with pharmacy-db employee add.\n";
        return 0;
    } catch (const platform::AppError& e) {
        // Abandoning the bar first keeps the error from being written onto its line.
        progressLine.abandon();
        // Once a signal has come, any failure is said as the stop, in one line on the standard
        // output, exiting with 1.
        if (hospitaldb::StopSignals::stopped())
            return tool::saidStopped(doing, tool::leftAfter(undone, standing, nothing));
        // heldUp() is empty unless the failure is OwnerWaits' own stop, so other failures print
        // their own description.
        const QString heldUp = ownerWaits ? ownerWaits->heldUp(e, !standing.isEmpty()) : QString();
        // When something of the work stands, a second line says so, starting with a capital.
        err() << "pharmacy-db: " << (heldUp.isEmpty() ? e.description() : heldUp) << "\n";
        // What of the work stands after the failure is said too.
        if (!standing.isEmpty())
            err() << "pharmacy-db: " << standing.at(0).toUpper() << standing.mid(1) << ".\n";
        return 1;
    } catch (const std::exception& e) {
        progressLine.abandon();
        if (hospitaldb::StopSignals::stopped())
            return tool::saidStopped(doing, tool::leftAfter(undone, standing, nothing));
        err() << "pharmacy-db: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    // The application object is made first, since the arguments and the application name are read
    // through it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pharmacy-db"));
    // From here a signal that asks the tool to end (SIGTERM, SIGINT, SIGHUP) stops what it does:
    // every command undoes what it had begun and says what it left.
    const hospitaldb::StopSignals stopSignals;
    // Lives for the whole run. A server grant or upgrade makes an OwnerWaits that takes its place
    // while that lives.
    const tool::StoppableWaits waits;
    // The program's own name is left out; runCommand sees the command first.
    QStringList args = QCoreApplication::arguments().mid(1);
    // Done before any output, so even "unknown command" or usage messages that quote an argument
    // have its password masked.
    tool::maskPasswordsOf(args);
    const int code = runCommand(args);
    // Runs after every command, including ones refused with status 2, so a late signal is always
    // said.
    tool::sayStopAsItFinished();
    // The exit status is the command's own: 0 done, 1 failed or stopped, 2 a command line or value
    // refused.
    return code;
}
