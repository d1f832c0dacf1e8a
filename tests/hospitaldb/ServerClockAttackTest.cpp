// Two workstations with log-ins of their own on the test server, one of them hostile: it sets
// the clock its session tells (a setting of the hospital's name, its time zone) and dates what
// the hospital's functions write and judge by it. Each test fails when the attack works.

#include "WorkstationAttacker.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaldb/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "support/FixedClock.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

namespace {

using attacker::expectNoRight;
using attacker::expectRefused;
using attacker::take;

class ServerClockAttack : public attacker::TwoWorkstations {
protected:
    // The hospital's clock as the owner reads it.
    QString hospitalNow() { return scalar("SELECT Getdate()").toString(); }

    // The hostile workstation's session tells a clock of its own: the setting its program
    // once sent, a date of its choosing or no date at all, and a time zone 14 hours east of UTC.
    void tellAClockOfItsOwn(const QString& date) {
        hostile.c->open("SELECT set_config('pharmacy.getdate', ?, false)", {date});
        hostile.c->executeScript("SET TimeZone = 'Etc/GMT-14'");
    }

    // The dates the hospital's functions gave the admission's clearance, the record of the
    // charge slip taken and the cash slip's group: what each is, and its date ("" where the row
    // is missing, which fails the test).
    QList<std::pair<QString, QString>> datedRows(const QString& admission, const QString& slip,
                                                 const QString& cashSlip) {
        QList<std::pair<QString, QString>> dated;
        for (const auto& [what, sql, key] :
             {std::tuple{"the clearance",
                         "SELECT ClearDate FROM Billing.tbClearance WHERE IDNum = ?", admission},
              std::tuple{"the record of numbers taken",
                         "SELECT TakenAt FROM Inventory.tbPharmaNumbersTaken WHERE SeriesID = "
                         "'DispensingChargeSlip' AND Number = ?",
                         slip},
              std::tuple{"the cash group",
                         "SELECT TransDate FROM Inventory.tbPharmaCashNumberGroup WHERE CISlip = ?",
                         cashSlip}}) {
            const db::Recordset row = owner().open(QString::fromLatin1(sql), {key});
            EXPECT_EQ(row.recordCount(), 1) << what;
            dated.append({QString::fromLatin1(what), row.value(0, 0).toString()});
        }
        return dated;
    }

