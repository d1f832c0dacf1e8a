// Every function the hospital registers (the embedded engine's stand-in and the server's function
// of the same name) held to one table of cases, called as the program calls them, on its own
// connection: the same answers, the same refusals and the same effects on either engine. Run it
// on both (PHARMACY_TEST_SERVER).

#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/PasswordGuardModule.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "platform/db/Transaction.h"
#include "suite/PasswordCheck.h"
#include "support/FixedClock.h"
#include "support/LockWaits.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QSet>
#include <atomic>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>

// Named within, so that a unity build's other files do not see these names.
namespace {
namespace functioncases {

using support::TestDataFolder;

// One statement of the program's connection and what it gives: the first value of its first row
// (a query) or the rows it changed (anything else); or, when `refused` is set, a refusal whose
// message holds it.
struct Call {
    // The statement as the program sends it; expect() reads it as a query when it starts with
    // "SELECT" and as a change otherwise, so a lowercase "select" would be counted as changed
    // rows.
    QString sql;
    // Bound in order to the statement's ? placeholders.
    QVariantList params;
    // Compared as text with what the call gave, so 90000000 and "90000000" match; a null answer
    // asks for a null result instead.
    QVariant answer;
    // When not empty, the call must throw platform::AppError and this text need only appear
    // somewhere in its description.
    QString refused;
};

// Leaves `refused` empty, so the call must succeed and give `answer`.
Call gives(const QString& sql, const QVariantList& params, const QVariant& answer) {
    return {sql, params, answer, {}};
}
// Leaves `answer` null; only the refusal's message is checked.
Call refuses(const QString& sql, const QVariantList& params, const QString& told) {
    return {sql, params, {}, told};
}

// The program's calls.
const QString kTake = QStringLiteral("SELECT Pharma_TakeNumber(?, ?) AS Number");
// Each of the program's calls selects a single function's result, which expect() reads as the
// first value of the first row, whatever its alias.
const QString kGiveBack = QStringLiteral("SELECT Pharma_GiveBackNumber(?, ?) AS GivenBack");
const QString kClear = QStringLiteral("SELECT Pharma_ClearPatient(?, ?, ?, ?) AS Result");
const QString kCashGroup = QStringLiteral("SELECT Pharma_RecordCashGroup(?, ?) AS Recorded");
const QString kDeleteLines = QStringLiteral("SELECT Pharma_DeleteLines(?, ?, ?, ?) AS Gone");
// The series id passed to Pharma_TakeNumber and Pharma_GiveBackNumber, and the SeriesID that
// nextChargeSlip reads.
const QString kChargeSlip = QStringLiteral("DispensingChargeSlip");

// A default `shown` (as `{}` at the call sites) stands for a window that shows no number yet.
Call take(const QString& series, const QString& shown, const QString& number) {
    return gives(kTake, {series, shown}, number);
}
// QVariant parameters let a case give back with no series or number at all; the answer is the
// count the function reports, 1 when it gave the number back and 0 when it kept it.
Call givesBack(const QVariant& series, const QVariant& number, int answer) {
    return gives(kGiveBack, {series, number}, answer);
}
// Reads the counter straight from the table, so a case can see whether a take or a give back moved
// it.
Call nextChargeSlip(qint64 next) {
    return gives(QStringLiteral("SELECT NextNumber FROM Inventory.tbPharmaSeries WHERE SeriesID = "
                                "'DispensingChargeSlip'"),
                 {}, next);
}
// A charge line under a slip, as a posting writes it.
Call lineUnder(const QString& slip) {
    // A change rather than a query, so expect() checks the rows inserted, 1; patient 2500002 keeps
    // it apart from ownersLine's 2500001.
    return gives(QStringLiteral("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, "
                                "Quantity) VALUES ('2500002', '10001', ?, 1)"),
                 {slip}, 1);
}

// Calls in one transaction of the program's (committed unless one is refused, which ends it), or
// each on its own outside any.
struct Steps {
    // Run in order; run() stops the case if any call follows one expected to be refused.
    QList<Call> calls;
    // When false, run() opens no db::Transaction for these calls.
    bool inTransaction = true;
};

// run() applies `settings`, then `arrange`, then each of `runs`, then checks `afterwards`, on a
// folder of its own.
struct Case {
    // Handed to SCOPED_TRACE, so each failure names its case.
    const char* what;
    // What the owner arranges first, committed.
    QStringList arrange;
    // Each entry is a separate transaction on the same program connection, so a later run sees
    // what an earlier one committed.
    QList<Steps> runs;
    // What the owner reads afterwards.
    QList<Call> afterwards = {};
    // What the workstation's settings say.
    std::function<void()> settings = {};
};

// The moment the hospital's clock shows in every case: the server's clock 90 s ahead of the
// workstation's.
const QDateTime kWorkstationNow(QDate(2026, 5, 4), QTime(10, 15, 0));
// The workstation's 10:15:00 plus the clock's 90 s gives 10:16:30; the functions that stamp a time
// are held to this value, not the workstation's.
const QString kServerNow = QStringLiteral("2026-05-04 10:16:30");

// The `clock` member is built before each test body runs, so every test, including those that make
// their own TestDataFolder, runs on the fixed moment.
class FunctionCases : public ::testing::Test {
protected:
    // Each case on a hospital of its own.
    void run(const Case& c) {
        // Lasts until run() returns, so every failure from the case's calls carries its name.
        SCOPED_TRACE(c.what);
        // A new data folder per case keeps counters, lines and records from leaking from one case
        // into the next.
        TestDataFolder hospital;
        // Runs before the arrangement and before connect(), so the workstation's settings are
        // written before the program's connection is made.
        if (c.settings)
            c.settings();
        // Through the owner's connection, not the program's, so the arrangement is not part of the
        // program's transactions.
        for (const QString& sql : c.arrange)
            hospital.exec(sql);
        // The program's own connection; `afterwards` reads through the owner's
        // hospital.connection() instead.
        auto program = hospital.connect();
        for (const Steps& r : c.runs) {
            // Left empty for runs outside a transaction; emplace() begins one on the program's
            // connection.
            std::optional<db::Transaction> transaction;
            if (r.inTransaction)
                transaction.emplace(*program);
            bool refused = false;
            for (const Call& call : r.calls) {
                // A fatal assertion returns from run(), so the rest of this case is skipped, but
                // runAll still goes on to the next case.
                ASSERT_FALSE(refused) << "a refusal ends its transaction";
                // Set from what the call is expected to do, before it runs, so the commit below
                // follows the table rather than the outcome.
                refused = !call.refused.isEmpty();
                // expect() catches the AppError of a refused call, so the loop goes on and is
                // stopped above only if another call follows.
                expect(*program, call);
            }
            // A run whose last call is refused is never committed; its transaction is only left to
            // go out of scope.
            if (transaction && !refused)
                transaction->commit();
        }
        // Read after all runs on the owner's connection, so they see only what was committed.
        for (const Call& call : c.afterwards)
            expect(hospital.connection(), call);
    }

