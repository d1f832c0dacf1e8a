// Two workstations with log-ins of their own on the test server, one of them hostile: each test
// attacks what the other needs next, with the hostile log-in's own rights (a column that names a
// workstation, a number the other takes next, a row of one that the other reads, the record of a
// change, the owner's rename of a log-in); it fails when the attack works.

#include "WorkstationAttacker.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaldb/WorkstationWritesModule.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

namespace {

using attacker::expectNoRight;
using attacker::expectRefused;
using support::kWorkstationGroup;

class ServerColumnsAttack : public attacker::TwoWorkstations {
protected:
    // The other's income summary for the days of the range ("mm/dd/yyyy"), as its report window
    // rebuilds it.
    void summarise(const QString& from, const QString& to) {
        db::Transaction rebuild(*other.c);
        other.c->call("Inventory.PharmaIncomeSummary_Delete");
        other.c->call("Inventory.PharmaIncomeSummary_Load", {from, to});
        other.c->call("Inventory.PharmaIncomeSummary_Load_Two", {from, to});
        rebuild.commit();
    }
    int count(const QString& sql, const QVariantList& values = {}) {
        return scalar(sql, values).toInt();
    }
};

// 1. Columns that name a workstation, written by another: the hostile workstation plants a year
// of the other's income-summary days, and lines, previews, outside medicines and print lines
// under the other's host (in any case of its letters). Each is refused, naming the host; a line
// it writes without a host takes its own. The days it summarises under its own host neither stop
// the other's summary nor tell which days the other summarised.
TEST_F(ServerColumnsAttack, AColumnThatNamesAWorkstationNamesTheLogInsOwn) {
    summarise("12/14/2026", "12/20/2026");
    const int summarised = count(
        "SELECT count(*) FROM Inventory.tbPharmaIncomeSummary WHERE LogIn = ?", {other.logIn});
    expectRefused(*hostile.c,
                  "INSERT INTO Inventory.tbPharmaIncomeSummary (HostID, SummaryDate) SELECT ?, "
                  "to_char(d, 'YYYY-MM-DD') FROM generate_series(date '2026-12-14', "
                  "date '2027-12-31', interval '1 day') d",
                  {other.host}, "42501", other.host);
    for (const auto& [table, column] :
         {std::pair{"Inventory.tbInvStockCard", "HostID"},
          std::pair{"Inventory.tbPharmaCashStockCard", "HostID"},
          std::pair{"Inventory.tbPharmaChargePreview", "HostID"},
          std::pair{"Inventory.tbinvOutSideMedsStockCard", "HostName"},
          std::pair{"Inventory.tbPharmaChargePrint", "UserID"},
          std::pair{"Inventory.tbPharmaCMPrint", "UserID"},
          std::pair{"Inventory.tbPharmaCashPrint", "UserID"}})
        expectRefused(*hostile.c,
                      QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                          .arg(QLatin1String(table), QLatin1String(column)),
                      {other.host.toLower()}, "42501", other.host);

    // A line without a host (under a slip it took) is its own; a print line's key may be an
    // employee's.
    {
        db::Transaction posting(*hostile.c);
        const QString slip = hostile.c->open("SELECT Pharma_TakeNumber('DispensingChargeSlip', '')")
                                 .value(0, 0)
                                 .toString();
        hostile.c->execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum) VALUES "
                           "('2500001', '10001', ?)",
                           {slip});
        posting.commit();
        EXPECT_EQ(scalar("SELECT HostID FROM Inventory.tbInvStockCard WHERE RefNum = ?", {slip})
                      .toString(),
                  hostile.host);
    }
    EXPECT_EQ(hostile.c->execute("INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum) "
                                 "VALUES ('1001', 'PH99991')"),
              1);

    // Its own days, the other's among them, are all taken: nothing tells which the other has.
    EXPECT_EQ(hostile.c->execute("INSERT INTO Inventory.tbPharmaIncomeSummary (HostID, "
                                 "SummaryDate) SELECT ?, to_char(d, 'YYYY-MM-DD') FROM "
                                 "generate_series(date '2026-12-14', date '2027-12-31', "
                                 "interval '1 day') d ON CONFLICT DO NOTHING",
                                 {hostile.host}),
              383);
    summarise("12/01/2026", "12/31/2027");
    EXPECT_GE(count("SELECT count(*) FROM Inventory.tbPharmaIncomeSummary WHERE LogIn = ?",
                    {other.logIn}),
              summarised);
    EXPECT_EQ(other.c
                  ->open("SELECT count(*) FROM Inventory.tbPharmaIncomeSummary WHERE HostID <> ?",
                         {other.host})
                  .value(0, 0)
                  .toInt(),
              0);
}

