#include "suite/PasswordCheck.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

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

// Another session of this workstation's log-in holds what the check needs (the same employee's
// count there, mostly): the server's functions do not wait for it.
QString busy(const QString& employee) {
    return QStringLiteral("The password of employee %1 is being checked elsewhere under this "
                          "workstation's log-in just now. Please try again in a moment.")
        .arg(employee);
}

// A challenge the server gave lapses after two minutes: answered later (the server kept the log-on
// waiting that long, for its standby server say), it is judged wrong whatever was typed.
constexpr qint64 kChallengeLapsesAfterMs = 2 * 60 * 1000;

PasswordCheck refused(const QString& message) {
    PasswordCheck check;
    check.result = PasswordCheck::Result::Refused;
    check.message = message;
    return check;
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
    QElapsedTimer asked;
    asked.start();
    try {
        // Host_ID() hands the server this workstation's name, which it keeps with a refusal.
        const QString issued =
            connection
                .open(QStringLiteral("SELECT Pharma_PasswordChallenge(?) AS Challenge, "
                                     "Host_ID() AS HostID"),
                      {employee})
                .value(0, 0)
                .toString();
        // The embedded engine refuses at the challenge already; a server with the verdict.
        if (issued.startsWith(QLatin1String("W:")))
            return refused(refusal(employee.trimmed(), issued.mid(2).toLongLong()));
        // Another check of the same employee at this log-in holds the count just now.
        if (issued.startsWith(QLatin1String("B:")))
            return refused(busy(employee.trimmed()));
        if (!issued.startsWith(QLatin1String("C:")))
            return check;
        const QString challenge = issued.mid(2);
        const QString answer = QString::fromLatin1(
            QCryptographicHash::hash((challenge + enciphered).toUtf8(), QCryptographicHash::Sha256)
                .toHex());
        connection.open(
            QStringLiteral(
                "SELECT Pharma_PasswordAnswer(?, ?, ?) AS Answered, Host_ID() AS HostID"),
            {challenge, department, answer});
        const qint64 verdict =
            connection.open(QStringLiteral("SELECT Pharma_CheckPassword(?) AS Valid"), {challenge})
                .value(0, 0)
                .toLongLong();
        if (verdict == 1)
            check.result = PasswordCheck::Result::Accepted;
        else if (verdict < 0)
            return refused(refusal(employee.trimmed(), -verdict));
        else if (asked.elapsed() >= kChallengeLapsesAfterMs)
            return refused(QStringLiteral("The hospital's database server took too long to answer, "
                                          "so the password could not be checked. Please try "
                                          "again."));
    } catch (const platform::AppError& e) {
        if (e.sqlState() != QLatin1String("55P03"))
            throw;
        return refused(busy(employee.trimmed()));
    }
    return check;
}

} // namespace suite