    // Adds a non-fatal failure on a mismatch, so one case can report several calls that went
    // wrong.
    static void expect(db::Connection& c, const Call& call) {
        // Kept as a std::string for the failure messages below.
        const std::string sql = call.sql.toStdString();
        try {
            // A query gives the first column of its first row; anything else gives the count
            // execute() returns, e.g. 1 for lineUnder's single insert.
            const QVariant got = call.sql.startsWith(QLatin1String("SELECT"))
                                     ? c.open(call.sql, call.params).value(0, 0)
                                     : QVariant(c.execute(call.sql, call.params));
            // The statement answered but a refusal was expected; the answer it gave is reported.
            if (!call.refused.isEmpty())
                ADD_FAILURE() << sql << ": answered " << got.toString().toStdString()
                              << ", not refused";
            else if (call.answer.isNull())
                EXPECT_TRUE(got.isNull()) << sql << ": " << got.toString().toStdString();
            else
                EXPECT_EQ(got.toString().toStdString(), call.answer.toString().toStdString())
                    << sql;
        } catch (const platform::AppError& e) {
            // Any AppError counts as a refusal; it fails only when none was expected, or when the
            // expected text is not in its description, e.g. "not for ph." matching just the end of
            // the message.
            if (call.refused.isEmpty())
                ADD_FAILURE() << sql << ": " << e.description().toStdString();
            else
                EXPECT_TRUE(e.description().contains(call.refused))
                    << sql << ": " << e.description().toStdString();
        }
    }

    // Cases run in order, each on a folder of its own, so one case's arrangement never reaches
    // another.
    void runAll(const QList<Case>& cases) {
        for (const Case& c : cases)
            run(c);
    }