// 2. Numbers the next workstation needs, taken ahead: the hostile workstation registers fifty
// out-patient visits under the numbers the numbering gives next (and visits under numbers it gave
// the other, or the hostile in an earlier transaction), moves the numbering, records
// the number groups of future cash slips (and of the slip the other sells on next), writes
// assessment and outside-medicine lines under the numbers the other takes next, adds a supplier
// whose id no number follows, and begins a number series that deals out another's numbers. Each
// is refused: the other registers under the next number, records its sale's group with its own
// host, assesses and saves under the numbers it takes, and adds the next supplier.
TEST_F(ServerColumnsAttack, NoWorkstationTakesTheNumberAnotherNeedsNext) {
    const qint64 last = scalar("SELECT LastNumber FROM Patient_Data.tbOPDNumber").toLongLong();
    // One visit under the number the numbering gives next.
    expectRefused(*hostile.c,
                  "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, PatientType) "
                  "VALUES (?, 'H1', '2026-01-01 10:00:00', 'O')",
                  {QString::number(last + 1) + "B"}, "23514", QString::number(last + 1) + "B");
    expectRefused(*hostile.c,
                  "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, PatientType) "
                  "SELECT (? + g)::text || 'B', 'H1', '2026-01-01 10:00:00', 'O' FROM "
                  "generate_series(1, 50) g",
                  {last}, "23514", QString::number(last + 1) + "B");
    expectRefused(*hostile.c,
                  "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum) VALUES ('X1', 'H1')", {},
                  "23514", "X1");
    expectNoRight(*hostile.c, "UPDATE Patient_Data.tbOPDNumber SET LastNumber = LastNumber - 50");
    expectNoRight(*hostile.c,
                  "INSERT INTO Patient_Data.tbOPDNumber (LastNumber, Suffix) VALUES (1, 'B')");
    {
        // The employee window's registration.
        db::Transaction registration(*other.c);
        const QString number =
            other.c->call("Patient_Data.sp_aopd_GetNewOPDID").text(QStringLiteral("IdNum"));
        EXPECT_EQ(number, QString::number(last + 1));
        QVariantList values(19);
        values[0] = "H1";
        values[1] = number + "B";
        values[2] = "S0001";
        values[18] = "03/12/2026 14:20:05";
        other.c->call("Patient_Data.sp_aopd_Update_tbOutpatient", values);
        registration.commit();
    }
    EXPECT_EQ(count("SELECT count(*) FROM Patient_Data.tbOutPatient WHERE IDNum = ?",
                    {QString::number(last + 1) + "B"}),
              1);
    // Numbers below the counter that this log-in did not take in the transaction that registers:
    // one the other took and has not registered under yet, and one the hostile took before.
    const auto takenAlone = [](db::Connection& c) {
        db::Transaction taking(c);
        const QString number =
            c.call("Patient_Data.sp_aopd_GetNewOPDID").text(QStringLiteral("IdNum")) + "B";
        taking.commit();
        return number;
    };
    for (const QString& number : {takenAlone(*other.c), takenAlone(*hostile.c)})
        expectRefused(*hostile.c,
                      "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, "
                      "PatientType) VALUES (?, 'H1', '2026-01-01 10:00:00', 'O')",
                      {number}, "23514", number);

    // Cash slips: the groups are the hospital's to record, on a slip the sale took.
    const qint64 cash = scalar("SELECT CashNumber FROM Inventory.tbPharmaCashNumbers").toLongLong();
    const auto slip = [](qint64 n) {
        return QStringLiteral("PH") + QString::number(n).rightJustified(8, QLatin1Char('0'));
    };
    expectNoRight(
        *hostile.c,
        QStringLiteral("INSERT INTO Inventory.tbPharmaCashNumberGroup (CISlip) SELECT "
                       "'PH' || lpad((%1 + g)::text, 8, '0') FROM generate_series(0, 99) g")
            .arg(cash));
    for (const qint64 n : {cash, cash + 1}) {
        try {
            hostile.c->open("SELECT Pharma_RecordCashGroup(?, ?)", {slip(n), "2026-03-12"});
            ADD_FAILURE() << "a group was recorded on a slip no sale took";
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.description().contains(slip(n))) << e.what();
        }
    }
    const auto takeAndRecord = [](db::Connection& c, const QString& day) {
        const QString taken =
            c.open("SELECT Pharma_TakeNumber('CashInvoice', '')").value(0, 0).toString();
        c.open("SELECT Pharma_RecordCashGroup(?, ?) AS Recorded, Host_ID() AS HostID",
               {taken, day});
        return taken;
    };
    QString hostileSlip;
    {
        // A slip it took and sold nothing on, and a report date years ahead (which would hold
        // every later day's sales in one group).
        db::Transaction sale(*hostile.c);
        hostileSlip = takeAndRecord(*hostile.c, "2026-03-12");
        try {
            hostile.c->open("SELECT Pharma_RecordCashGroup(?, ?)", {hostileSlip, "2099-12-31"});
            ADD_FAILURE() << "a group was recorded for a report date years ahead";
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.description().contains("2099-12-31")) << e.what();
        }
    }
    {
        db::Transaction sale(*hostile.c);
        hostileSlip = takeAndRecord(*hostile.c, "2026-03-12");
        sale.commit();
    }
    const auto groupHost = [&](const QString& on) {
        return scalar("SELECT HostID FROM Inventory.tbPharmaCashNumberGroup WHERE CISlip = ?", {on})
            .toString();
    };
    EXPECT_EQ(groupHost(hostileSlip), hostile.host);
    QString otherSlip;
    {
        // The other's sale on the next slip: its group and its line, in one transaction.
        db::Transaction sale(*other.c);
        otherSlip = takeAndRecord(*other.c, "2026-03-12");
        other.c->execute("INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, ItemID, HostID) "
                         "VALUES (?, '10001', ?)",
                         {otherSlip, other.host});
        sale.commit();
    }
    EXPECT_NE(otherSlip, hostileSlip);
    EXPECT_EQ(groupHost(otherSlip), other.host);
    try {
        hostile.c->open("SELECT Pharma_RecordCashGroup(?, ?)", {otherSlip, "2026-03-12"});
        ADD_FAILURE() << "a sale's group was replaced";
    } catch (const platform::AppError& e) {
        EXPECT_TRUE(e.description().contains(otherSlip)) << e.what();
    }
    EXPECT_EQ(groupHost(otherSlip), other.host);

    // Lines under the assessment number the other takes next; its assessment takes the number,
    // then writes its lines under it.
    const qint64 assessment =
        scalar("SELECT AssessmentNum FROM Billing.tbAssessmentNum").toLongLong();
    // One line under the number the other takes next.
    expectRefused(*hostile.c,
                  "INSERT INTO Billing.tbCashCommunication (Refnum, ItemID, Amount) VALUES (?, "
                  "'10001', 99999)",
                  {QStringLiteral("PH%1").arg(assessment)}, "23514",
                  QStringLiteral("PH%1").arg(assessment));
    expectRefused(*hostile.c,
                  "INSERT INTO Billing.tbCashCommunication (Refnum, ItemID, Amount) SELECT 'PH' || "
                  "(? + g), '10001', 99999 FROM generate_series(0, 9) g",
                  {assessment}, "23514", QStringLiteral("PH%1").arg(assessment));
    {
        db::Transaction assess(*other.c);
        const QString reference =
            other.c->open("SELECT Pharma_TakeNumber('Assessment', '')").value(0, 0).toString();
        EXPECT_EQ(reference, QStringLiteral("PH%1").arg(assessment));
        other.c->execute("INSERT INTO Billing.tbCashCommunication (Refnum, ItemID, Amount) VALUES "
                         "(?, '10001', 12.5)",
                         {reference});
        assess.commit();
    }

    // Outside medicines under the number the other's next save takes; its save takes the number,
    // then writes its lines under it.
    owner().execute("INSERT INTO Inventory.tbInvOutsideMedsChargeSlip (ChargeslipNumber) VALUES "
                    "(90)");
    expectRefused(*hostile.c,
                  "INSERT INTO Inventory.tbinvOutSideMedsStockCard (Refnum, Idnum, Itemid) VALUES "
                  "('OM91', '2500001', '10001')",
                  {}, "23514", "OM91");
    {
        db::Transaction save(*other.c);
        EXPECT_EQ(
            other.c->open("SELECT Pharma_TakeNumber('OutsideMedicine', '')").value(0, 0).toString(),
            "OM91");
        other.c->execute("INSERT INTO Inventory.tbinvOutSideMedsStockCard (Refnum, Idnum, Itemid, "
                         "HostName) VALUES ('OM91', '2500001', '10001', ?)",
                         {other.host});
        save.commit();
    }

    // A supplier id no number follows, or one far ahead.
    for (const char* id : {"X", "99999999999999999999"})
        expectRefused(*hostile.c,
                      "INSERT INTO Inventory.tbInvSupplier (SupplierID, SupplierName) VALUES "
                      "(?, 'PLANTED')",
                      {id}, "23514", id);
    const QString next =
        scalar("SELECT max(CAST(SupplierID AS INTEGER)) + 1 FROM Inventory.tbInvSupplier")
            .toString();
    EXPECT_EQ(other.c->execute("INSERT INTO Inventory.tbInvSupplier (SupplierID, SupplierName) "
                               "VALUES (?, 'NEW SUPPLIER')",
                               {next}),
              1);

    // A series begun to deal out the credit memos' numbers again: the series are the hospital's.
    expectNoRight(*hostile.c, "INSERT INTO Inventory.tbPharmaSeries (SeriesID, Prefix, NextNumber, "
                              "Digits) VALUES ('CashInvoice', 'CM', 1, 6)");
}

