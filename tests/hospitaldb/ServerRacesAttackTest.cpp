// Two workstations with log-ins of their own on the test server race at each of the hospital's
// functions that take or change something: the hostile one begins a transaction of its own
// (without the hospital's write lock, which a workstation need not take) and changes what the
// function judges, while the other's save calls the function and waits for it. Each test fails
// when the function judged before its wait: the other's save then went on with what the hostile
// one changed under it.

#include "WorkstationAttacker.h"
#include "hospitaladmin/HospitalCheck.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "support/Waits.h"

#include <functional>
#include <future>
#include <gtest/gtest.h>

namespace {

using attacker::expectRefused;
using attacker::take;

class ServerRacesAttack : public attacker::TwoWorkstations {
protected:
    // What the other workstation's save got: its answer, or "refused: " and the words it was
    // refused with.
    struct Raced {
        bool waited = false;
        QString got;
    };

    // Runs the other's `save` on a thread of its own while the hostile workstation holds its open
    // transaction; once the save is seen waiting on a lock, `release` ends the hostile one's.
    Raced race(const std::function<QString()>& save, const std::function<void()>& release) {
        const qint64 pid = other.c->open("SELECT pg_backend_pid()").value(0, 0).toLongLong();
        auto watcher = db::Connection::openServer(ownerUrl());
        std::future<QString> done = std::async(std::launch::async, [&save] {
            try {
                return save();
            } catch (const platform::AppError& e) {
                return QStringLiteral("refused: ") + e.description();
            }
        });
        Raced raced;
        raced.waited = support::seenBeforeItEnds(
            done,
            [&] {
                return watcher
                           ->open("SELECT count(*) FROM pg_stat_activity WHERE pid = ? AND "
                                  "wait_event_type = 'Lock'",
                                  {pid})
                           .value(0, 0)
                           .toInt() == 1;
            },
            QStringLiteral("the other's save to wait for the hostile transaction"));
        release();
        if (support::waitFor(done, QStringLiteral("the other's save")))
            raced.got = done.get();
        return raced;
    }
    static void lineUnder(db::Connection& c, const QString& slip) {
        c.execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, Quantity) VALUES "
                  "('2500002', '10001', ?, 1)",
                  {slip});
    }
    // What a replacement of a walk-in's receipt of 1 of item 10001 for 25.00 takes back of it.
    static void takeBackUnder(db::Connection& c, const QString& receipt) {
        c.execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, PatientType, "
                  "Quantity, Amount) VALUES ('CASH', '10001', ?, 'O', 1, -25)",
                  {receipt});
    }
    // A save of the other's, as the program saves: one transaction under the write lock.
    QString save(const std::function<QString(db::Connection&)>& work) {
        db::Transaction posting(*other.c);
        const QString got = work(*other.c);
        posting.commit();
        return got;
    }
    qint64 nextChargeSlip() {
        return scalar("SELECT NextNumber FROM Inventory.tbPharmaSeries WHERE SeriesID = "
                      "'DispensingChargeSlip'")
            .toLongLong();
    }
};

// One receipt replaced twice: both take it back, the hostile one first, and write their
// replacement's lines under it. The other waits for the hostile one, then is refused as replaced
// already, and writes nothing; `check` finds one workstation's lines under the receipt.
TEST_F(ServerRacesAttack, AReceiptIsReplacedOnce) {
    owner().execute("INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, PatientName, ItemID, "
                    "Quantity, Amount, RevenueID, ORNumber, PaidDate) VALUES ('PH990001', 'CASH', "
                    "'WALK-IN, ANA', '10001', 1, 25, 'PH', '482112', '2026-05-03 09:00:00')");
    hostile.c->executeScript("BEGIN");
    EXPECT_EQ(take(*hostile.c, "Receipt", "482112"), "482112");
    const Raced raced = race(
        [&] {
            return save([](db::Connection& c) {
                const QString receipt = take(c, "Receipt", "482112");
                takeBackUnder(c, receipt);
                return receipt;
            });
        },
        [&] {
            takeBackUnder(*hostile.c, "482112");
            hostile.c->executeScript("COMMIT");
        });
    EXPECT_TRUE(raced.waited);
    EXPECT_EQ(raced.got,
              "refused: Receipt 482112 was already replaced by another workstation. Nothing was "
              "saved.");
    EXPECT_EQ(recorded(other.logIn, "tbinvstockcard").size(), 0);
    for (const hospitaldb::CheckFinding& f : hospitaldb::checkHospital(owner()).findings)
        EXPECT_FALSE(f.text.contains("482112")) << f.text.toStdString();
}

