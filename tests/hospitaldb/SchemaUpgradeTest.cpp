// A hospital made by the earlier version of the program, which kept money as binary fractions,
// comes to whole centavos when it is opened (a folder) or upgraded by its owner (a server), with
// nothing else changed.

#include "WorkstationAttacker.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "support/MoneySweep.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using support::TestDataFolder;

// Makes the test hospital what the earlier version left: money columns of binary floating point
// on a server, schema version 1 everywhere, and prices with fractions of a centavo.
void makeEarlier(TestDataFolder& hospital) {
    db::Connection& owner = hospital.connection();
    if (owner.engine() == db::Engine::PostgreSQL)
        for (const auto& [table, column] : hospitaldb::schema::moneyColumns())
            owner.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE DOUBLE PRECISION")
                              .arg(table, column));
    for (const QString& name : db::kDatabases)
        owner.execute(QStringLiteral("UPDATE %1.tbSchemaVersion SET Version = 1").arg(name));
}

struct Price {
    double before;
    qint64 centavos; // after
};

TEST(SchemaUpgradeTest, AnEarlierHospitalsMoneyComesToWholeCentavosAndNothingElseChanges) {
    TestDataFolder hospital;
    db::Connection& owner = hospital.connection();
    makeEarlier(hospital);
    // Halves go away from zero; 45.045 and 2.675, a hair below their halves as doubles, too.
    const Price prices[] = {{33.334, 3333}, {45.045, 4505}, {2.675, 268}, {26.665, 2667}};
    const db::Recordset items = hospital.query(
        "SELECT ItemID FROM Inventory.tbinvent WHERE LocationID = '20' ORDER BY ItemID");
    ASSERT_GE(items.recordCount(), 4);
    const auto item = [&](int i) { return items.value(i, 0).toString(); };
    for (int i = 0; i < 4; ++i)
        hospital.exec("UPDATE Inventory.tbinvent SET SellingPriceIn = ?, SellingPriceOut = ? "
                      "WHERE ItemID = ? AND LocationID = '20'",
                      {prices[i].before, -prices[i].before, item(i)});
    // What the upgrade must leave as it was: the rows, and the stock.
    const auto rowsAndStock = [&] {
        const db::Recordset rs =
            hospital.query("SELECT count(*), sum(StockOnHand) FROM Inventory.tbinvent");
        return rs.value(0, 0).toString() + '/' + rs.value(0, 1).toString() + '/' +
               hospital.query("SELECT count(*) FROM Inventory.tbInvStockCard")
                   .value(0, 0)
                   .toString();
    };
    const QString before = rowsAndStock();
    // The sweep finds both fractions (and fails for them).
    ::testing::TestPartResultArray found;
    {
        const ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &found);
        support::expectWholeCentavos(owner);
    }
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(QString::fromStdString(found.GetTestPartResult(0).message())
                    .contains("SellingPriceIn: 4 values with a fraction of a centavo"))
        << found.GetTestPartResult(0).message();

    // A workstation upgrades a folder as it opens it; on a server it is refused and told whom to
    // ask, and the owner's upgrade brings it up.
    auto workstation = hospital.connect();
    if (owner.engine() == db::Engine::PostgreSQL) {
        try {
            hospitaldb::schema::checkOpened(*workstation);
            ADD_FAILURE() << "a workstation opened an earlier hospital on the server";
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.description().contains("\"pharmacy-db upgrade\""))
                << e.description().toStdString();
        }
        hospitaldb::schema::upgrade(owner);
    }
    hospitaldb::schema::checkOpened(*workstation);

    for (const QString& name : db::kDatabases)
        EXPECT_EQ(hospitaldb::schema::version(owner, name), hospitaldb::schema::kVersion)
            << name.toStdString();
    for (int i = 0; i < 4; ++i) {
        const db::Recordset rs =
            hospital.query("SELECT SellingPriceIn, SellingPriceOut FROM Inventory.tbinvent "
                           "WHERE ItemID = ? AND LocationID = '20'",
                           {item(i)});
        EXPECT_EQ(rs.money("SellingPriceIn").centavos(), prices[i].centavos) << prices[i].before;
        EXPECT_EQ(rs.money("SellingPriceOut").centavos(), -prices[i].centavos) << prices[i].before;
    }
    support::expectWholeCentavos(owner);
    EXPECT_EQ(rowsAndStock(), before);
    if (owner.engine() == db::Engine::PostgreSQL) {
        EXPECT_EQ(hospital
                      .query("SELECT data_type FROM information_schema.columns WHERE "
                             "table_schema = 'inventory' AND table_name = 'tbinvstockcard' AND "
                             "column_name = 'amount'")
                      .value(0, 0)
                      .toString(),
                  "numeric");
    }
    // Opened again, nothing more happens.
    EXPECT_NO_THROW(hospitaldb::schema::checkOpened(*workstation));
    EXPECT_EQ(rowsAndStock(), before);
}