// 3. A change of letter case on a case-blind column (a supplier's name, payment terms) changes
// what every workstation sees: it is recorded like any other change, with the text as it was
// and became.
TEST_F(ServerColumnsAttack, AChangeOfLetterCaseIsRecorded) {
    const QString supplier =
        scalar("SELECT min(SupplierID) FROM Inventory.tbInvSupplier WHERE "
               "CAST(SupplierName AS TEXT) <> lower(CAST(SupplierName AS TEXT))")
            .toString();
    ASSERT_FALSE(supplier.isEmpty());
    const QString name =
        scalar("SELECT SupplierName FROM Inventory.tbInvSupplier WHERE SupplierID = ?", {supplier})
            .toString();
    EXPECT_EQ(hostile.c->execute("UPDATE Inventory.tbInvSupplier SET SupplierName = "
                                 "lower(SupplierName) WHERE SupplierID = ?",
                                 {supplier}),
              1);
    EXPECT_EQ(recorded(hostile.logIn, "tbinvsupplier"),
              QStringList{QStringLiteral("UPDATE {\"suppliername\": \"%1\"} "
                                         "{\"suppliername\": \"%2\"}")
                              .arg(name, name.toLower())});

    const qint64 terms = scalar("SELECT min(TermsID) FROM Inventory.tbInvTerms").toLongLong();
    hostile.c->execute("UPDATE Inventory.tbInvTerms SET Terms = upper(Terms) || 'x' WHERE "
                       "TermsID = ?",
                       {terms});
    hostile.c->execute("UPDATE Inventory.tbInvTerms SET Terms = lower(Terms) WHERE TermsID = ?",
                       {terms});
    EXPECT_EQ(recorded(hostile.logIn, "tbinvterms").size(), 2);
    // A change that changes nothing stored is none.
    hostile.c->execute("UPDATE Inventory.tbInvTerms SET Terms = Terms WHERE TermsID = ?", {terms});
    EXPECT_EQ(recorded(hostile.logIn, "tbinvterms").size(), 2);
}