// The next charge slip: the other waits on the series while the hostile one holds its number,
// and takes the one after it. A number the hostile one took and gave back is the other's.
TEST_F(ServerRacesAttack, ATakerWaitsForTheSeriesAndCountsWhatItsHolderDid) {
    const qint64 next = nextChargeSlip();
    const QString held = QString::number(next).rightJustified(8, QLatin1Char('0'));
    const QString after = QString::number(next + 1).rightJustified(8, QLatin1Char('0'));
    const auto saveACharge = [&] {
        return save([](db::Connection& c) {
            const QString slip = take(c, "DispensingChargeSlip");
            lineUnder(c, slip);
            return slip;
        });
    };
    hostile.c->executeScript("BEGIN");
    EXPECT_EQ(take(*hostile.c, "DispensingChargeSlip"), held);
    Raced raced = race(saveACharge, [&] {
        lineUnder(*hostile.c, held);
        hostile.c->executeScript("COMMIT");
    });
    EXPECT_TRUE(raced.waited);
    EXPECT_EQ(raced.got, after);

    const QString third = QString::number(next + 2).rightJustified(8, QLatin1Char('0'));
    hostile.c->executeScript("BEGIN");
    EXPECT_EQ(take(*hostile.c, "DispensingChargeSlip"), third);
    EXPECT_EQ(hostile.c->open("SELECT Pharma_GiveBackNumber('DispensingChargeSlip', ?)", {third})
                  .value(0, 0)
                  .toInt(),
              1);
    raced = race(saveACharge, [&] { hostile.c->executeScript("COMMIT"); });
    EXPECT_TRUE(raced.waited);
    EXPECT_EQ(raced.got, third);
    EXPECT_EQ(nextChargeSlip(), next + 3);
}

// One number of the stock card's slip column taken in two series: a paid receipt whose OR number
// (a cashier's system gives any) is the next charge slip. The hostile workstation takes the one,
// the receipt or the slip, and the other's save the other, waiting for it; the hostile one writes
// its line and commits. A charge then passes the receipt's number by, a replacement of the
// receipt is refused: every number's lines are one posting's, and the check finds none of several
// patients or workstations.
TEST_F(ServerRacesAttack, ANumberOfOneColumnIsTakenOnceWhateverItsSeries) {
    const QString receipt = QStringLiteral("Receipt");
    // A line under the number as its series' posting writes it: a replacement's, taking an item
    // of the walk-in's receipt back, or a charge.
    const auto lineOf = [&](db::Connection& c, const QString& series, const QString& number) {
        if (series == receipt)
            takeBackUnder(c, number);
        else
            lineUnder(c, number);
    };
    const struct {
        QString held;  // the hostile one's series, taken first
        QString taken; // the other's
        QString got;   // what the other's save gets ("%1": the number); empty: the one after it
    } rounds[] = {
        {receipt, "DispensingChargeSlip", {}},
        {"DispensingChargeSlip", receipt,
         "refused: Receipt %1 cannot be replaced: its number was taken for another posting "
         "(DispensingChargeSlip). Nothing was saved."},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.held.toStdString());
        const qint64 next = nextChargeSlip();
        const QString number = QString::number(next).rightJustified(8, QLatin1Char('0'));
        owner().execute("INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, PatientName, "
                        "ItemID, Quantity, Amount, RevenueID, ORNumber, PaidDate) VALUES "
                        "('PH990003', 'CASH', 'WALK-IN, ANA', '10001', 1, 25, 'PH', ?, "
                        "'2026-05-03 09:00:00')",
                        {number});
        hostile.c->executeScript("BEGIN");
        EXPECT_EQ(take(*hostile.c, round.held, number), number);
        const Raced raced = race(
            [&] {
                return save([&](db::Connection& c) {
                    const QString taken = take(c, round.taken, number);
                    lineOf(c, round.taken, taken);
                    return taken;
                });
            },
            [&] {
                lineOf(*hostile.c, round.held, number);
                hostile.c->executeScript("COMMIT");
            });
        EXPECT_TRUE(raced.waited);
        EXPECT_EQ(raced.got, round.got.isEmpty()
                                 ? QString::number(next + 1).rightJustified(8, QLatin1Char('0'))
                                 : round.got.arg(number));
    }
    for (const hospitaldb::CheckFinding& f : hospitaldb::checkHospital(owner()).findings)
        EXPECT_FALSE(f.text.contains("several patients or workstations: ")) << f.text.toStdString();
}

// An out-patient number the hostile one took and commits without a visit under it: the other,
// which waited for it, passes it by.
TEST_F(ServerRacesAttack, AnOutPatientNumberTakenIsPassedBy) {
    hostile.c->executeScript("BEGIN");
    const qint64 held =
        hostile.c->open("SELECT Pharma_TakeOPDNumber() AS IdNum").value(0, 0).toLongLong();
    const Raced raced = race(
        [&] {
            return save([](db::Connection& c) {
                return c.open("SELECT Pharma_TakeOPDNumber() AS IdNum").value(0, 0).toString();
            });
        },
        [&] { hostile.c->executeScript("COMMIT"); });
    EXPECT_TRUE(raced.waited);
    EXPECT_EQ(raced.got, QString::number(held + 1));
}

