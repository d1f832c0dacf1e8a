#include "suite/PasswordCheck.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>

namespace suite {
namespace {

QString refusal(const QString& employee, qint64 seconds) {
    if (seconds <= 60)
        return QStringLiteral("Too many wrong passwords were given for employee %1. Please wait "
                              "%2 seconds, then try again.")
            .arg(employee)
            .arg(qMax<qint64>(1, seconds));
    return QStringLiteral("Too many wrong passwords were given for employee %1: the employee may "
                          "not log on for %2 minutes. If it was not you, please tell EDP "
                          "personnel.")
        .arg(employee)
        .arg((seconds + 59) / 60);
}

} // namespace

PasswordCheck checkPassword(db::Connection& connection, const QString& employee,
                            const QString& department, const QString& enciphered) {
    if (connection.inTransaction())
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("A password cannot be checked while a save is "
                                                "open."),
                                 QStringLiteral("suite.checkPassword"));
    PasswordCheck check;
    if (enciphered.isEmpty())
        return check;
    // Host_ID() hands the server this workstation's name, which it keeps with a refusal.
    const QString issued =
        connection
            .open(QStringLiteral("SELECT Pharma_PasswordChallenge(?) AS Challenge, "
                                 "Host_ID() AS HostID"),
                  {employee})
            .value(0, 0)
            .toString();
    if (issued.startsWith(QLatin1String("W:"))) {
        check.result = PasswordCheck::Result::Refused;
        check.message = refusal(employee.trimmed(), issued.mid(2).toLongLong());
        return check;
    }
    if (!issued.startsWith(QLatin1String("C:")))
        return check;
    const QString challenge = issued.mid(2);
    const QString answer = QString::fromLatin1(
        QCryptographicHash::hash((challenge + enciphered).toUtf8(), QCryptographicHash::Sha256)
            .toHex());
    connection.open(QStringLiteral("SELECT Pharma_PasswordAnswer(?, ?, ?) AS Answered"),
                    {challenge, department, answer});
    if (connection.open(QStringLiteral("SELECT Pharma_CheckPassword(?) AS Valid"), {challenge})
            .value(0, 0)
            .toInt() == 1)
        check.result = PasswordCheck::Result::Accepted;
    return check;
}

} // namespace suite