// A server made before the rules on its workstations' rows (the columns that name a workstation,
// the lengths of texts, the one-row tables, the income summary's key per log-in, the roles of the
// recorded log-ins, the count of repeated refusals) comes to this form by the owner's upgrade.
// One whose options hold a second row (a workstation added it) is refused, saying which and what
// to do, and nothing is changed.
TEST(SchemaUpgradeTest, AnEarlierServerTakesTheRulesOnItsWorkstationsRows) {
    if (support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a server's upgrade: needs the test server (PHARMACY_TEST_SERVER)";
    TestDataFolder hospital;
    db::Connection& owner = hospital.connection();
    owner.executeScript(
        "DO $d$ DECLARE t record; BEGIN FOR t IN SELECT tgrelid::regclass AS tb FROM pg_trigger "
        "WHERE tgname = 'pharma_rules' LOOP EXECUTE format('DROP TRIGGER pharma_rules ON %s', "
        "t.tb); END LOOP; END $d$; "
        "DROP INDEX Inventory.ixPharmaOptionsOneRow, Inventory.ixOutsideMedsChargeSlipOneRow, "
        "Patient_Data.ixOPDNumberOneRow; "
        "ALTER TABLE Inventory.tbPharmaIncomeSummary DROP CONSTRAINT tbpharmaincomesummary_pkey, "
        "ADD PRIMARY KEY (HostID, SummaryDate), ALTER COLUMN LogIn SET DEFAULT session_user; "
        "ALTER TABLE Inventory.tbWorkstationHosts DROP COLUMN RoleID; "
        "INSERT INTO Inventory.tbWorkstationHosts (LogIn, HostID) VALUES ('pharmacy_workstation', "
        "'EARLY'); "
        "DROP INDEX PASSWORD.ixpasswordrefusalsemployee; "
        "ALTER TABLE PASSWORD.tbPasswordRefusals DROP COLUMN Times, DROP COLUMN LastRefusedAt; "
        "INSERT INTO Inventory.tbPharmaOptions (CommunicationTimer, SeniorCitizenDiscount) "
        "VALUES (1, 100)");
    const auto summaryKey = [&] {
        return owner
            .open("SELECT string_agg(a.attname, ',' ORDER BY a.attname) FROM pg_index i JOIN "
                  "pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) WHERE "
                  "i.indrelid = 'inventory.tbpharmaincomesummary'::regclass AND i.indisprimary")
            .value(0, 0)
            .toString();
    };
    try {
        hospitaldb::schema::upgrade(owner);
        ADD_FAILURE() << "upgraded with two rows of options";
    } catch (const platform::AppError& e) {
        EXPECT_TRUE(e.description().contains("Inventory.tbPharmaOptions holds 2 rows where the "
                                             "hospital keeps one"))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("Nothing was changed"))
            << e.description().toStdString();
    }
    EXPECT_EQ(summaryKey(), "hostid,summarydate");

    owner.execute("DELETE FROM Inventory.tbPharmaOptions WHERE SeniorCitizenDiscount = 100");
    hospitaldb::schema::upgrade(owner);
    EXPECT_EQ(summaryKey(), "hostid,login,summarydate");
    auto workstation = hospital.connect();
    // The log-in recorded by name is recorded by its role, and answers its host.
    EXPECT_EQ(workstation->open("SELECT Host_ID()").value(0, 0).toString(), "EARLY");
    attacker::expectRefused(*workstation,
                            "INSERT INTO Inventory.tbPharmaOptions (CommunicationTimer) VALUES (2)",
                            {}, "23505");
    attacker::expectRefused(*workstation,
                            "INSERT INTO Inventory.tbInvStockCard (ItemID, HostID) VALUES "
                            "('10001', 'ELSEWHERE')",
                            {}, "42501", "ELSEWHERE");
    attacker::expectRefused(*workstation,
                            "INSERT INTO Inventory.tbInvStockCard (ItemID, Remarks) VALUES "
                            "('10001', repeat('x', 40000))",
                            {}, "22001", "Remarks");
    EXPECT_EQ(owner
                  .open("SELECT count(*) FROM information_schema.columns WHERE table_schema = "
                        "'password' AND table_name = 'tbpasswordrefusals' AND column_name IN "
                        "('times', 'lastrefusedat')")
                  .value(0, 0)
                  .toInt(),
              2);
}

