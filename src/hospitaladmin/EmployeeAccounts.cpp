// The employees who log on: added, given a new password, or kept from logging on, by the
// hospital's owner (pharmacy-db employee), on a data folder or a server.

#include "hospitaladmin/EmployeeAccounts.h"

#include "hospitaladmin/HospitalCheck.h"
#include "hospitaladmin/StopSignals.h"

#include "platform/AppError.h"
#include "platform/Cipher.h"
#include "platform/HospitalCipher.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace hospitaldb {
namespace {

// Every refusal in this file goes through here: an AppError of kind kDatabaseError tagged
// "hospitaldb.employee", so callers can tell an employee refusal apart from other database errors.
[[noreturn]] void refuseEmployee(const QString& text) {
    throw platform::AppError(platform::AppError::kDatabaseError, text,
                             QStringLiteral("hospitaldb.employee"));
}

// An empty problem means the input is usable and nothing happens. Every caller runs these checks
// before its transaction begins, so "Nothing was changed." holds when this throws.
void refuseBadInput(const QString& problem) {
    if (!problem.isEmpty())
        refuseEmployee(problem + QStringLiteral(" Nothing was changed."));
}

// Counts both control characters (Cc) and invisible format characters (Cf, such as zero-width
// marks), since neither can be typed into a log-on box.
bool controlCharacter(QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

// The password as the password table keeps it: what the log-on makes of it, enciphered with the
// hospital's key and seed.
QString enciphered(const QString& settings, const QString& password) {
    // The settings file is checked before its cipher is read, so readHospitalCipher below is
    // reached only for a file the check found no problem with.
    if (const QString problem = platform::hospitalCipherProblem(settings); !problem.isEmpty())
        refuseEmployee(QStringLiteral("The hospital's settings file %1 cannot be used: %2. "
                                      "Nothing was changed.")
                           .arg(QDir::toNativeSeparators(settings), problem));
    const platform::HospitalCipher cipher = platform::readHospitalCipher(settings);
    // The password goes through asLogOnTypes first, so "abc1" and "ABC1" encipher alike, as the
    // log-on stores what is typed in capitals.
    return platform::cipherText(QStringLiteral("E"), cipher.key, asLogOnTypes(password),
                                *cipher.seed);
}

// A password is written only with the key of the hospital it is written to: a settings file
// another hospital's, or damaged since, would encipher it so that the right file no longer fits.
void requireFittingSettings(db::Connection& connection, const QString& settings,
                            const QString& replacedId = {},
                            const QString& replacedDepartment = {}) {
    // The path is made absolute, so both the fit check and the message name the same full file
    // whatever the working folder.
    const QString file = QFileInfo(settings).absoluteFilePath();
    if (const QString misfit = settingsMisfit(file, connection, replacedId, replacedDepartment);
        !misfit.isEmpty())
        refuseEmployee(
            QStringLiteral("The settings file %1 does not fit the hospital in %2, so nothing was "
                           "changed: %3 %4")
                .arg(QDir::toNativeSeparators(file),
                     db::Connection::displayLocation(connection.dataFolder()), misfit,
                     connection.engine() == db::Engine::PostgreSQL
                         ? QStringLiteral("Name the hospital's own settings file with --settings "
                                          "FILE.")
                         : QStringLiteral("Put the hospital's own hospital.ini back into the "
                                          "folder (a sound backup holds it).")));
}

// The employee's rows: all of them, or the department's.
QString whereEmployee(const QString& department) {
    // The placeholders match employeeKeys in order: the employee number first, then the department
    // only when one is given. An empty department reaches the employee's rows in every department.
    return department.isEmpty() ? QStringLiteral("WHERE EmployeeID = ?")
                                : QStringLiteral("WHERE EmployeeID = ? AND DepartmentID = ?");
}

// For example id " e12 " and department "" give the keys ["E12"], which pair with the
// one-placeholder WHERE above.
QVariantList employeeKeys(const QString& id, const QString& department) {
    QVariantList keys{asLogOnTypes(id)};
    if (!department.isEmpty())
        keys << department;
    return keys;
}

// Names the employee as the log-on would type the number, for messages such as "There is no
// employee E12 of department 15."
QString whose(const QString& id, const QString& department) {
    return department.isEmpty()
               ? QStringLiteral("employee %1").arg(asLogOnTypes(id))
               : QStringLiteral("employee %1 of department %2").arg(asLogOnTypes(id), department);
}

} // namespace

// Trims and uppercases, for example " ab1 " becomes "AB1"; numbers and passwords are stored in
// this form so they match what the log-on makes of the typing.
QString asLogOnTypes(const QString& text) {
    return text.trimmed().toUpper();
}

// Judges the number as the log-on would type it: 16 characters after trimming are refused, and so
// is "E 12", since a blank inside it cannot be told apart.
QString employeeNumberProblem(const QString& id) {
    const QString typed = asLogOnTypes(id);
    if (typed.isEmpty())
        return QStringLiteral("No employee number was given.");
    if (typed.size() > kLogOnFieldLength)
        return QStringLiteral("The employee number %1 is longer than the log-on takes (%2 "
                              "characters).")
            .arg(typed)
            .arg(kLogOnFieldLength);
    if (std::any_of(typed.cbegin(), typed.cend(),
                    [](QChar c) { return c.isSpace() || controlCharacter(c); }))
        return QStringLiteral("An employee number holds no blank or control character.");
    return {};
}

QString employeeNameProblem(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("No name was given (LAST, FIRST M.).");
    if (std::any_of(name.cbegin(), name.cend(), controlCharacter))
        return QStringLiteral("A name holds no control character.");
    return {};
}

// A blank at either end is refused rather than dropped: asLogOnTypes would trim it, so the stored
// password would not be the one given. The length limit is checked on the uppercased form that is
// enciphered.
QString passwordProblem(const QString& password) {
    if (password.isEmpty())
        return QStringLiteral("No password was given.");
    if (password != password.trimmed())
        return QStringLiteral("A password neither begins nor ends with a blank.");
    const QString typed = asLogOnTypes(password);
    if (typed.size() > kLogOnFieldLength)
        return QStringLiteral("The password is longer than the log-on takes (%1 characters).")
            .arg(kLogOnFieldLength);
    // The cipher keeps characters of one byte apart; every other one it reads as "?".
    if (std::any_of(typed.cbegin(), typed.cend(),
                    [](QChar c) { return c.unicode() > 0xFF || controlCharacter(c); }))
        return QStringLiteral("A password holds letters, digits, blanks and signs of the "
                              "keyboard only (no control character, and none the password "
                              "table cannot keep).");
    return {};
}

// "DELA CRUZ, MARIA L." gives "MARIA" and "L." after the comma, so "ML", then "D" from the last
// name: "MLD". Without a comma every word gives its first letter and no last-name initial is added
// ("JUAN SANTOS" gives "JS"). An empty name gives "".
QString initialsOf(const QString& name) {
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    const QString last = (comma < 0 ? QString() : name.left(comma)).trimmed();
    QString initials;
    for (const QString& word :
         (comma < 0 ? name : name.mid(comma + 1)).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        initials += word.at(0).toUpper();
    if (!last.isEmpty())
        initials += last.at(0).toUpper();
    return initials;
}

// Input is checked and the password enciphered before any database access, so a bad settings file
// or bad input refuses the call with no transaction open. Only then is the settings fit checked,
// and the duplicate check and insert run in one transaction.
void addEmployee(db::Connection& connection, const QString& settings, const Employee& employee,
                 const QString& password) {
    refuseBadInput(employeeNumberProblem(employee.id));
    refuseBadInput(employeeNameProblem(employee.name));
    refuseBadInput(passwordProblem(password));
    if (employee.department.trimmed().isEmpty())
        refuseBadInput(QStringLiteral("No department was given."));
    const QString stored = enciphered(settings, password);
    const QString id = asLogOnTypes(employee.id);
    const QString department = employee.department.trimmed();
    // Read before the write lock is taken: deciphering every password holds up no workstation.
    requireFittingSettings(connection, settings);
    db::Transaction transaction(connection);
    // The duplicate check uses the uppercased number and the trimmed department, the same values
    // that are inserted, so " e12 " cannot slip past an existing "E12".
    if (!connection
             .open(QStringLiteral("SELECT EmployeeID FROM PASSWORD.tbpasswordmain "
                                  "WHERE EmployeeID = ? AND DepartmentID = ?"),
                   {id, department})
             .eof())
        refuseEmployee(QStringLiteral("There is an employee %1 in department %2 already; give "
                                      "him a new password with pharmacy-db employee password. "
                                      "Nothing was changed.")
                           .arg(id, department));
    // The stored name is trimmed, and initials derived from it use the same trimmed text. Rights:
    // income summary gives Rights "S"; a supervisor gives Right_Code1 "A" and Right_Code2 "S";
    // otherwise each gets an empty QString.
    const QString name = employee.name.trimmed();
    connection.execute(
        QStringLiteral("INSERT INTO PASSWORD.tbpasswordmain (EmployeeID, DepartmentID, Password, "
                       "Name, Initials, Rights, Right_Code1, Right_Code2) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, department, stored, name,
         employee.initials.trimmed().isEmpty() ? initialsOf(name) : employee.initials.trimmed(),
         employee.incomeSummary ? QStringLiteral("S") : QString(),
         employee.supervisor ? QStringLiteral("A") : QString(),
         employee.supervisor ? QStringLiteral("S") : QString()});
    // The last point where a stop is honoured before commit; once committed, the row stands.
    StopSignals::stopHere();
    transaction.commit();
}

// The fit check is told which rows are being replaced, the uppercased number and trimmed
// department, so the employee's own old password is not weighed against the settings file. An
// employee with rows in "15" and "00" and no department given returns 2.
int setEmployeePassword(db::Connection& connection, const QString& settings, const QString& id,
                        const QString& department, const QString& password) {
    refuseBadInput(employeeNumberProblem(id));
    refuseBadInput(passwordProblem(password));
    const QString stored = enciphered(settings, password);
    requireFittingSettings(connection, settings, asLogOnTypes(id), department.trimmed());
    db::Transaction transaction(connection);
    const int changed =
        connection.execute(QStringLiteral("UPDATE PASSWORD.tbpasswordmain SET Password = ? ") +
                               whereEmployee(department),
                           QVariantList{stored} + employeeKeys(id, department));
    // Zero rows means no such employee there; the throw comes before commit, so the update is not
    // committed.
    if (changed == 0)
        refuseEmployee(
            QStringLiteral("There is no %1. Nothing was changed.").arg(whose(id, department)));
    StopSignals::stopHere();
    transaction.commit();
    return changed;
}

// No settings file is needed: a NULL password involves no cipher, so neither the settings check
// nor the fit check runs here.
int disableEmployee(db::Connection& connection, const QString& id, const QString& department) {
    refuseBadInput(employeeNumberProblem(id));
    db::Transaction transaction(connection);
    const int changed =
        connection.execute(QStringLiteral("UPDATE PASSWORD.tbpasswordmain SET Password = NULL ") +
                               whereEmployee(department),
                           employeeKeys(id, department));
    if (changed == 0)
        refuseEmployee(
            QStringLiteral("There is no %1. Nothing was changed.").arg(whose(id, department)));
    StopSignals::stopHere();
    transaction.commit();
    return changed;
}

} // namespace hospitaldb
