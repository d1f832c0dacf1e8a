#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace hospitaldb {

// An employee who logs on to the pharmacy: one row of PASSWORD.tbpasswordmain, as the log-on and
// the windows read it.
struct Employee {
    QString id;                                // the employee number
    QString department = QStringLiteral("15"); // the pharmacy; "00" administration
    QString name;                              // "LAST, FIRST M."
    QString initials;                          // empty: from the name ("DELA CRUZ, MARIA L." MLD)
    bool supervisor = false;                   // may authorise what needs a supervisor
    bool incomeSummary = false;                // sees the income-summary reports
};

// What the log-on makes of what is typed: employee numbers and passwords in capitals, at most
// 15 characters (the log-on's boxes take no more).
constexpr int kLogOnFieldLength = 15;
QString asLogOnTypes(const QString& text);

// Why an employee number, a name or a password cannot be used, as it may be shown (empty: it
// can). A password the log-on could not type (longer than its box, a control character, a
// character the cipher cannot keep apart from others) is refused.
QString employeeNumberProblem(const QString& id);
QString employeeNameProblem(const QString& name);
QString passwordProblem(const QString& password);

// The initials the windows print for a name written "LAST, FIRST MIDDLE".
QString initialsOf(const QString& name);

// Adds the employee with the password, enciphered with the hospital's cipher (the key and seed of
// the hospital's settings file `settings`) as the log-on enciphers a typed one, in one
// transaction. Refuses an employee number that the department has already, a damaged settings
// file and bad input; throws AppError, and nothing is changed then.
void addEmployee(db::Connection& connection, const QString& settings, const Employee& employee,
                 const QString& password);

// Gives the employee a new password: every department's row of his, or the one of `department`
// when given. Returns how many rows were changed; throws AppError (nothing changed) when he has
// none there.
int setEmployeePassword(db::Connection& connection, const QString& settings, const QString& id,
                        const QString& department, const QString& password);

// Takes the employee's password away (every department's row, or `department`'s), so that he no
// longer logs on; his name stays on what he posted. Returns how many rows; throws AppError when
// he has none there.
int disableEmployee(db::Connection& connection, const QString& id, const QString& department);

} // namespace hospitaldb
