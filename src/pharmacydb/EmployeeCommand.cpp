// pharmacy-db employee: the owner adds an employee who logs on, gives one a new password or keeps
// one from logging on; and the first employee of a new hospital, for init.

#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/EmployeeAccounts.h"
#include "hospitaladmin/FolderBackup.h"
#include "hospitaladmin/StopSignals.h"
#include "hospitaldb/HospitalDb.h"
#include "pharmacydb/Tool.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <optional>

namespace tool {

namespace {

// Builds the one-line summary printed after an add. The department is always named; "supervisor"
// and "income summary" are appended only when set. For example, a supervisor without income
// summary in department 2 gives "employee X, NAME (department 2, supervisor)", with the name
// trimmed of outer spaces.
QString describe(const hospitaldb::Employee& e) {
    QStringList what{QStringLiteral("department %1").arg(e.department)};
    if (e.supervisor)
        what << QStringLiteral("supervisor");
    if (e.incomeSummary)
        what << QStringLiteral("income summary");
    return QStringLiteral("employee %1, %2 (%3)")
        .arg(hospitaldb::asLogOnTypes(e.id), e.name.trimmed(), what.join(QStringLiteral(", ")));
}

} // namespace

// Returns false only when args[i] is none of --employee, --name or --password-file, so the caller
// can go on to test its other options. For these three it returns true even when the value is
// missing: the caller must then look at `problem`. When a value is taken, `i` is advanced past it.
bool takeFirstEmployeeOption(const QStringList& args, int& i, FirstEmployee& first,
                             QString& problem) {
    const QString& arg = args.at(i);
    QString* value = arg == QLatin1String("--employee")        ? &first.id
                     : arg == QLatin1String("--name")          ? &first.name
                     : arg == QLatin1String("--password-file") ? &first.passwordFile
                                                               : nullptr;
    if (!value)
        return false;
    // A following word that starts with "--" counts as a missing value, but "-" is let through,
    // since readPassword reads the password from the standard input for "-".
    if (i + 1 >= args.size() ||
        (args.at(i + 1).startsWith(QLatin1String("--")) && args.at(i + 1) != QLatin1String("-")))
        problem = QStringLiteral("%1 needs a value.").arg(arg);
    else
        *value = args.at(++i);
    return true;
}

// Fills `employee` and `password` for the first employee of a new hospital. Each value comes from
// its option or, when missing, from a question on the terminal. The number is checked before the
// name is asked for, and both are checked before the password is read, so a bad answer stops
// before the next question. Returns false with `problem` set, or with no problem when a signal
// ended a question.
bool completeFirstEmployee(FirstEmployee& first, hospitaldb::Employee& employee, QString& password,
                           QString& problem) {
    const QString needed = QStringLiteral(
        "a new hospital needs its first employee, a supervisor who logs on first: give "
        "--employee NUMBER --name \"LAST, FIRST M.\" and --password-file FILE, or run init on "
        "a terminal, which asks for them.");
    // Without a terminal, a missing number or name cannot be asked for, so the call fails with the
    // full instruction. On a terminal the explanation is printed once, before the first question.
    if (first.id.isEmpty() || first.name.isEmpty()) {
        if (!onTerminal()) {
            problem = needed;
            return false;
        }
        err() << "The first employee logs on first; as a supervisor he may add the others "
                 "(pharmacy-db employee add).\n";
    }
    // An answer that failed without a signal falls through, and employeeNumberProblem then judges
    // the number as it stands.
    if (first.id.isEmpty() &&
        !ask(QStringLiteral("Employee number of the first employee: "),
             QStringLiteral("the first employee's number"), first.id) &&
        questionStopped())
        return false;
    if (const QString wrong = hospitaldb::employeeNumberProblem(first.id); !wrong.isEmpty()) {
        problem = wrong;
        return false;
    }
    if (first.name.isEmpty() &&
        !ask(QStringLiteral("Name (LAST, FIRST M.): "), QStringLiteral("the first employee's name"),
             first.name) &&
        questionStopped())
        return false;
    if (const QString wrong = hospitaldb::employeeNameProblem(first.name); !wrong.isEmpty()) {
        problem = wrong;
        return false;
    }
    // The first employee is always a supervisor with income summary. Its department stays at the
    // Employee default.
    employee.id = first.id;
    employee.name = first.name;
    employee.supervisor = true;
    employee.incomeSummary = true;
    // The password comes from the file, from the standard input for "-", or from two hidden
    // prompts that must match. It is read only after the number and name passed.
    if (!readPassword(QStringLiteral("employee %1").arg(hospitaldb::asLogOnTypes(first.id)),
                      first.passwordFile, password, problem))
        return false;
    if (const QString wrong = hospitaldb::passwordProblem(password); !wrong.isEmpty()) {
        problem = wrong;
        return false;
    }
    return true;
}

// Parses the action and its options, then validates them and reads any password before anything is
// opened. Only then, inside one try, does it open the folder or server and add, re-password or
// disable. Returns 0 on success; other values come from usage, refuse or the error paths.
int employeeCommand(const QStringList& args) {
    const QString action = args.value(0);
    if (action != QLatin1String("add") && action != QLatin1String("password") &&
        action != QLatin1String("disable"))
        return usage(QStringLiteral("employee needs add, password or disable."));
    QString folder, server, settings, passwordFile, department;
    hospitaldb::Employee employee;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // --supervisor and --income-summary are flags only for add. With password or disable they
        // fall through to "unknown option".
        if (action == QLatin1String("add") && arg == QLatin1String("--supervisor")) {
            employee.supervisor = true;
            continue;
        }
        if (action == QLatin1String("add") && arg == QLatin1String("--income-summary")) {
            employee.incomeSummary = true;
            continue;
        }
        // --settings is taken with disable too (which needs no key), so that one line of
        // options serves every action.
        const bool valued =
            isServerOption(arg) || arg == QLatin1String("--id") ||
            arg == QLatin1String("--department") || arg == QLatin1String("--settings") ||
            (action != QLatin1String("disable") && arg == QLatin1String("--password-file")) ||
            (action == QLatin1String("add") &&
             (arg == QLatin1String("--name") || arg == QLatin1String("--initials")));
        // A value beginning with "--" is taken as a missing value, except "-", which stands for
        // the standard input with --password-file.
        if (valued) {
            if (i + 1 >= args.size() || (args.at(i + 1).startsWith(QLatin1String("--")) &&
                                         args.at(i + 1) != QLatin1String("-")))
                return usage(QStringLiteral("%1 needs a value.").arg(arg));
            const QString value = args.at(++i);
            if (arg == QLatin1String("--id"))
                employee.id = value;
            else if (arg == QLatin1String("--department"))
                department = value.trimmed();
            else if (arg == QLatin1String("--settings"))
                settings = value;
            else if (arg == QLatin1String("--password-file"))
                passwordFile = value;
            else if (arg == QLatin1String("--name"))
                employee.name = value;
            else if (arg == QLatin1String("--initials"))
                employee.initials = value;
            else if (!serverUrl(arg, value, server))
                return refuse(server);
            continue;
        }
        // The first bare word is the data folder. A second bare word is rejected as an unknown
        // option.
        if (!arg.startsWith(QLatin1String("--")) && folder.isEmpty()) {
            folder = arg;
            continue;
        }
        return usage(QStringLiteral("unknown option \"%1\".").arg(arg));
    }
    // Exactly one location is needed: both empty or both given is a usage error.
    if (folder.isEmpty() == server.isEmpty())
        return usage(QStringLiteral("employee needs the data folder or --server, not both."));
    if (!server.isEmpty() && !db::Connection::isServerLocation(server))
        return refuse(
            QStringLiteral("the server is named by its URL, postgresql://host/database."));
    if (!settings.isEmpty() && server.isEmpty())
        return usage(QStringLiteral("--settings goes with --server."));
    if (employee.id.isEmpty())
        return usage(QStringLiteral("employee %1 needs --id NUMBER.").arg(action));
    if (action == QLatin1String("add") && employee.name.isEmpty())
        return usage(QStringLiteral("employee add needs --name \"LAST, FIRST M.\"."));
    // Only a given department overrides the Employee default for add. password and disable receive
    // `department` as given, even when it is empty.
    if (!department.isEmpty())
        employee.department = department;
    // The number is checked for every action, the name only for add. The first non-empty problem
    // is refused.
    for (const QString& problem :
         {hospitaldb::employeeNumberProblem(employee.id),
          action == QLatin1String("add") ? hospitaldb::employeeNameProblem(employee.name)
                                         : QString()})
        if (!problem.isEmpty())
            return refuse(problem);

