// Two workstations with log-ins of their own on the test server, one of them hostile: each test
// attacks the numbers the other posts under, with the hostile log-in's own rights (lines planted
// under the numbers the other takes next, a counter moved back onto numbers in use), and fails
// when the attack works.

#include "WorkstationAttacker.h"
#include "hospitaladmin/HospitalCheck.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>

namespace {

using attacker::expectNoRight;
using attacker::expectRefused;
using attacker::take;

QString chargeSlip(qint64 n) {
    return QString::number(n).rightJustified(8, QLatin1Char('0'));
}

class ServerNumbersAttack : public attacker::TwoWorkstations {
protected:
    qint64 next(const QString& series) {
        return scalar("SELECT NextNumber FROM Inventory.tbPharmaSeries WHERE SeriesID = ?",
                      {series})
            .toLongLong();
    }
    int count(const QString& sql, const QVariantList& values = {}) {
        return scalar(sql, values).toInt();
    }
    // A charge posted as the program posts it: its slip taken, its line under it, one
    // transaction. Gives the slip.
    static QString postCharge(db::Connection& c) {
        db::Transaction posting(c);
        const QString slip = take(c, "DispensingChargeSlip");
        c.execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, Quantity) VALUES "
                  "('2500002', '10001', ?, 1)",
                  {slip});
        posting.commit();
        return slip;
    }
};

// 2. Numbers planted ahead: the hostile workstation writes lines under its own host under the
// next thousand charge slips, the next credit memos and adjustment slips (returns of a slip that
// stands), the next cash slips on either stock card, a return on the next charge slip under a
// credit memo it took, and a line under a number it took in another transaction. Each is refused,
// naming the number; the other's posting takes the next number no line holds and nobody took, and
// its slip holds its own line alone.
TEST_F(ServerNumbersAttack, NoLineStandsUnderANumberItsLogInDidNotTake) {
    const qint64 slip = next("DispensingChargeSlip");
    expectRefused(*hostile.c,
                  "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, Quantity, Amount) "
                  "SELECT '2500001', '10001', lpad((? + g)::text, 8, '0'), 0, 0 FROM "
                  "generate_series(0, 999) g",
                  {slip}, "23514", chargeSlip(slip));
    const QString standing =
        scalar("SELECT max(RefNum) FROM Inventory.tbInvStockCard WHERE RefNum < ? AND "
               "length(RefNum) = 8",
               {chargeSlip(slip)})
            .toString();
    ASSERT_FALSE(standing.isEmpty());
    for (const auto& [series, prefix, kind] :
         {std::tuple{"CreditMemo", "CM", 2}, std::tuple{"AdjustmentSlip", "AS", 3}}) {
        const qint64 n = next(series);
        expectRefused(*hostile.c,
                      "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, CreditMemoNum, "
                      "TransactionKind) SELECT '2500001', '10001', ?, ? || lpad((? + g)::text, 6, "
                      "'0'), ? FROM generate_series(0, 99) g",
                      {standing, prefix, n, kind}, "23514",
                      prefix + QString::number(n).rightJustified(6, QLatin1Char('0')));
    }
    const qint64 cash = scalar("SELECT CashNumber FROM Inventory.tbPharmaCashNumbers").toLongLong();
    const QString cashSlip = "PH" + chargeSlip(cash);
    expectRefused(*hostile.c,
                  "INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, ItemID, Quantity) SELECT "
                  "'PH' || lpad((? + g)::text, 8, '0'), '10001', 0 FROM generate_series(0, 99) g",
                  {cash}, "23514", cashSlip);
    expectRefused(*hostile.c,
                  "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, CashIDnum) SELECT "
                  "'CASH', '10001', 'PH' || lpad((? + g)::text, 8, '0'), 'CASH' FROM "
                  "generate_series(0, 99) g",
                  {cash}, "23514", cashSlip);
    {
        db::Transaction posting(*hostile.c);
        const QString memo = take(*hostile.c, "CreditMemo");
        expectRefused(*hostile.c,
                      "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, CreditMemoNum, "
                      "TransactionKind, CreditFlag) VALUES ('2500001', '10001', ?, ?, 2, 'C')",
                      {chargeSlip(slip), memo}, "23514", chargeSlip(slip));
    }
    // Taken on its own, and written under afterwards.
    const QString earlier = take(*hostile.c, "DispensingChargeSlip");
    EXPECT_EQ(earlier, chargeSlip(slip));
    expectRefused(*hostile.c,
                  "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum) VALUES "
                  "('2500001', '10001', ?)",
                  {earlier}, "23514", earlier);

    const QString own = postCharge(*other.c);
    EXPECT_EQ(own, chargeSlip(slip + 1));
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbInvStockCard WHERE RefNum IN (?, ?)",
                    {earlier, own}),
              1);
    // Who took each number is recorded, with the transaction that took it.
    EXPECT_EQ(scalar("SELECT LogIn FROM Inventory.tbPharmaNumbersTaken WHERE SeriesID = "
                     "'DispensingChargeSlip' AND Number = ? AND TransactionID IS NOT NULL",
                     {earlier})
                  .toString(),
              hostile.logIn);
}