    // A noticed admission with nothing pending, to be cleared.
    void noticed(const QString& admission) {
        owner().execute("INSERT INTO Station.tbDischargeNotice (IDNum, NoticeDate) VALUES (?, "
                        "'2026-05-04 08:00:00')",
                        {admission});
    }
};

// 1. The hostile workstation dates the hospital's rows: with the hospital in a zone 12 hours west
// of UTC and its session 14 hours east, telling 1999-01-01 (or no date at all) for the server's
// clock, it clears a patient, takes a charge slip and records a cash sale's group. Each is dated
// by the hospital's clock in the hospital's zone; a report date of the session's own day, a day
// or two past the hospital's, is refused; and it cannot set the hospital's clock itself.
TEST_F(ServerClockAttack, WhatTheServerDatesIsDatedByTheHospitalsClock) {
    owner().execute("UPDATE inventory.tbpharmaclock SET TimeZone = 'Etc/GMT+12'");
    for (const char* sql :
         {"UPDATE inventory.tbpharmaclock SET FixedAt = '1999-01-01 00:00:00'",
          "UPDATE inventory.tbpharmaclock SET TimeZone = 'Etc/GMT-14'",
          "INSERT INTO inventory.tbpharmaclock (ClockID, TimeZone) VALUES (2, 'UTC')",
          "DELETE FROM inventory.tbpharmaclock"})
        expectNoRight(*hostile.c, QString::fromLatin1(sql));

    const QString before = hospitalNow();
    const QString today = before.left(10);
    owner().execute("DELETE FROM Inventory.tbPharmaCashReportDate WHERE ReportDate > ?", {today});
    noticed("2599701");
    for (const char* told : {"1999-01-01 00:00:00", "not a date at all"}) {
        tellAClockOfItsOwn(QString::fromLatin1(told));
        const QString own = hostile.c->open("SELECT Getdate()").value(0, 0).toString();
        EXPECT_GE(own, before) << told;
        EXPECT_LE(own, hospitalNow()) << told;
    }
    const QString sessionDay =
        hostile.c->open("SELECT to_char(localtimestamp, 'YYYY-MM-DD')").value(0, 0).toString();
    ASSERT_GT(sessionDay, today);

    EXPECT_EQ(hostile.c->open("SELECT Pharma_ClearPatient('2599701', 'PH', '1001', '') AS Result")
                  .value(0, 0)
                  .toInt(),
              0);
    QString slip;
    QString cashSlip;
    {
        db::Transaction posting(*hostile.c);
        cashSlip =
            hostile.c->open("SELECT Pharma_TakeNumber('CashInvoice', '')").value(0, 0).toString();
        expectRefused(*hostile.c, "SELECT Pharma_RecordCashGroup(?, ?)", {cashSlip, sessionDay},
                      "23514",
                      QStringLiteral("The cash report date %1 is past the current one, %2.")
                          .arg(sessionDay, today));
    }
    {
        db::Transaction posting(*hostile.c);
        slip = hostile.c->open("SELECT Pharma_TakeNumber('DispensingChargeSlip', '')")
                   .value(0, 0)
                   .toString();
        cashSlip =
            hostile.c->open("SELECT Pharma_TakeNumber('CashInvoice', '')").value(0, 0).toString();
        EXPECT_EQ(hostile.c->open("SELECT Pharma_RecordCashGroup(?, ?)", {cashSlip, today})
                      .value(0, 0)
                      .toInt(),
                  1);
        posting.commit();
    }
    const QString after = hospitalNow();
    for (const auto& [what, date] : datedRows("2599701", slip, cashSlip)) {
        EXPECT_GE(date, before) << what.toStdString();
        EXPECT_LE(date, after) << what.toStdString();
    }
}

// 2. A date held back by an open transaction: the hostile workstation begins one and holds it
// while the hospital's clock moves on, then asks for the date, clears a patient, takes a charge
// slip and records a cash sale's group in it. Each is dated no earlier than the hospital's clock
// read after the transaction began: the statement's moment, not the transaction's.
TEST_F(ServerClockAttack, WhatTheServerDatesIsNoOlderThanTheStatementThatAsks) {
    noticed("2599703");
    hostile.c->executeScript("BEGIN");
    const QString began = hostile.c->open("SELECT Getdate()").value(0, 0).toString();
    ASSERT_TRUE(support::waitUntil([&] { return hospitalNow() > began; },
                                   QStringLiteral("the hospital's clock to pass %1").arg(began)));
    const QString later = hospitalNow();
    EXPECT_GE(hostile.c->open("SELECT Getdate()").value(0, 0).toString(), later);
    EXPECT_EQ(hostile.c->open("SELECT Pharma_ClearPatient('2599703', 'PH', '1001', '') AS Result")
                  .value(0, 0)
                  .toInt(),
              0);
    const QString slip = take(*hostile.c, "DispensingChargeSlip");
    const QString cashSlip = take(*hostile.c, "CashInvoice");
    EXPECT_EQ(hostile.c->open("SELECT Pharma_RecordCashGroup(?, ?)", {cashSlip, later.left(10)})
                  .value(0, 0)
                  .toInt(),
              1);
    hostile.c->executeScript("COMMIT");
    for (const auto& [what, date] : datedRows("2599703", slip, cashSlip))
        EXPECT_GE(date, later) << what.toStdString();
}

// The tests' fixed clock is the owner's: it holds whatever a workstation's session tells.
TEST_F(ServerClockAttack, AFixedClockIsTheOwnersAlone) {
    const support::FixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(10, 15)), 90);
    tellAClockOfItsOwn(QStringLiteral("1999-01-01 00:00:00"));
    EXPECT_EQ(hostile.c->open("SELECT Getdate()").value(0, 0).toString(), "2026-05-04 10:16:30");
    noticed("2599702");
    EXPECT_EQ(hostile.c->open("SELECT Pharma_ClearPatient('2599702', 'PH', '1001', '') AS Result")
                  .value(0, 0)
                  .toInt(),
              0);
    EXPECT_EQ(
        scalar("SELECT ClearDate FROM Billing.tbClearance WHERE IDNum = '2599702'").toString(),
        "2026-05-04 10:16:30");
}

// A hospital of the last version (its clock the session's, its functions those that judged
// before they waited) comes to this form by the owner's upgrade and grant: the hostile
// workstation's clock no longer dates the clearance, and a take in a transaction that sees an
// earlier picture is refused.
TEST_F(ServerClockAttack, AnEarlierServerGetsTheHospitalsClockByUpgrade) {
    owner().executeScript(
        "DROP TABLE inventory.tbpharmaclock; "
        "CREATE OR REPLACE FUNCTION public.getdate() RETURNS text LANGUAGE sql STABLE SET "
        "search_path = pg_catalog, public, pg_temp AS $$ SELECT "
        "coalesce(nullif(current_setting('pharmacy.getdate', true), ''), to_char(localtimestamp, "
        "'YYYY-MM-DD HH24:MI:SS')) $$; "
        "COMMENT ON FUNCTION public.getdate() IS 'the last version''s'; "
        "CREATE OR REPLACE FUNCTION public.pharma_takenumber(series text, shown text) RETURNS "
        "text LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, "
        "pg_temp AS $$ SELECT 'the last version''s' $$; "
        "COMMENT ON FUNCTION public.pharma_takenumber(text, text) IS 'the last version''s'");
    tellAClockOfItsOwn(QStringLiteral("1999-01-01 00:00:00"));
    EXPECT_EQ(hostile.c->open("SELECT Getdate()").value(0, 0).toString(), "1999-01-01 00:00:00");

    hospitaldb::schema::upgrade(owner(), QStringLiteral("Asia/Manila"));
    hospitaldb::grantWorkstations(ownerUrl(), kWorkstationGroup);

    const QString before = hospitalNow();
    EXPECT_GE(hostile.c->open("SELECT Getdate()").value(0, 0).toString(), before);
    hostile.c->executeScript("BEGIN ISOLATION LEVEL REPEATABLE READ; SELECT 1");
    expectRefused(*hostile.c, "SELECT Pharma_TakeNumber('DispensingChargeSlip', '')", {}, "25000",
                  "READ COMMITTED");
    hostile.c->executeScript("ROLLBACK");
}

} // namespace
