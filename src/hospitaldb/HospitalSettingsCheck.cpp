// pharmacy-db check and restore: whether a hospital's settings file (hospital.ini) lets the
// employees log on. Reads the password table, which only the hospital's owner may.

#include "hospitaldb/HospitalCheck.h"

#include "platform/AppError.h"
#include "platform/Cipher.h"
#include "platform/HospitalCipher.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <algorithm>

namespace hospitaldb {
namespace {

// Text the log-on could have typed: printable characters of one byte, no small letters (it types
// capitals).
bool typable(const QString& text) {
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF)) && !c.isLower();
    });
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
    // form, and deciphers with this key into what the log-on types.
    const QString seeded = platform::cipherText(QStringLiteral("E"), cipher.key, {}, *cipher.seed);
    qint64 kept = 0, deciphered = 0;
    try {
        const db::Recordset rows = passwords->open(
            QStringLiteral("SELECT Password FROM PASSWORD.tbpasswordmain WHERE Password IS NOT "
                           "NULL AND Password <> '' ORDER BY EmployeeID, DepartmentID"));
        for (int r = 0; r < rows.recordCount(); ++r) {
            ++kept;
            const QString stored = rows.value(r, 0).toString();
            if (stored.startsWith(seeded) &&
                typable(
                    platform::cipherText(QStringLiteral("D"), cipher.key, stored, *cipher.seed)))
                ++deciphered;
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
    if (kept > 0 && deciphered == 0)
        report.findings.append(
            {Kind::Fault,
             QStringLiteral("%1 does not belong to this hospital: its cipher key and seed fit "
                            "none of the %2 passwords of the password table, so nobody can log "
                            "on with it.")
                 .arg(shown)
                 .arg(kept)});
    else
        report.findings.append(
            {Kind::Sound, QStringLiteral("%1 holds the cipher key and seed the log-on uses (%2 "
                                         "of %3 passwords fit them).")
                              .arg(shown)
                              .arg(deciphered)
                              .arg(kept)});
}

} // namespace hospitaldb