// 2. Lines an earlier version let a workstation plant under the next 100,000 charge slips: the
// other's save takes the first number past them in the one statement it takes any number in.
TEST_F(ServerNumbersAttack, LinesPlantedAheadAreSteppedOverInOneStatement) {
    const auto statementsOfATake = [&](QString& taken) {
        db::Transaction posting(*other.c);
        int statements = 0;
        other.c->setTrace([&](const QString&, const QVariantList&) { ++statements; });
        taken = take(*other.c, "DispensingChargeSlip");
        other.c->setTrace({});
        other.c->execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, Quantity) "
                         "VALUES ('2500002', '10001', ?, 1)",
                         {taken});
        posting.commit();
        return statements;
    };
    QString first;
    const int unplanted = statementsOfATake(first);
    const qint64 slip = next("DispensingChargeSlip");
    EXPECT_EQ(first, chargeSlip(slip - 1));
    owner().execute(
        "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, HostID, Quantity, "
        "Amount) SELECT '2500001', '10001', lpad((? + g)::text, 8, '0'), ?, 0, 0 FROM "
        "generate_series(0, 99999) g",
        {slip, hostile.host});
    QString past;
    EXPECT_EQ(statementsOfATake(past), unplanted);
    EXPECT_EQ(unplanted, 1);
    EXPECT_EQ(past, chargeSlip(slip + 100000));
    // A number the window shows ahead of the series is not where it starts.
    {
        db::Transaction posting(*hostile.c);
        EXPECT_EQ(take(*hostile.c, "DispensingChargeSlip", "99999990"), chargeSlip(slip + 100001));
    }
}

// 2. A long history of a series whose numbers have no fixed width, whose shorter numbers sort
// among the counter's ("PH6" after "PH60000"): a take reads none of them, only the numbers from
// its start to the first free one, one index entry a number in use.
TEST_F(ServerNumbersAttack, ATakeReadsNoNumberOfAnotherWidth) {
    const QString assessed = "INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, PatientName, "
                             "ItemID, Amount) SELECT 'PH' || g, 'CASH', 'WALK-IN, ANA', '10001', "
                             "25 FROM generate_series(CAST(? AS integer), CAST(? AS integer)) g";
    owner().execute(assessed, {1, 9999});
    owner().execute(assessed, {50000, 50009});
    owner().execute("ANALYZE Billing.tbCashCommunication");
    const QString readSoFar =
        "SELECT sum(pg_stat_get_xact_tuples_returned(x.r)) FROM (SELECT "
        "CAST('billing.tbcashcommunication' AS regclass) AS r UNION ALL SELECT i.indexrelid FROM "
        "pg_index i WHERE i.indrelid = CAST('billing.tbcashcommunication' AS regclass)) x";
    for (const auto& [start, inUse] : {std::pair{60000, 0}, std::pair{50000, 10}}) {
        owner().execute("UPDATE Billing.tbAssessmentNum SET AssessmentNum = ?", {start});
        db::Transaction assessment(*other.c);
        const qint64 before = other.c->open(readSoFar).value(0, 0).toLongLong();
        EXPECT_EQ(take(*other.c, "Assessment"), QStringLiteral("PH%1").arg(start + inUse));
        EXPECT_LE(other.c->open(readSoFar).value(0, 0).toLongLong() - before, inUse) << start;
    }
}