// A clearance while the hostile workstation makes one of the patient's requests pending again
// (a revoke, in a transaction that did not take the write lock): the clearance waits for it, and
// then finds the request pending instead of clearing.
TEST_F(ServerRacesAttack, AClearanceSeesARequestMadePendingMeanwhile) {
    owner().execute("INSERT INTO Station.tbDischargeNotice (IDNum, NoticeDate) VALUES ('2599801', "
                    "'2026-05-04 08:00:00')");
    owner().execute("INSERT INTO Station.tbnursecommunicationfile (RequestNum, IdNum, ItemID, "
                    "Quantity, RevenueID, RecordStatus) VALUES (1599801, '2599801', '10001', 1, "
                    "'PH', 'I')");
    hostile.c->executeScript("BEGIN");
    EXPECT_EQ(hostile.c->execute("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'P' "
                                 "WHERE RequestNum = 1599801"),
              1);
    const Raced raced = race(
        [&] {
            return other.c
                ->call("Inventory.Pharma_ClearPatientForDischarge", {"2599801", "PH", "1001", ""})
                .value(0, 0)
                .toString();
        },
        [&] { hostile.c->executeScript("COMMIT"); });
    EXPECT_TRUE(raced.waited);
    EXPECT_EQ(raced.got, "1") << "requests pending";
    EXPECT_EQ(scalar("SELECT count(*) FROM Billing.tbClearance WHERE IDNum = '2599801'").toInt(),
              0);
}

// Two cash sales of a later report date, the hostile one first: the other waits for it and joins
// the groups it began instead of beginning the next ones.
TEST_F(ServerRacesAttack, ACashGroupIsBegunOnce) {
    owner().execute("UPDATE Inventory.tbPharmaCashNumbers SET DrugNumber = 5, NonDrugNumber = 7, "
                    "GroupDate = '2099-01-01'");
    owner().execute("INSERT INTO Inventory.tbPharmaCashReportDate (ReportDate, Status) VALUES "
                    "('2099-01-02', 'O')");
    const auto group = [](db::Connection& c) {
        const QString slip = take(c, "CashInvoice");
        c.open("SELECT Pharma_RecordCashGroup(?, '2099-01-02') AS Recorded, Host_ID() AS HostID",
               {slip});
        return slip;
    };
    hostile.c->executeScript("BEGIN");
    const QString first = group(*hostile.c);
    const Raced raced =
        race([&] { return save(group); }, [&] { hostile.c->executeScript("COMMIT"); });
    EXPECT_TRUE(raced.waited);
    EXPECT_EQ(scalar("SELECT string_agg(DrugGroup || ' ' || NonDrugGroup, ', ' ORDER BY CISlip) "
                     "FROM Inventory.tbPharmaCashNumberGroup WHERE CISlip IN (?, ?)",
                     {first, raced.got})
                  .toString(),
              "PH6 SC8, PH6 SC8");
}

// Outside medicines the ward gives (the owner's system) while the other cancels them: the cancel
// waits, and then refuses with the window's words.
TEST_F(ServerRacesAttack, ACancelSeesTheWardGiveMeanwhile) {
    owner().execute("INSERT INTO Inventory.tbinvOutSideMedsStockCard (Refnum, Idnum, Itemid, "
                    "Quantity) VALUES ('OM990001', '2500002', 'X1', 1)");
    auto ward = db::Connection::openServer(ownerUrl());
    ward->executeScript("BEGIN");
    ward->execute("UPDATE Inventory.tbinvOutSideMedsStockCard SET Status = 'A' WHERE Refnum = "
                  "'OM990001'");
    const Raced raced = race(
        [&] {
            return save([](db::Connection& c) {
                return c
                    .open("SELECT Pharma_DeleteLines('OutsideMeds', 'OM990001', '2500002', NULL)")
                    .value(0, 0)
                    .toString();
            });
        },
        [&] { ward->executeScript("COMMIT"); });
    EXPECT_TRUE(raced.waited);
    EXPECT_EQ(raced.got, "refused: Item already administered. Can't cancel transaction.");
}

// The hostile workstation reads in a transaction that sees nothing saved after its first read
// (REPEATABLE READ or SERIALIZABLE), where a function's look after its wait would not see what
// the others saved: every function that takes or changes something refuses to run there.
TEST_F(ServerRacesAttack, NoFunctionJudgesOnAnEarlierPicture) {
    for (const char* call : {"SELECT Pharma_TakeNumber('DispensingChargeSlip', '')",
                             "SELECT Pharma_ClearPatient('2500002', 'PH', '1001', '')",
                             "SELECT Pharma_RecordCashGroup('PH1', '2099-01-02')",
                             "SELECT Pharma_DeleteLines('OutsideMeds', 'OM1', '2500002', NULL)"}) {
        for (const char* isolation : {"REPEATABLE READ", "SERIALIZABLE"}) {
            hostile.c->executeScript(
                QStringLiteral("BEGIN ISOLATION LEVEL %1; SELECT 1").arg(QLatin1String(isolation)));
            expectRefused(*hostile.c, QString::fromLatin1(call), {}, "25000", "READ COMMITTED");
            hostile.c->executeScript("ROLLBACK");
        }
    }
}

} // namespace