    QString password;
    // The password is read and checked before anything is opened, so a refused or mismatched
    // password changes nothing. disable reads none.
    if (action != QLatin1String("disable")) {
        QString problem;
        const QString who =
            QStringLiteral("employee %1").arg(hospitaldb::asLogOnTypes(employee.id));
        if (!readPassword(who, passwordFile, password, problem))
            return refusedOrStopped(problem);
        if (const QString wrong = hospitaldb::passwordProblem(password); !wrong.isEmpty())
            return refuse(wrong);
    }
    // On a server in use, a change that another session holds up stops rather than keep the
    // workstations waiting behind it.
    std::optional<OwnerWaits> ownerWaits;
    // The OwnerWaits handler is active only for a server location. It is replaced for the rest of
    // this function and put back when ownerWaits is destroyed. Its command text ("employee add",
    // say) appears in the held-up message.
    if (!server.isEmpty())
        ownerWaits.emplace(QStringLiteral("employee ") + action);
    const QString location = server.isEmpty() ? folder : server;
    const QString shown =
        server.isEmpty() ? QDir(folder).absolutePath() : db::Connection::displayLocation(server);
    const QString whom = QStringLiteral("employee %1").arg(hospitaldb::asLogOnTypes(employee.id));
    // `doing` is used only for the message after a stop signal.
    const QString doing =
        action == QLatin1String("add")
            ? QStringLiteral("added %1 to the hospital in %2").arg(whom, shown)
        : action == QLatin1String("password")
            ? QStringLiteral("gave %1 a new password on the hospital in %2").arg(whom, shown)
            : QStringLiteral("kept %1 from logging on to the hospital in %2").arg(whom, shown);
    try {
        hospitaldb::registerStandIns();
        // Opening a folder would make the databases it lacks.
        if (const QString missing =
                server.isEmpty() ? hospitaldb::missingHospitalFile(folder) : QString();
            !missing.isEmpty()) {
            err() << "pharmacy-db: the folder " << QDir(folder).absolutePath()
                  << " does not hold a hospital (" << missing << " is missing). Nothing was "
                  << "changed.\n";
            return 1;
        }
        // --settings names the settings file. Without it, the file is derived from the location.
        const QString file = settings.isEmpty() ? hospitaldb::settingsFile(location) : settings;
        const auto connection = db::Connection::openLocation(location);
        const hospitaldb::StopSignals::Statements stop(*connection);
        if (action == QLatin1String("add")) {
            hospitaldb::addEmployee(*connection, file, employee, password);
            out() << "Added " << describe(employee) << " to the hospital in " << shown << ".\n"
                  << "The password is kept in capitals, as the log-on types it.\n";
        } else if (action == QLatin1String("password")) {
            // `rows` counts the departments changed: 1 prints "1 department", 3 prints "3
            // departments".
            const int rows = hospitaldb::setEmployeePassword(*connection, file, employee.id,
                                                             department, password);
            out() << "Employee " << hospitaldb::asLogOnTypes(employee.id) << " has a new password ("
                  << rows << (rows == 1 ? " department" : " departments")
                  << "), kept in capitals as the log-on types it.\n";
        } else {
            const int rows = hospitaldb::disableEmployee(*connection, employee.id, department);
            out() << "Employee " << hospitaldb::asLogOnTypes(employee.id)
                  << " can no longer log on (" << rows
                  << (rows == 1 ? " department" : " departments")
                  << "); his name stays on what he posted. Give him a password again with "
                     "pharmacy-db employee password.\n";
        }
        return 0;
    } catch (const platform::AppError& e) {
        // A stop signal reports a rollback. Otherwise heldUp gives a message only when the
        // OwnerWaits handler ended a lock wait and the error is a cancelled save; any other error
        // prints its own description.
        if (hospitaldb::StopSignals::stopped())
            return saidStopped(doing, leftAfter(QStringLiteral("it was rolled back"), {}));
        const QString heldUp = ownerWaits ? ownerWaits->heldUp(e) : QString();
        err() << "pharmacy-db: " << (heldUp.isEmpty() ? e.description() : heldUp) << "\n";
        return 1;
    }
}

} // namespace tool