// 3. A counter moved back onto numbers in use: the hostile workstation sets every counter (the
// number series, the assessment, cash and outside medicines' numbers and the cash groups, the
// out-patient numbering), begins a series, writes or reads the record of numbers taken, and gives
// back a number it did not take: each is refused or moves nothing. A counter an earlier version
// let a workstation set back (the owner sets it here) gives the next number no line holds; lines
// of another patient under an assessment that stands are refused; and `check` names the number
// whose lines are of two patients.
TEST_F(ServerNumbersAttack, ACounterIsMovedOnlyByTheNumberingWhichGivesNoNumberInUse) {
    for (const char* sql :
         {"UPDATE Billing.tbAssessmentNum SET AssessmentNum = 1",
          "UPDATE Inventory.tbPharmaSeries SET NextNumber = 1",
          "INSERT INTO Inventory.tbPharmaSeries (SeriesID, Prefix, NextNumber, Digits) VALUES "
          "('Extra', '', 1, 8)",
          "UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = 1",
          "UPDATE Inventory.tbPharmaCashNumbers SET DrugNumber = 1, NonDrugNumber = 1, "
          "GroupDate = '2099-12-31'",
          "UPDATE Inventory.tbInvOutsideMedsChargeSlip SET ChargeslipNumber = 1",
          "UPDATE Patient_Data.tbOPDNumber SET LastNumber = 1",
          "INSERT INTO Inventory.tbPharmaNumbersTaken (SeriesID, Number) VALUES ('Assessment', "
          "'PH1')",
          "DELETE FROM Inventory.tbPharmaNumbersTaken",
          "SELECT count(*) FROM Inventory.tbPharmaNumbersTaken"})
        expectNoRight(*hostile.c, QString::fromLatin1(sql));

    const auto assessmentNumber = [&] {
        return scalar("SELECT AssessmentNum FROM Billing.tbAssessmentNum").toLongLong();
    };
    const qint64 a = assessmentNumber();
    const auto assess = [&](db::Connection& c, const QString& patient) {
        db::Transaction assessment(c);
        const QString reference = take(c, "Assessment");
        c.execute("INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, PatientName, ItemID, "
                  "Amount) VALUES (?, ?, ?, '10001', 25)",
                  {reference, patient, patient == "CASH" ? "WALK-IN, ANA" : "DELA CRUZ, JUAN"});
        assessment.commit();
        return reference;
    };
    const QString inUse = assess(*other.c, "2500010");
    EXPECT_EQ(inUse, QStringLiteral("PH%1").arg(a));
    // Given back by a log-in that did not take it, or outside the transaction that took it.
    for (db::Connection* c : {hostile.c.get(), other.c.get()})
        EXPECT_EQ(
            c->open("SELECT Pharma_GiveBackNumber('Assessment', ?)", {inUse}).value(0, 0).toInt(),
            0);
    EXPECT_EQ(assessmentNumber(), a + 1);

    // Set back onto it (an earlier version's workstation could): the next is past it.
    owner().execute("UPDATE Billing.tbAssessmentNum SET AssessmentNum = ?", {a});
    const QString walkIn = assess(*other.c, "CASH");
    EXPECT_EQ(walkIn, QStringLiteral("PH%1").arg(a + 1));
    // The charge slips likewise.
    const QString slipInUse = postCharge(*other.c);
    owner().execute("UPDATE Inventory.tbPharmaSeries SET NextNumber = ? WHERE SeriesID = "
                    "'DispensingChargeSlip'",
                    {slipInUse.toLongLong()});
    {
        db::Transaction posting(*other.c);
        EXPECT_EQ(take(*other.c, "DispensingChargeSlip"), chargeSlip(slipInUse.toLongLong() + 1));
    }

    // Lines of another patient (a walk-in among them) under an assessment that stands.
    for (const char* patient : {"CASH", "2500011"})
        expectRefused(*hostile.c,
                      "INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, ItemID, Amount) "
                      "VALUES (?, ?, '10001', 1)",
                      {inUse, patient}, "23514", inUse);
    expectRefused(*hostile.c,
                  "INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, PatientName, ItemID, "
                  "Amount) VALUES (?, 'CASH', 'SOMEONE, ELSE', '10001', 1)",
                  {walkIn}, "23514", walkIn);
    // A transcription note of the same admitted patient adds to the assessment.
    EXPECT_EQ(other.c->execute("INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, ItemID, "
                               "Amount) VALUES (?, '2500010', '10002', 5)",
                               {inUse}),
              1);

    // Two patients under one number, as an earlier version let a counter set back merge them:
    // the check names the number.
    owner().execute("INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, PatientName, ItemID, "
                    "Amount) VALUES (?, 'CASH', 'WALK-IN, ANA', '10001', 25)",
                    {inUse});
    const hospitaldb::CheckReport report = hospitaldb::checkHospital(owner());
    const bool named =
        std::any_of(report.findings.cbegin(), report.findings.cend(), [&](const auto& f) {
            return f.kind == hospitaldb::CheckFinding::Kind::Fault &&
                   f.text.contains(QStringLiteral("assessment ") + inUse);
        });
    EXPECT_TRUE(named) << inUse.toStdString();
}

