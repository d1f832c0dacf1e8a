// pharmacy-db check and restore: whether a hospital's settings file (hospital.ini) lets the
// employees log on. Reads the password table, which only the hospital's owner may.

#include "hospitaladmin/EmployeeAccounts.h"
#include "hospitaladmin/HospitalCheck.h"

#include "platform/AppError.h"
#include "platform/Cipher.h"
#include "platform/HospitalCipher.h"
#include "platform/Printable.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QSet>

namespace hospitaldb {
namespace {

// A password as the log-on types it and pharmacy-db employee keeps it: in capitals, of
// characters of one byte, no blank at either end, no longer than the log-on's box.
bool typable(const QString& text) {
    return passwordProblem(text).isEmpty() && asLogOnTypes(text) == text;
}

// "the password of employee 2001", "the passwords of employees 2001, 1003 and 2 more", as read
// from the password table.
QString passwordsOf(QStringList ids) {
    ids.removeDuplicates();
    constexpr int kShown = 5;
    QStringList shown = ids.mid(0, kShown);
    for (QString& id : shown)
        id = platform::printable(id.trimmed());
    if (ids.size() > kShown)
        shown << QStringLiteral("%1 more").arg(ids.size() - kShown);
    if (shown.size() == 1)
        return QStringLiteral("the password of employee %1").arg(shown.first());
    const QString last = shown.takeLast();
    return QStringLiteral("the passwords of employees %1 and %2")
        .arg(shown.join(QStringLiteral(", ")), last);
}

} // namespace

void checkHospitalSettings(const QString& file, db::Connection* passwords, CheckReport& report) {
    using Kind = CheckFinding::Kind;
    const QString shown = QDir::toNativeSeparators(file);
    if (const QString problem = platform::hospitalCipherProblem(file); !problem.isEmpty()) {
        report.findings.append(
            {Kind::Fault, QStringLiteral("%1 is damaged: %2, so nobody can log on with it.")
                              .arg(shown, problem)});
        return;
    }
    const platform::HospitalCipher cipher = platform::readHospitalCipher(file);
    if (!passwords) {
        report.findings.append({Kind::Sound, QStringLiteral("%1 holds a cipher key and seed the "
                                                            "log-on can use.")
                                                 .arg(shown)});
        return;
    }
    // A password the log-on can match was enciphered with this seed, which leads its enciphered
    // form, and deciphers with this key into what the log-on types. The key must fit every
    // employee's: one that fits some and not others was changed since they were set (a letter of
    // it), and those employees can no longer log on.
    const QString seeded = platform::cipherText(QStringLiteral("E"), cipher.key, {}, *cipher.seed);
    qint64 kept = 0;
    QStringList unfit;
    try {
        const db::Recordset rows = passwords->open(
            QStringLiteral("SELECT EmployeeID, Password FROM PASSWORD.tbpasswordmain WHERE "
                           "Password IS NOT NULL AND Password <> '' ORDER BY EmployeeID, "
                           "DepartmentID"));
        for (int r = 0; r < rows.recordCount(); ++r) {
            ++kept;
            const QString stored = rows.value(r, 1).toString();
            if (!stored.startsWith(seeded) ||
                !typable(
                    platform::cipherText(QStringLiteral("D"), cipher.key, stored, *cipher.seed)))
                unfit << rows.value(r, 0).toString();
        }
    } catch (const platform::AppError& e) {
        // A workstation's log-in reads no password: the file is neither sound nor damaged then.
        if (e.sqlState() == QLatin1String("42501")) {
            report.findings.append(
                {Kind::NotChecked,
                 QStringLiteral("%1 holds a cipher key and seed the log-on can use; whether they "
                                "are this hospital's was not checked, this log-in may not read "
                                "the password table (run the check as the hospital's owner).")
                     .arg(shown)});
            return;
        }
        report.findings.append(
            {Kind::Fault, QStringLiteral("Cannot read the password table to check %1 against it: "
                                         "%2")
                              .arg(shown, e.description())});
        return;
    }
    if (kept > 0 && unfit.size() == kept)
        report.findings.append(
            {Kind::Fault,
             QStringLiteral("%1 does not belong to this hospital: its cipher key and seed fit "
                            "none of the %2 passwords of the password table, so nobody can log "
                            "on with it.")
                 .arg(shown)
                 .arg(kept)});
    else if (!unfit.isEmpty())
        report.findings.append(
            {Kind::Fault,
             QStringLiteral("%1 is damaged: its cipher key and seed fit %2 of the %3 passwords of "
                            "the password table but not %4, so %5 cannot log on with it.")
                 .arg(shown)
                 .arg(kept - unfit.size())
                 .arg(kept)
                 .arg(passwordsOf(unfit), QSet<QString>(unfit.cbegin(), unfit.cend()).size() == 1
                                              ? QStringLiteral("that employee")
                                              : QStringLiteral("those employees"))});
    else if (kept == 0)
        report.findings.append(
            {Kind::Sound, QStringLiteral("%1 holds a cipher key and seed the log-on can use (no "
                                         "employee has a password to try them on).")
                              .arg(shown)});
    else
        report.findings.append(
            {Kind::Sound, QStringLiteral("%1 holds the cipher key and seed the log-on uses (all %2 "
                                         "passwords fit them).")
                              .arg(shown)
                              .arg(kept)});
}

} // namespace hospitaldb
