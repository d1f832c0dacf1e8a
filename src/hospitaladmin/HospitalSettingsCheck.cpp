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

// The passwords of the password table that `cipher` fits and does not: a password the log-on can
// match was enciphered with this seed, which leads its enciphered form, and deciphers with this
// key into what the log-on types. Rows of `left` (an employee, and his department when given)
// are left out. Throws AppError.
struct PasswordsFit {
    qint64 kept = 0;
    QStringList unfit; // the employees whose passwords it does not fit
};
PasswordsFit passwordsFit(const platform::HospitalCipher& cipher, db::Connection& passwords,
                          const QString& leftId = {}, const QString& leftDepartment = {}) {
    const QString seeded = platform::cipherText(QStringLiteral("E"), cipher.key, {}, *cipher.seed);
    PasswordsFit fit;
    const db::Recordset rows = passwords.open(
        QStringLiteral("SELECT EmployeeID, Password, DepartmentID FROM PASSWORD.tbpasswordmain "
                       "WHERE Password IS NOT NULL AND Password <> '' ORDER BY EmployeeID, "
                       "DepartmentID"));
    for (int r = 0; r < rows.recordCount(); ++r) {
        if (!leftId.isEmpty() && rows.value(r, 0).toString().trimmed() == leftId &&
            (leftDepartment.isEmpty() || rows.value(r, 2).toString().trimmed() == leftDepartment))
            continue;
        ++fit.kept;
        const QString stored = rows.value(r, 1).toString();
        if (!stored.startsWith(seeded) ||
            !typable(platform::cipherText(QStringLiteral("D"), cipher.key, stored, *cipher.seed)))
            fit.unfit << rows.value(r, 0).toString();
    }
    return fit;
}

// What is wrong with a settings file whose key and seed fit `fit` of the passwords (empty:
// nothing), as it may be shown.
QString misfitText(const QString& shown, const PasswordsFit& fit) {
    if (fit.kept == 1 && fit.unfit.size() == 1)
        return QStringLiteral("%1 does not belong to this hospital: its cipher key and seed do not "
                              "fit the one password of the password table, so nobody can log on "
                              "with it.")
            .arg(shown);
    if (fit.kept > 0 && fit.unfit.size() == fit.kept)
        return QStringLiteral("%1 does not belong to this hospital: its cipher key and seed fit "
                              "none of the %2 passwords of the password table, so nobody can log "
                              "on with it.")
            .arg(shown)
            .arg(fit.kept);
    if (!fit.unfit.isEmpty())
        return QStringLiteral("%1 is damaged: its cipher key and seed fit %2 of the %3 passwords "
                              "of the password table but not %4, so %5 cannot log on with it.")
            .arg(shown)
            .arg(fit.kept - fit.unfit.size())
            .arg(fit.kept)
            .arg(passwordsOf(fit.unfit),
                 QSet<QString>(fit.unfit.cbegin(), fit.unfit.cend()).size() == 1
                     ? QStringLiteral("that employee")
                     : QStringLiteral("those employees"));
    return {};
}

// What a damaged file keeps from the log-on: nothing works without a key or seed; a key or seed
// changed since the file was written matches no password set before the change that it changes
// (a changed seed every one, a changed letter of the key those long enough to reach it).
QString damageText(const QString& shown, const QString& problem,
                   const platform::HospitalCipher& cipher) {
    const bool changed = !cipher.check.isEmpty() && !cipher.key.isEmpty() && cipher.seed &&
                         cipher.check != platform::cipherCheck(cipher.key, *cipher.seed);
    return changed ? QStringLiteral("%1 is damaged: %2, so it does not match the passwords set "
                                    "before the change: a changed seed keeps every employee from "
                                    "logging on, a changed letter of the key every employee whose "
                                    "password is long enough to reach that letter.")
                         .arg(shown, problem)
                   : QStringLiteral("%1 is damaged: %2, so nobody can log on with it.")
                         .arg(shown, problem);
}

} // namespace

QString settingsMisfit(const QString& file, db::Connection& connection, const QString& replacedId,
                       const QString& replacedDepartment) {
    const QString shown = QDir::toNativeSeparators(file);
    const platform::HospitalCipher cipher = platform::readHospitalCipher(file);
    if (const QString problem = platform::hospitalCipherProblem(file); !problem.isEmpty())
        return damageText(shown, problem, cipher);
    // The rows the new password replaces are judged only when there is nothing else to judge
    // by: a password that another file wrote is mended so.
    PasswordsFit fit = passwordsFit(cipher, connection, replacedId, replacedDepartment);
    if (fit.kept == 0 && !replacedId.isEmpty())
        fit = passwordsFit(cipher, connection);
    return misfitText(shown, fit);
}

void checkHospitalSettings(const QString& file, db::Connection* passwords, CheckReport& report) {
    using Kind = CheckFinding::Kind;
    const QString shown = QDir::toNativeSeparators(file);
    const platform::HospitalCipher cipher = platform::readHospitalCipher(file);
    if (const QString problem = platform::hospitalCipherProblem(file); !problem.isEmpty()) {
        report.findings.append({Kind::Fault, damageText(shown, problem, cipher)});
        return;
    }
    if (!passwords) {
        report.findings.append({Kind::Sound, QStringLiteral("%1 holds a cipher key and seed the "
                                                            "log-on can use.")
                                                 .arg(shown)});
        return;
    }
    // The key must fit every employee's: one that fits some and not others was changed since
    // they were set (a letter of it), and those employees can no longer log on.
    PasswordsFit fit;
    try {
        fit = passwordsFit(cipher, *passwords);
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
    if (const QString misfit = misfitText(shown, fit); !misfit.isEmpty())
        report.findings.append({Kind::Fault, misfit});
    else if (fit.kept == 0)
        report.findings.append(
            {Kind::Sound, QStringLiteral("%1 holds a cipher key and seed the log-on can use (no "
                                         "employee has a password to try them on).")
                              .arg(shown)});
    else
        report.findings.append(
            {Kind::Sound, QStringLiteral("%1 holds the cipher key and seed the log-on uses (all %2 "
                                         "passwords fit them).")
                              .arg(shown)
                              .arg(fit.kept)});
}

} // namespace hospitaldb