    // Holds the workstation at kWorkstationNow with the server 90 s ahead.
    support::FixedClock clock{kWorkstationNow, 90};
};

// The charge slips from 90000000; a paid receipt of the pharmacy, 777001.
const QString kCounter =
    QStringLiteral("UPDATE Inventory.tbPharmaSeries SET NextNumber = 90000000 WHERE SeriesID = "
                   "'DispensingChargeSlip'");
// A receipt of patient CASH with ORNumber 777001 and RevenueID PH; TakeNumber copies it with
// "777001" replaced by "90000000", the only place that text occurs, to make a second paid receipt.
const QString kPaidReceipt = QStringLiteral(
    "INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, PatientName, ItemID, Amount, "
    "RevenueID, ORNumber, PaidDate) VALUES ('PH990001', 'CASH', 'WALK-IN, ANA', '10001', 25, "
    "'PH', '777001', '2026-05-03 09:00:00')");
// The owner's own line, under patient 2500001, with RefNum set to the slip number.
QString ownersLine(const QString& slip) {
    return QStringLiteral("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, Quantity) "
                          "VALUES ('2500001', '10001', '%1', 1)")
        .arg(slip);
}
// Marks `number` as taken in `series`, as an earlier take would have left it.
QString recorded(const QString& series, const QString& number) {
    return QStringLiteral(
               "INSERT INTO Inventory.tbPharmaNumbersTaken (SeriesID, Number) VALUES ('%1', '%2')")
        .arg(series, number);
}

// Each case is traced through Pharma_TakeNumber(series, shown) as the program calls it.
TEST_F(FunctionCases, TakeNumber) {
    // From a counter of 90000000, the first take gives 90000000 and moves the counter to 90000001;
    // " dispensingchargeslip " still names the same series, so the next take gives 90000001 and
    // the counter reads 90000002. A shown number below the counter that is free (89999990) is
    // given without moving the counter, while one past it (90000005) or one of another series
    // (CM89999990) makes the take fall back to the counter.
    runAll({
        {"the counter's number, and the counter past it",
         {kCounter},
         {{{take(kChargeSlip, {}, "90000000"), take(" dispensingchargeslip ", {}, "90000001"),
            nextChargeSlip(90000002)}}}},
        {"a number a line holds, or one taken before, is passed by",
         {kCounter, ownersLine("90000000"), recorded(kChargeSlip, "90000001")},
         {{{take(kChargeSlip, {}, "90000002")}}}},
        {"the number the window shows, free and below the counter; the counter stays",
         {kCounter},
         {{{take(kChargeSlip, "89999990", "89999990"), nextChargeSlip(90000000)}}}},
        {"a number the window shows that was taken before and has no line yet is passed by",
         {kCounter, recorded(kChargeSlip, "89999990")},
         {{{take(kChargeSlip, "89999990", "89999991"), nextChargeSlip(90000000)}}}},
        {"a number taken in an earlier transaction, written under nothing, is not given again",
         {kCounter},
         {{{take(kChargeSlip, {}, "90000000")}}, {{take(kChargeSlip, "90000000", "90000001")}}}},
        {"a number the window shows past the counter, or of another series, is not where it "
         "starts",
         {kCounter},
         {{{take(kChargeSlip, "90000005", "90000000"), take(kChargeSlip, "CM89999990", "90000001"),
            nextChargeSlip(90000002)}}}},
        {"no series, or one the hospital has not, is refused",
         {},
         {{{refuses(kTake, {"Nothing", {}}, "Nothing is no number series of the hospital.")}},
          {{refuses(kTake, {QVariant(), QVariant()},
                    "No number series was named: a number is taken from one of the hospital's "
                    "(DispensingChargeSlip, CreditMemo, AdjustmentSlip, CashInvoice, Assessment, "
                    "OutsideMedicine, OutPatient, Receipt).")}},
          {{refuses(kTake, {"  ", {}}, "No number series was named")}},
          {{refuses(kTake, {"Receipt", QVariant()},
                    "(none) is no paid receipt of the pharmacy")}}}},
        {"a number of the stock card's slips taken in one series is taken in no other",
         {kCounter, kPaidReceipt,
          QString(kPaidReceipt).replace(QLatin1String("777001"), QLatin1String("90000000")),
          recorded("Receipt", "90000000"), recorded(kChargeSlip, "777001")},
         {{{take(kChargeSlip, {}, "90000001")}},
          {{refuses(kTake, {"Receipt", "777001"},
                    "Receipt 777001 cannot be replaced: its number was taken for another posting "
                    "(DispensingChargeSlip). Nothing was saved.")}}}},
        {"every counter's numbers in their form",
         {QStringLiteral("UPDATE Inventory.tbPharmaSeries SET NextNumber = 700000 WHERE SeriesID "
                         "IN ('CreditMemo', 'AdjustmentSlip')"),
          QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = 90000000"),
          QStringLiteral("UPDATE Billing.tbAssessmentNum SET AssessmentNum = 900000"),
          QStringLiteral("DELETE FROM Inventory.tbInvOutsideMedsChargeSlip"),
          QStringLiteral("INSERT INTO Inventory.tbInvOutsideMedsChargeSlip (ChargeslipNumber) "
                         "VALUES (90000)"),
          QStringLiteral("UPDATE Patient_Data.tbOPDNumber SET LastNumber = 90000")},
         {{{take("CreditMemo", {}, "CM700000"), take("AdjustmentSlip", {}, "AS700000"),
            take("CashInvoice", {}, "PH90000000"), take("Assessment", {}, "PH900000"),
            take("OutsideMedicine", {}, "OM90001"), take("OutPatient", {}, "90001B"),
            gives(QStringLiteral("SELECT Pharma_TakeOPDNumber() AS IdNum"), {}, 90002)}}}},
        {"a receipt paid at the pharmacy is taken, again while nothing stands under it",
         {kPaidReceipt},
         {{{take("Receipt", " 777001 ", "777001")}}, {{take("Receipt", "777001", "777001")}}}},
        {"a receipt not paid, or replaced already, is refused",
         {kPaidReceipt, ownersLine("777001")},
         {{{refuses(kTake, {"Receipt", "777002"}, "777002 is no paid receipt of the pharmacy")}},
          {{refuses(kTake, {"Receipt", "777001"},
                    "Receipt 777001 was already replaced by another workstation.")}}}},
    });
}

// Each case traces Pharma_GiveBackNumber against the counter that Pharma_TakeNumber moved.
TEST_F(FunctionCases, GiveBackNumber) {
    // After takes of 90000000 and 90000001 the counter is 90000002; giving back 90000000 answers 1
    // but leaves the counter alone, since it is not the number just below, and 90000000 can be
    // taken again when the window shows it. A give back outside a transaction answers 0, and a
    // receipt given back twice answers 1 and then 0.
    runAll({
        {"a number the transaction took and wrote nothing under: the series is as it was",
         {kCounter},
         {{{take(kChargeSlip, {}, "90000000"), givesBack(kChargeSlip, "90000000", 1),
            nextChargeSlip(90000000), take(kChargeSlip, {}, "90000000")}}}},
        {"a number a line stands under is kept",
         {kCounter},
         {{{take(kChargeSlip, {}, "90000000"), lineUnder("90000000"),
            givesBack(kChargeSlip, "90000000", 0), nextChargeSlip(90000001),
            take(kChargeSlip, "90000000", "90000001")}}}},
        {"a number an earlier transaction took is kept",
         {kCounter},
         {{{take(kChargeSlip, {}, "90000000")}},
          {{givesBack(kChargeSlip, "90000000", 0), nextChargeSlip(90000001),
            take(kChargeSlip, "90000000", "90000001")}}}},
        {"the counter goes back only from the number after the one given back",
         {kCounter},
         {{{take(kChargeSlip, {}, "90000000"), take(kChargeSlip, {}, "90000001"),
            givesBack(kChargeSlip, "90000000", 1), nextChargeSlip(90000002),
            take(kChargeSlip, {}, "90000002"), take(kChargeSlip, "90000000", "90000000")}}}},
        {"any other call does nothing",
         {kCounter},
         {{{givesBack(QVariant(), QVariant(), 0), givesBack("Nothing", "90000000", 0),
            givesBack(kChargeSlip, "90000000", 0), nextChargeSlip(90000000)}},
          {{take(kChargeSlip, {}, "90000000"), givesBack(kChargeSlip, "90000000", 0)}, false}}},
        {"a receipt the transaction took",
         {kPaidReceipt},
         {{{take("Receipt", "777001", "777001"), givesBack("Receipt", "777001", 1),
            givesBack("Receipt", "777001", 0)}}}},
    });
}

// An admission with a discharge notice and one request to the pharmacy, its status `status`.
QStringList admission(const QString& id, const char* status) {
    // The request number comes from the id's last six digits plus 990000: "2599901" gives 599901 +
    // 990000 = 1589901; the second arg() call fills %2 and %3 with the id and the status.
    return {QStringLiteral("INSERT INTO Station.tbDischargeNotice (IDNum, NoticeDate) VALUES "
                           "('%1', '2026-05-04 08:00:00')")
                .arg(id),
            QStringLiteral("INSERT INTO Station.tbnursecommunicationfile (RequestNum, IdNum, "
                           "ItemID, Quantity, RevenueID, RecordStatus) VALUES (%1, '%2', '10001', "
                           "1, 'PH', '%3')")
                .arg(id.right(6).toInt() + 990000)
                .arg(id, QLatin1String(status))};
}

TEST_F(FunctionCases, ClearPatient) {
    // Employee 1001 and remarks "ok" are fixed, so the clearance record can be checked as one line
    // of text.
    const auto clear = [](const QString& id, const QVariant& department, int answer) {
        return gives(kClear, {id, department, "1001", "ok"}, answer);
    };
    // Expects the record stamped with the server's time, "PH 1001 2026-05-04 10:16:30 ok", not the
    // workstation's 10:15:00.
    const auto clearance = [](const QString& id) {
        return gives(QStringLiteral("SELECT RevenueID || ' ' || UserID || ' ' || ClearDate || ' ' "
                                    "|| ClearRemarks FROM Billing.tbClearance WHERE IDNum = ?"),
                     {id}, QStringLiteral("PH 1001 %1 ok").arg(kServerNow));
    };
    // A count of 0 shows that the call wrote no clearance for the admission.
    const auto none = [](const QString& id) {
        return gives(QStringLiteral("SELECT count(*) FROM Billing.tbClearance WHERE IDNum = ?"),
                     {id}, 0);
    };
    // The answers are the function's codes as the cases hold them: 0 when it clears, 2 when the
    // admission is cleared already, 1 with a request still pending (status P) and 3 with no
    // discharge notice. A null department and " PH " are both accepted, but "ph" is refused, and
    // each refusal stands in a run of its own because a refusal ends its transaction.
    runAll({
        {"noticed, nothing pending: cleared by the hospital's clock, once",
         admission("2599901", "I"),
         {{{clear("2599901", "PH", 0), clear("2599901", QVariant(), 2)}}},
         {clearance("2599901")}},
        {"requests pending, or no notice: nothing written",
         admission("2599902", "P"),
         {{{clear("2599902", " PH ", 1), clear("2599903", "PH", 3)}}},
         {none("2599902"), none("2599903")}},
        {"for the pharmacy alone",
         admission("2599904", "I"),
         {{{refuses(kClear, {"2599904", "NS", "1001", "ok"},
                    "A pharmacy workstation clears patients for the pharmacy (PH) alone, not "
                    "for NS.")}},
          {{refuses(kClear, {"2599904", "ph", "1001", "ok"}, "not for ph.")}}},
         {none("2599904")}},
    });
}

TEST_F(FunctionCases, RecordCashGroup) {
    // The counters begin at drug 5, non-drug 7 on 2026-05-03, and no cash report date after that
    // day remains.
    const QStringList groups = {
        QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = 90000000, "
                       "DrugNumber = 5, NonDrugNumber = 7, GroupDate = '2026-05-03'"),
        QStringLiteral("DELETE FROM Inventory.tbPharmaCashReportDate WHERE ReportDate > "
                       "'2026-05-03'")};
    // What a CashInvoice take gives once CashNumber is 90000000.
    const QString slip = QStringLiteral("PH90000000");
    // Reads the drug and non-drug counters and their day as one line of text.
    const auto numbers = [](const char* expected) {
        return gives(QStringLiteral("SELECT DrugNumber || ' ' || NonDrugNumber || ' ' || "
                                    "GroupDate FROM Inventory.tbPharmaCashNumbers"),
                     {}, QLatin1String(expected));
    };
    // Captures `slip` by reference; it is read only while runAll runs within this test.
    const auto group = [&](const char* expected) {
        return gives(QStringLiteral("SELECT DrugGroup || ' ' || NonDrugGroup || ' ' || ReportDate "
                                    "|| ' ' || TransDate FROM Inventory.tbPharmaCashNumberGroup "
                                    "WHERE CISlip = ?"),
                     {slip}, QLatin1String(expected));
    };
    // Recording on 2026-05-04, a day after the counters' 2026-05-03, moves both on (5 to 6, 7 to
    // 8) and sets their day; recording again that day leaves 6 8, and the group row carries the
    // server's 10:16:30. Refused calls leave the counters at 5 7 2026-05-03.
    runAll({
        {"the hospital's day begins its groups; the same day keeps them",
         groups,
         {{{take("CashInvoice", {}, slip), gives(kCashGroup, {slip, "2026-05-04"}, 1),
            numbers("6 8 2026-05-04"), gives(kCashGroup, {slip, "2026-05-04"}, 1),
            numbers("6 8 2026-05-04")}}},
         {group("PH6 SC8 2026-05-04 2026-05-04 10:16:30")}},
        {"a day past the hospital's and the cashiers', or no day, is refused",
         groups,
         {{{take("CashInvoice", {}, slip),
            refuses(kCashGroup, {slip, "2026-05-05"},
                    "The cash report date 2026-05-05 is past the current one, 2026-05-04.")}},
          {{take("CashInvoice", {}, slip),
            refuses(kCashGroup, {slip, "tomorrow"},
                    "The cash report date tomorrow is not a day written yyyy-mm-dd.")}}},
         {numbers("5 7 2026-05-03")}},
        {"a slip the sale did not take, or took in another transaction, is refused",
         groups,
         {{{refuses(kCashGroup, {slip, "2026-05-04"}, "The cash slip PH90000000 was not taken")}},
          {{take("CashInvoice", {}, slip)}},
          {{refuses(kCashGroup, {slip, "2026-05-04"}, "The cash slip PH90000000 was not taken")}}},
         {numbers("5 7 2026-05-03")}},
    });
}

TEST_F(FunctionCases, DeleteLines) {
    // A print line of user 1001 for slip 90000000, the item bound per call so two distinct lines
    // can be written.
    const QString print = QStringLiteral(
        "INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, IdNum, ItemID, Quantity) "
        "VALUES ('1001', '90000000', '2500002', ?, 1)");
    // %1 is filled with the line's Status: NULL in one case, 'A' in the other.
    const QString outside = QStringLiteral(
        "INSERT INTO Inventory.tbinvOutSideMedsStockCard (Refnum, Idnum, Itemid, Quantity, "
        "Status) VALUES ('OM990001', '2500002', 'X1', 1, %1)");
    // Counts the lines of patient 2500002 under either reference in the named table, to see what
    // the delete left.
    const auto lines = [](const char* table, int count) {
        return gives(QStringLiteral("SELECT count(*) FROM %1 WHERE IdNum = '2500002' AND RefNum "
                                    "IN ('90000000', 'OM990001')")
                         .arg(QLatin1String(table)),
                     {}, count);
    };
    // The first argument names the kind of line; ChargePrint deletes both print lines and answers
    // 2, and an OutsideMeds line with no status answers 1 and is gone. One with status 'A' is
    // refused and stays, as is an unknown kind.
    runAll({
        {"the workstation's print lines of a slip",
         {},
         {{{gives(print, {"10001"}, 1), gives(print, {"10002"}, 1),
            gives(kDeleteLines, {"ChargePrint", "1001", "2500002", "90000000"}, 2)}}},
         {lines("Inventory.tbPharmaChargePrint", 0)}},
        {"outside medicines the ward has not given go; given, they stay",
         {outside.arg(QStringLiteral("NULL"))},
         {{{gives(kDeleteLines, {"OutsideMeds", "OM990001", "2500002", QVariant()}, 1)}}},
         {lines("Inventory.tbinvOutSideMedsStockCard", 0)}},
        {"outside medicines the ward gave stay",
         {outside.arg(QStringLiteral("'A'"))},
         {{{refuses(kDeleteLines, {"OutsideMeds", "OM990001", "2500002", QVariant()},
                    "Item already administered. Can't cancel transaction.")}},
          {{refuses(kDeleteLines, {"Nothing", "1", "2", "3"}, "No work lines of the kind")}}},
         {lines("Inventory.tbinvOutSideMedsStockCard", 1)}},
    });
}

// Both cases run outside a transaction (false), so no write lock is taken around the reads.
TEST_F(FunctionCases, HostIdAndTheHospitalsClock) {
    // " PHARMACY-WORKSTATION-3" is trimmed and cut to its first ten characters, "PHARMACY-W"; the
    // last query, with no FROM, counts 1 only when Getdate()'s first ten characters equal the day.
    runAll({
        {"the workstation's id, cut to ten characters, and the server's clock",
         {},
         {{{gives(QStringLiteral("SELECT Host_ID() AS HostID"), {}, "PHARMACY-W"),
            gives(QStringLiteral("SELECT Getdate() AS ServerDate"), {}, kServerNow),
            gives(QStringLiteral("SELECT count(*) AS Today WHERE substr(Getdate(), 1, 10) = ?"),
                  {"2026-05-04"}, 1)},
           false}},
         {},
         [] {
             // Saved before the program connects, since run() calls `settings` before connect().
             platform::settings::SaveSetting(QStringLiteral("Workstation"),
                                             QStringLiteral("HostID"),
                                             QStringLiteral(" PHARMACY-WORKSTATION-3"));
         }},
        {"the regulated items' query of the locations given, quotes and all",
         {},
         {{{gives(QStringLiteral("SELECT Fn_Inv_PDEASQL(?) AS PDEA"), {"('20','1''7')"},
                  "SELECT b.ItemID, b.ItemName, b.ItemDesc FROM Inventory.tbInvMaster b WHERE "
                  "b.PDEA = 1 AND EXISTS (SELECT 1 FROM Inventory.tbinvent c WHERE c.ItemID = "
                  "b.ItemID AND c.LocationID IN ('20','1''7'))")},
           false}}},
    });
}

// The password check as the log-on asks it: the challenge, the answer and the verdict.
TEST_F(FunctionCases, CheckPassword) {
    // Built by hand, not through run(), since the check goes through suite::checkPassword rather
    // than one statement.
    TestDataFolder hospital;
    // The second value, "15", is the one checkPassword is given below; the check with "16" is not
    // accepted.
    hospital.addEmployee("7101", "15", "SECRET", "CRUZ, ANA", "AC");
    auto program = hospital.connect();
    const auto check = [&](const QString& employee, const QString& password) {
        // The password is enciphered by the folder before it is sent, as the log-on sends it.
        return suite::checkPassword(*program, employee, "15", hospital.encipher(password));
    };
    EXPECT_EQ(check("7101", "SECRET").result, suite::PasswordCheck::Result::Accepted);
    EXPECT_NE(check("7101", "WRONG").result, suite::PasswordCheck::Result::Accepted);
    EXPECT_NE(check("7102", "SECRET").result, suite::PasswordCheck::Result::Accepted);
    EXPECT_NE(suite::checkPassword(*program, "7101", "16", hospital.encipher("SECRET")).result,
              suite::PasswordCheck::Result::Accepted);
    // Guessed again and again, the employee is held: the right password too, for a while.
    for (int i = 0; i < hospitaldb::passwordguard::kRefuseAfter; ++i)
        check("7101", "GUESS");
    // After kRefuseAfter wrong guesses in a row, even the right password is refused, and with a
    // message.
    const suite::PasswordCheck held = check("7101", "SECRET");
    EXPECT_EQ(held.result, suite::PasswordCheck::Result::Refused);
    EXPECT_FALSE(held.message.isEmpty());
}

// The hospital's write lock as the program takes it (on a server Pharma_WriteLock, and
// Pharma_TryWriteLock while it waits): one transaction at a time; a save that will not wait for
// another's is cancelled, and begins once that one has ended.
TEST_F(FunctionCases, WriteLockAndTryWriteLock) {
    // One folder with two connections of the program, so both compete for the same write lock.
    TestDataFolder hospital;
    auto first = hospital.connect();
    auto second = hospital.connect();
    // Limits how long the second connection's statements may wait.
    second->setCommandTimeout(5);
    int told = 0;
    // The handler is called when a connection would wait for the lock; counting its calls shows
    // whether the second connection had to wait.
    const support::LockWaitHandling giveUp(
        [&](db::LockWait& wait) {
            ++told;
            // The first connection still holds the lock, so a take that will not wait cannot get
            // it.
            EXPECT_FALSE(wait.take(0));
            // Returning false declines to wait, which makes the waiting transaction fail.
            return false;
        },
        0);
    {
        db::Transaction holding(*first);
        try {
            // The transaction's constructor is where the lock is taken, so the refusal is thrown
            // here, not at a later statement.
            db::Transaction waiting(*second);
            ADD_FAILURE() << "two transactions held the hospital's write lock at once";
        } catch (const platform::AppError& e) {
            // Declining to wait cancels the save with kSaveCancelled rather than timing out.
            EXPECT_EQ(e.number(), platform::AppError::kSaveCancelled)
                << e.description().toStdString();
        }
        // Ends the first transaction, so the lock is free for the second.
        holding.commit();
    }
    // The handler was called once, for the single blocked attempt.
    EXPECT_EQ(told, 1);
    // Begins without waiting now that the lock is free, so the count stays 1.
    db::Transaction after(*second);
    after.commit();
    EXPECT_EQ(told, 1);
}

// A number taken outside a transaction on a data folder while another connection's posting holds
// the number, not yet committed: the take's search reads before it holds the hospital's write
// lock (a statement that reads takes none; the take's first write takes it, and waits there),
// and finds the number free. Once the posting has committed, the take meets its record of the
// number and is refused: the number is given once. (A server's take waits on the counter first.)
TEST_F(FunctionCases, ATakeThatMeetsItsNumberTakenMeanwhileIsRefused) {
    if (support::testEngine() != db::Engine::SQLite)
        GTEST_SKIP() << "the embedded engine's stand-in";
    TestDataFolder hospital;
    hospital.exec(kCounter);
    auto posting = hospital.connect();
    auto outside = hospital.connect();
    std::promise<void> waits;
    std::atomic<bool> told = false;
    // The first call releases the main thread through `waits`; the exchange ensures that
    // set_value, which may be called only once, runs only once.
    const support::LockWaitHandling heard(
        [&](db::LockWait& wait) {
            if (!told.exchange(true))
                waits.set_value();
            // Waits on the lock, and its result decides whether the take goes on.
            return wait.take(60000);
        },
        0);
    // The posting's transaction stays open, holding number 90000000 without committing it.
    std::optional<db::Transaction> holding(std::in_place, *posting);
    EXPECT_EQ(posting->open(kTake, {kChargeSlip, QString()}).value(0, 0).toString(), "90000000");
    // The second take runs on its own thread, as it blocks on the lock; a refusal is turned into
    // text so the future carries it.
    std::future<QString> taken = std::async(std::launch::async, [&] {
        try {
            return outside->open(kTake, {kChargeSlip, QString()}).value(0, 0).toString();
        } catch (const platform::AppError& e) {
            return QStringLiteral("refused: ") + e.description();
        }
    });
    // Once the handler has run, the outside take has made its search and is stalled on the lock.
    ASSERT_TRUE(support::waitFor(waits.get_future(),
                                 QStringLiteral("the take outside a transaction to wait for the "
                                                "write lock")));
    // Commits the posting and destroys its transaction, letting the stalled take go on to meet the
    // committed record.
    holding->commit();
    holding.reset();
    ASSERT_TRUE(support::waitFor(taken, QStringLiteral("the take outside a transaction")));
    // The number is given once: the take that found it free before the commit is refused after it.
    EXPECT_EQ(taken.get(), "refused: The number 90000000 of the series DispensingChargeSlip was "
                           "taken already.");
}

// The table holds a case of every function the hospital registers.
TEST_F(FunctionCases, EveryRegisteredFunctionHasItsCases) {
    hospitaldb::registerStandIns();
    // Every name the cases call, lowercased.
    const QSet<QString> held = {"host_id",
                                "getdate",
                                "pharma_takenumber",
                                "pharma_givebacknumber",
                                "fn_inv_pdeasql",
                                "pharma_deletelines",
                                "pharma_clearpatient",
                                "pharma_takeopdnumber",
                                "pharma_recordcashgroup",
                                "pharma_passwordchallenge",
                                "pharma_passwordanswer",
                                "pharma_checkpassword"};
    QSet<QString> registered;
    // Lowercased, so the case of a registered name does not matter; only an added or dropped
    // function makes the sets differ.
    for (const auto& f : db::Registry::functions())
        registered.insert(f.name.toLower());
    // Two sets compared whole: a function registered without cases here, or one here no longer
    // registered, fails.
    EXPECT_EQ(registered, held);
}

} // namespace functioncases
} // namespace