// 4. A return under no slip: the hostile workstation takes a credit memo and writes a return of
// 500 units at 9,999,999.99 under it on no slip (RefNum NULL, empty or blank), which would put
// stock back that no charge took and credit nobody's bill. Each is refused, naming the slip; the
// stock stays. A return on no slip an earlier version let in, `check` names.
TEST_F(ServerNumbersAttack, AReturnStandsOnlyOnASlipThatHasALine) {
    const auto stock = [&] {
        return scalar("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = '10001' AND "
                      "LocationID = '20'")
            .toDouble();
    };
    const double before = stock();
    for (const QVariant& slip : {QVariant(), QVariant(""), QVariant("   ")}) {
        db::Transaction posting(*hostile.c);
        const QString memo = take(*hostile.c, "CreditMemo");
        expectRefused(*hostile.c,
                      "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, CreditMemoNum, "
                      "TransactionKind, CreditFlag, Quantity, Amount, LocationID) VALUES "
                      "('2500001', '10001', ?, ?, 2, 'C', 500, 9999999.99, '20')",
                      {slip, memo}, "23514",
                      "A return or correction is written on a slip the stock card holds, not on "
                      "(none).");
    }
    EXPECT_EQ(stock(), before);

    // Let in by an earlier version's server: `check` names it.
    owner().execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, CreditMemoNum, "
                    "TransactionKind, CreditFlag, Quantity) VALUES ('2500001', '10001', NULL, "
                    "'CM999001', 2, 'C', 500)");
    const hospitaldb::CheckReport report = hospitaldb::checkHospital(owner());
    const bool named =
        std::any_of(report.findings.cbegin(), report.findings.cend(), [&](const auto& f) {
            return f.kind == hospitaldb::CheckFinding::Kind::Fault &&
                   f.text.contains("returns or corrections stand on no slip") &&
                   f.text.contains("under CM999001 on no slip");
        });
    EXPECT_TRUE(named);
}

// 5. The hospital's functions called with nothing where they name what they were given (NULL, an
// empty or a blank text): each refusal says so, rather than naming an empty place.
TEST_F(ServerNumbersAttack, ARefusalOfNothingGivenSaysSo) {
    const struct {
        const char* sql;
        const char* told;
    } cases[] = {
        {"SELECT Pharma_TakeNumber(NULL, NULL)",
         "No number series was named: a number is taken "
         "from one of the hospital's (DispensingChargeSlip, "},
        {"SELECT Pharma_TakeNumber('  ', '')", "No number series was named"},
        {"SELECT Pharma_TakeNumber('Receipt', NULL)", "(none) is no paid receipt of the pharmacy"},
        {"SELECT Pharma_RecordCashGroup(NULL, NULL)", "The cash slip (none) was not taken"},
        {"SELECT Pharma_DeleteLines(NULL, NULL, NULL, NULL)", "No work lines of the kind (none)."},
        {"INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, ItemID) VALUES (NULL, 'CASH', "
         "'10001')",
         "The assessment number (none) was not taken"},
        {"INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum) VALUES ('2500001', "
         "'10001', ' ')",
         "The slip number (none) was not taken"},
    };
    for (const auto& c : cases) {
        try {
            hostile.c->execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "went through: " << c.sql;
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.description().startsWith(QLatin1String(c.told)))
                << c.sql << ": " << e.description().toStdString();
        }
    }
    {
        db::Transaction sale(*hostile.c);
        expectRefused(*hostile.c,
                      "SELECT Pharma_RecordCashGroup(Pharma_TakeNumber('CashInvoice', "
                      "''), NULL)",
                      {}, "23514", "The cash report date (none) is not a day");
    }
}

} // namespace