// A hospital made before the numbers were the server's (version 2: no record of the numbers
// taken; on a server no numbering functions, and the workstations free to move the counters)
// takes its numbers from the hospital once the program opens it (a folder) or its owner upgrades
// it and grants again (a server), and no workstation moves a counter any more.
TEST(SchemaUpgradeTest, AnEarlierHospitalTakesItsNumbersFromTheHospital) {
    TestDataFolder hospital;
    db::Connection& owner = hospital.connection();
    const bool server = owner.engine() == db::Engine::PostgreSQL;
    owner.executeScript("DROP TABLE Inventory.tbPharmaNumbersTaken");
    if (server)
        owner.executeScript(
            QStringLiteral("DROP FUNCTION public.pharma_takenumber(text, text); "
                           "DROP FUNCTION public.pharma_givebacknumber(text, text); "
                           "GRANT INSERT (SeriesID, Prefix, NextNumber, Digits), UPDATE "
                           "(NextNumber) ON Inventory.tbPharmaSeries TO %1; "
                           "GRANT SELECT, UPDATE (AssessmentNum) ON Billing.tbAssessmentNum TO %1")
                .arg(support::kWorkstationGroup));
    for (const QString& name : db::kDatabases)
        owner.execute(QStringLiteral("UPDATE %1.tbSchemaVersion SET Version = 2").arg(name));

    auto workstation = hospital.connect();
    if (server) {
        EXPECT_THROW(hospitaldb::schema::checkOpened(*workstation), platform::AppError);
        hospitaldb::schema::upgrade(owner);
        hospitaldb::grantWorkstations(owner.dataFolder(), support::kWorkstationGroup);
    }
    hospitaldb::schema::checkOpened(*workstation);

    const qint64 next = hospital
                            .query("SELECT NextNumber FROM Inventory.tbPharmaSeries WHERE "
                                   "SeriesID = 'DispensingChargeSlip'")
                            .value(0, 0)
                            .toLongLong();
    {
        db::Transaction posting(*workstation);
        EXPECT_EQ(workstation->open("SELECT Pharma_TakeNumber('DispensingChargeSlip', '')")
                      .value(0, 0)
                      .toString(),
                  QString::number(next).rightJustified(8, QLatin1Char('0')));
        posting.commit();
    }
    EXPECT_EQ(
        hospital.query("SELECT count(*) FROM Inventory.tbPharmaNumbersTaken").value(0, 0).toInt(),
        1);
    if (server) {
        attacker::expectNoRight(*workstation, "UPDATE Inventory.tbPharmaSeries SET NextNumber = 1");
        attacker::expectNoRight(*workstation,
                                "UPDATE Billing.tbAssessmentNum SET AssessmentNum = 1");
    }
}

// A server's hospital of this version whose workstation log-in lacks one of the rights the
// workstations' grant gives (a function of the hospital's to run, a table to read, a column to
// add or change), as every log-in does between an upgrade and the grant after it: the program
// refuses to open it, naming what it lacks and grant, and opens it once that is given again.
TEST(SchemaUpgradeTest, AWorkstationWithoutWhatGrantGivesIsToldToAskForGrant) {
    if (support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a server's rights: needs the test server (PHARMACY_TEST_SERVER)";
    TestDataFolder hospital;
    db::Connection& owner = hospital.connection();
    auto workstation = hospital.connect();
    EXPECT_NO_THROW(hospitaldb::schema::checkOpened(*workstation));
    struct Taken {
        const char* right;
        const char* named;
    };
    const Taken taken[] = {
        {"EXECUTE ON FUNCTION public.pharma_writelockfor(integer)",
         "EXECUTE on pharma_writelockfor(integer)"},
        {"SELECT ON Inventory.tbPharmaShift", "SELECT on Inventory.tbPharmaShift"},
        {"INSERT (Remarks) ON Inventory.tbInvStockCard",
         "INSERT of Inventory.tbInvStockCard.remarks"},
        {"UPDATE (RxMark) ON Patient_Data.tbPatient", "UPDATE of Patient_Data.tbPatient.rxmark"},
    };
    for (const Taken& t : taken) {
        SCOPED_TRACE(t.right);
        owner.executeScript(
            QStringLiteral("REVOKE %1 FROM %2").arg(t.right, support::kWorkstationGroup));
        try {
            hospitaldb::schema::checkOpened(*workstation);
            ADD_FAILURE() << "opened without " << t.right;
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(t.named)))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().contains("run \"pharmacy-db grant\" on it"))
                << e.description().toStdString();
        }
        owner.executeScript(
            QStringLiteral("GRANT %1 TO %2").arg(t.right, support::kWorkstationGroup));
        EXPECT_NO_THROW(hospitaldb::schema::checkOpened(*workstation));
    }
}

} // namespace
