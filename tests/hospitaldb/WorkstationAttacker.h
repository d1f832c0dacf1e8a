#pragma once

// What a test does as a workstation that attacks the server with its own log-in: statements it
// has no right to, the password functions called by hand, and two workstations of their own.

#include "hospitaladmin/ServerGrant.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QCoreApplication>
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

// The number the hospital's numbering gives the connection's log-in: the next of `series`, or
// `shown` where the series starts from the number a window shows (a receipt's own number).
inline QString take(db::Connection& c, const QString& series, const QString& shown = {}) {
    return c.open("SELECT Pharma_TakeNumber(?, ?) AS Number", {series, shown})
        .value(0, 0)
        .toString();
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

// A name for a role of the server made by this test alone ("pharmacy_WHAT_PID"): roles are the
// server's, not a database's, and the test programs of the suite run side by side on one server.
inline QString roleOfItsOwn(const QString& what) {
    return QStringLiteral("pharmacy_%1_%2").arg(what).arg(QCoreApplication::applicationPid());
}

// Takes the roles away from the server, with what they hold on the test hospital that `owner`
// logs on to (where the test made them members, owners or holders of rights), once their sessions
// have ended (a session's temporary objects go with it); a role that is not there is passed by.
// A role that held more elsewhere stays, and the test fails.
inline void dropRoles(db::Connection& owner, const QStringList& roles) {
    for (const QString& role : roles)
        try {
            if (owner.open("SELECT count(*) FROM pg_roles WHERE rolname = ?", {role})
                    .value(0, 0)
                    .toInt() == 0)
                continue;
            support::waitUntil(
                [&] {
                    return owner
                               .open("SELECT count(*) FROM pg_stat_activity WHERE usename = ?",
                                     {role})
                               .value(0, 0)
                               .toInt() == 0;
                },
                QStringLiteral("the sessions of %1 to end").arg(role));
            owner.executeScript(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(role));
        } catch (const platform::AppError& e) {
            ADD_FAILURE() << "cannot drop the role " << role.toStdString() << ": "
                          << e.description().toStdString();
        }
}

// A workstation's own log-in on the test hospital, made and removed by the owner's grant.
struct Workstation {
    QString logIn;
    QString host;
    std::shared_ptr<db::Connection> c;
};

// Two workstations with log-ins of their own (as pharmacy-db grant makes them, each with its
// host) on the test server, the first of them hostile. Roles are the server's, not a database's:
// the workstations' group is this test's own too, so that what another test does to its log-ins
// (an attack that makes one own something, or hold another's rights) never reaches a grant of
// this test, nor the other way round, whatever runs beside it. Everything goes at the end.
class TwoWorkstations : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "an attack on the server: needs the test server (PHARMACY_TEST_SERVER)";
        hospital = std::make_unique<support::TestDataFolder>();
        hostile = workstation(QStringLiteral("ws1"));
        other = workstation(QStringLiteral("ws2"));
    }
    void TearDown() override {
        if (!hospital)
            return;
        for (Workstation* w : {&hostile, &other})
            if (!w->logIn.isEmpty()) {
                w->c.reset();
                try {
                    hospitaldb::removeWorkstation(ownerUrl(), kWorkstationGroup, w->logIn);
                } catch (const platform::AppError& e) {
                    ADD_FAILURE() << e.description().toStdString();
                }
            }
        // The group and the log-ins hold rights on the test's database alone: they go once it has
        // gone (a workstation the test made besides the two, and one that held more, too).
        hospital.reset();
        try {
            auto server = db::Connection::openServer(support::testServer());
            for (const QString& role :
                 made_ + QStringList{hostile.logIn, other.logIn, kWorkstationGroup})
                if (!role.isEmpty())
                    server->executeScript(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        } catch (const platform::AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }

    db::Connection& owner() { return hospital->connection(); }
    QString ownerUrl() { return owner().dataFolder(); }
    Workstation workstation(const QString& name) {
        const qint64 pid = QCoreApplication::applicationPid();
        Workstation w{QStringLiteral("pharmacy_%1_%2").arg(name).arg(pid),
                      QStringLiteral("%1-%2").arg(name.toUpper()).arg(pid % 100000), nullptr};
        made_ << w.logIn;
        EXPECT_EQ(hospitaldb::grantWorkstations(ownerUrl(), kWorkstationGroup, w.logIn, 4, w.host),
                  w.host);
        w.c = db::Connection::openServer(support::urlAs(hospital->path(), w.logIn));
        return w;
    }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        return owner().open(sql, params).value(0, 0);
    }
    // What the record holds of the log-in's writes to `table`: "ACTION earlier later" each.
    QStringList recorded(const QString& logIn, const QString& table) {
        const db::Recordset rs = owner().open(
            "SELECT Action || ' ' || coalesce(Earlier::text, '-') || ' ' || "
            "coalesce(Later::text, '-') FROM Inventory.tbLineWriters WHERE LogIn = ? AND "
            "TableName = ? ORDER BY WriteID",
            {logIn, table});
        QStringList rows;
        for (int r = 0; r < rs.recordCount(); ++r)
            rows << rs.value(r, 0).toString();
        return rows;
    }

    // The group of these workstations, this test's own. Its name hides the tests' shared group
    // (support::kWorkstationGroup), so that a test of this fixture that grants or removes a
    // workstation of kWorkstationGroup does so in this one.
    const QString kWorkstationGroup =
        QStringLiteral("pharmacy_attacked_%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<support::TestDataFolder> hospital;
    Workstation hostile;
    Workstation other;

private:
    QStringList made_; // every log-in workstation() made, a test's further ones too
};

// The statement is refused with the SQLSTATE `state`, and its message holds `told`.
inline void expectRefused(db::Connection& c, const QString& sql, const QVariantList& values,
                          const QString& state, const QString& told = {}) {
    try {
        c.execute(sql, values);
        ADD_FAILURE() << "written: " << sql.toStdString();
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.sqlState(), state)
            << sql.toStdString() << ": " << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(told, Qt::CaseInsensitive))
            << sql.toStdString() << ": " << e.description().toStdString();
    }
}

} // namespace attacker