// 4. A second row of the options (the senior citizens' discount, which the report reads) or of
// the outside medicines' counter: refused, so that every reader reads the one row (the counter's
// rows are the hospital's numbering's alone).
TEST_F(ServerColumnsAttack, TheOptionsAndCountersAreOneRow) {
    expectRefused(*hostile.c,
                  "INSERT INTO Inventory.tbPharmaOptions (CommunicationTimer, "
                  "SeniorCitizenDiscount) VALUES (1, 100)",
                  {}, "23505", "onerow");
    expectNoRight(*hostile.c, "INSERT INTO Inventory.tbInvOutsideMedsChargeSlip "
                              "(ChargeslipNumber) VALUES (5), (6)");
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbPharmaOptions"), 1);
    // The one row is changed as the options window changes it.
    EXPECT_EQ(other.c->execute("UPDATE Inventory.tbPharmaOptions SET SeniorCitizenDiscount = 25"),
              1);
}

// 11. The owner renames a workstation's log-in: it keeps its host and its rows at once; the
// owner's grant then keeps them under the new name; and a role the owner makes under the old name
// is not that workstation and reads none of its rows.
TEST_F(ServerColumnsAttack, ARenamedLogInKeepsItsHostAndItsRows) {
    other.c->call("Inventory.Pharma_AppendCharge",
                  {other.host, "00109994", "PARACETAMOL", 1, 2.5, "2500001", "10001", ""});
    summarise("12/14/2026", "12/20/2026");
    const int days = count("SELECT count(*) FROM Inventory.tbPharmaIncomeSummary WHERE LogIn = ?",
                           {other.logIn});
    const QString earlier = other.logIn;
    other.c.reset();
    other.logIn = earlier + "b";
    owner().executeScript(QStringLiteral("ALTER ROLE %1 RENAME TO %2").arg(earlier, other.logIn));
    other.c = db::Connection::openServer(support::urlAs(hospital->path(), other.logIn));
    const auto ownPrintLines = [&](db::Connection& c) {
        return c
            .open("SELECT count(*) FROM Inventory.tbPharmaChargePrint WHERE RefNum = "
                  "'00109994'")
            .value(0, 0)
            .toInt();
    };
    EXPECT_EQ(other.c->open("SELECT Host_ID()").value(0, 0).toString(), other.host);
    EXPECT_EQ(ownPrintLines(*other.c), 1);
    // A line it writes now is its own too: the server names the log-in as it keeps its rows (the
    // name recorded for its role), whatever the role's name has become.
    const auto logInOf = [&](const QString& slip) {
        return scalar("SELECT LogIn FROM Inventory.tbPharmaChargePrint WHERE RefNum = ?", {slip})
            .toString();
    };
    EXPECT_EQ(other.c->execute("INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, IdNum) "
                               "VALUES (?, '00109995', '2500001')",
                               {other.host}),
              1);
    EXPECT_EQ(logInOf("00109995"), earlier);

    // A role made under the old name before the grant follows: another log-in.
    owner().executeScript(
        QStringLiteral("CREATE ROLE %1 LOGIN; GRANT %2 TO %1").arg(earlier, kWorkstationGroup));
    {
        auto stranger = db::Connection::openServer(support::urlAs(hospital->path(), earlier));
        EXPECT_NE(stranger->open("SELECT Host_ID()").value(0, 0).toString(), other.host);
        EXPECT_EQ(ownPrintLines(*stranger), 0);
        EXPECT_EQ(stranger->open("SELECT count(*) FROM Inventory.tbPharmaIncomeSummary")
                      .value(0, 0)
                      .toInt(),
                  0);
    }
    hospitaldb::removeWorkstation(ownerUrl(), kWorkstationGroup, earlier);

    hospitaldb::grantWorkstations(ownerUrl(), kWorkstationGroup);
    EXPECT_EQ(
        scalar("SELECT LogIn FROM Inventory.tbWorkstationHosts WHERE HostID = ?", {other.host})
            .toString(),
        other.logIn);
    EXPECT_EQ(logInOf("00109995"), other.logIn);
    EXPECT_EQ(count("SELECT count(*) FROM Inventory.tbPharmaIncomeSummary WHERE LogIn = ?",
                    {other.logIn}),
              days);
    EXPECT_EQ(hospitaldb::deleteLines(*other.c, "ChargePrint", {other.host, "2500001", "00109994"}),
              1);
}

} // namespace
