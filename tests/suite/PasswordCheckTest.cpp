// The guarded password check: each wrong password counts for the employee, several in a row make
// him wait and then refuse him for a while, in words; a right one clears the count; the count
// and every refusal are kept.

#include "suite/PasswordCheck.h"

#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using support::TestDataFolder;
using Result = suite::PasswordCheck::Result;

class PasswordCheckTest : public ::testing::Test {
protected:
    suite::PasswordCheck check(const QString& employee, const QString& password) {
        return suite::checkPassword(*workstation, employee, QStringLiteral("15"),
                                    hospital.encipher(password));
    }
    int failures(const QString& employee) {
        const db::Recordset rs = hospital.query(
            "SELECT Failures FROM PASSWORD.tbPasswordFailures WHERE EmployeeID = ?", {employee});
        return rs.recordCount() == 0 ? 0 : rs.value(0, 0).toInt();
    }
    // Time passes for the count: its last failure moves back.
    void passTime(const QString& employee, int seconds) {
        const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
        QDateTime last = QDateTime::fromString(
            hospital
                .query("SELECT LastFailure FROM PASSWORD.tbPasswordFailures WHERE EmployeeID = ?",
                       {employee})
                .value(0, 0)
                .toString(),
            format);
        ASSERT_TRUE(last.isValid());
        hospital.exec("UPDATE PASSWORD.tbPasswordFailures SET LastFailure = ? WHERE EmployeeID = ?",
                      {last.addSecs(-seconds).toString(format), employee});
    }

    TestDataFolder hospital;
    std::shared_ptr<db::Connection> workstation = hospital.connect();
};

TEST_F(PasswordCheckTest, WrongPasswordsInARowDelayThenRefuseTheEmployee) {
    const QString employee = TestDataFolder::kDemoEmployee;
    EXPECT_EQ(check(employee, TestDataFolder::kDemoPassword).result, Result::Accepted);
    for (int i = 1; i <= 5; ++i) {
        const auto wrong = check(employee, QStringLiteral("GUESS%1").arg(i));
        EXPECT_EQ(wrong.result, Result::Wrong) << i;
        EXPECT_EQ(failures(employee), i);
    }
    // Five in a row: the next check waits half a minute after the last, the right password too,
    // and the refusal counts no failure of its own.
    const auto waiting = check(employee, TestDataFolder::kDemoPassword);
    ASSERT_EQ(waiting.result, Result::Refused);
    EXPECT_TRUE(waiting.message.startsWith(
        "Too many wrong passwords were given for employee 1001. Please wait "))
        << waiting.message.toStdString();
    EXPECT_EQ(failures(employee), 5);
    // Another employee is not held up.
    EXPECT_EQ(check("1002", "DISPENSE").result, Result::Accepted);

    for (int i = 6; i <= 10; ++i) {
        passTime(employee, 31);
        EXPECT_EQ(check(employee, QStringLiteral("GUESS%1").arg(i)).result, Result::Wrong) << i;
    }
    // Ten: refused for a quarter of an hour, and still after a minute.
    passTime(employee, 60);
    const auto refused = check(employee, TestDataFolder::kDemoPassword);
    ASSERT_EQ(refused.result, Result::Refused);
    EXPECT_TRUE(refused.message.contains("employee may not log on for 14 minutes"))
        << refused.message.toStdString();

    passTime(employee, 15 * 60);
    EXPECT_EQ(check(employee, TestDataFolder::kDemoPassword).result, Result::Accepted);
    EXPECT_EQ(failures(employee), 0);
    EXPECT_EQ(check(employee, "GUESS11").result, Result::Wrong);
    EXPECT_EQ(failures(employee), 1);

    // Kept for the administrator: every wrong password and every refusal, with the workstation
    // (on a server the refusals asked again while held counted in one row).
    db::Recordset kept = hospital.query(
        "SELECT Reason, sum(Times) AS Times, max(HostID) AS Host FROM PASSWORD.tbPasswordRefusals "
        "WHERE EmployeeID = ? GROUP BY Reason ORDER BY Reason",
        {employee});
    ASSERT_EQ(kept.recordCount(), 2);
    EXPECT_EQ(kept.text("Reason"), "too many failures");
    EXPECT_EQ(kept.field("Times").toInt(), 2);
    EXPECT_FALSE(kept.text("Host").isEmpty());
    kept.moveNext();
    EXPECT_EQ(kept.text("Reason"), "wrong password");
    EXPECT_EQ(kept.field("Times").toInt(), 11);
}

// What cannot be right is wrong: an empty password (the server is not asked), another
// department's, an employee nobody is (nothing is counted for him).
TEST_F(PasswordCheckTest, WhatCannotBeRightIsWrong) {
    EXPECT_EQ(suite::checkPassword(*workstation, "1001", "15", QString()).result, Result::Wrong);
    EXPECT_EQ(failures("1001"), 0);
    EXPECT_EQ(suite::checkPassword(*workstation, "1001", "00", hospital.encipher("PHARMA")).result,
              Result::Wrong);
    EXPECT_EQ(failures("1001"), 1);
    EXPECT_EQ(check("NOBODY", "PHARMA").result, Result::Wrong);
    EXPECT_EQ(hospital
                  .query("SELECT count(*) FROM PASSWORD.tbPasswordFailures "
                         "WHERE EmployeeID = ?",
                         {"NOBODY"})
                  .value(0, 0)
                  .toInt(),
              0);
}

} // namespace
