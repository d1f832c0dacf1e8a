#pragma once

// What a test does as a workstation that attacks the server with its own log-in: statements it
// has no right to, and the password functions called by hand.

#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace attacker {

// The statement is refused for want of a right (SQLSTATE 42501).
inline void expectNoRight(db::Connection& c, const QString& sql) {
    try {
        c.executeScript(sql);
        ADD_FAILURE() << "allowed: " << sql.toStdString();
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("42501"))
            << sql.toStdString() << ": " << e.description().toStdString();
    }
}

// The three steps of the password check, each a statement of its own on `c`, naming the
// workstation's host as the program does.
struct PasswordSteps {
    db::Connection& c;
    const support::TestDataFolder& hospital;

    // A new challenge for the employee ("C:" taken off).
    QString challenge(const QString& employee = support::TestDataFolder::kDemoEmployee) const {
        const QString issued =
            c.open("SELECT Pharma_PasswordChallenge(?) AS Issued, Host_ID() AS HostID", {employee})
                .value(0, 0)
                .toString();
        EXPECT_TRUE(issued.startsWith("C:")) << issued.toStdString();
        return issued.mid(2);
    }
    // 1 when the answer was taken.
    int answer(const QString& given, const QString& password,
               const QString& department = QStringLiteral("15")) const {
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash((given + hospital.encipher(password)).toUtf8(),
                                     QCryptographicHash::Sha256)
                .toHex());
        return c
            .open("SELECT Pharma_PasswordAnswer(?, ?, ?) AS Answered, Host_ID() AS HostID",
                  {given, department, hash})
            .value(0, 0)
            .toInt();
    }
    // 1 right, 0 wrong, minus the seconds to wait.
    qint64 verdict(const QString& given) const {
        return c.open("SELECT Pharma_CheckPassword(?) AS Verdict", {given})
            .value(0, 0)
            .toLongLong();
    }
};

} // namespace attacker
