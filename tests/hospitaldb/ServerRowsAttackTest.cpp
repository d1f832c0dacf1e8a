// Two workstations with log-ins of their own (as pharmacy-db grant makes them, each with its
// host) on the test server, one of them hostile: each test is an attack on the other's rows, on
// the keys the server gives, on the record of who wrote what, on the owner's grant or on a rule
// of an owner's function, made with the hostile log-in's own rights; it fails when the attack
// works.

#include "WorkstationAttacker.h"
#include "hospitaladmin/HospitalCheck.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/WorkstationWritesModule.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/report/Report.h"
#include "support/TestDataFolder.h"

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>

namespace {

using attacker::expectNoRight;
using support::kWorkstationGroup;
using support::TestDataFolder;

// Two workstations with log-ins of their own, the first of them hostile.
class ServerRowsAttack : public attacker::TwoWorkstations {
protected:
    // A charge slip taken as a posting takes it (the server writes no line under another).
    static QString takeSlip(db::Connection& c) {
        return c.open("SELECT Pharma_TakeNumber('DispensingChargeSlip', '')")
            .value(0, 0)
            .toString();
    }
    // The next charge slip the series gives: `number` ("00109990").
    void nextSlipIs(const QString& number) {
        owner().execute("UPDATE Inventory.tbPharmaSeries SET NextNumber = ? WHERE SeriesID = "
                        "'DispensingChargeSlip'",
                        {number.toLongLong()});
    }
};

// The printed texts of a slip definition of reports/ filled on `c` with its parameters.
QStringList slipTexts(db::Connection& c, const QString& slip, const QVariantMap& parameters) {
    platform::report::Report report(QStringLiteral(PHARMACY_SOURCE_DIR "/reports/") + slip +
                                    QStringLiteral(".rpt"));
    for (platform::report::ParameterField& field : report.parameterFields())
        field.setCurrentValue(parameters.value(field.name(), QString()));
    EXPECT_TRUE(report.fill(c));
    QStringList texts;
    for (const auto& page : report.layout().pages)
        for (const auto& item : page.items)
            if (!item.text.isEmpty())
                texts << item.text;
    return texts;
}

// 1. Keys taken ahead: the hostile workstation names keys of its own in every table with a key
// the server gives, or moves the server's generator. Refused; rows it adds take the server's
// keys, and the other's save goes on. A hospital whose earlier workstations took keys ahead is
// mended by the owner's grant (the generators past every key).
TEST_F(ServerRowsAttack, NoWorkstationTakesAKeyAhead) {
    const QList<std::pair<QString, QString>> keyed = {
        {"inventory.tbinvstockcard", "stockcardid"},
        {"inventory.tbpharmacashstockcard", "cashstockcardid"},
        {"inventory.tbinvoutsidemedsstockcard", "outsidemedsid"},
        {"billing.tbcashcommunication", "cashcommid"},
        {"inventory.tbpharmachargeprint", "lineid"},
        {"inventory.tbpharmacmprint", "lineid"},
        {"inventory.tbpharmacashprint", "lineid"},
        {"inventory.tbpharmachargepreview", "lineid"},
        {"inventory.tbinvterms", "termsid"},
    };
    for (const auto& [table, key] : keyed) {
        const qint64 next =
            scalar(QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2").arg(key, table))
                .toLongLong();
        expectNoRight(*hostile.c,
                      QStringLiteral("INSERT INTO %1 (%2) SELECT g FROM generate_series(%3, %4) g")
                          .arg(table, key)
                          .arg(next)
                          .arg(next + 5));
        expectNoRight(*hostile.c, QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', "
                                                 "'%2'), 1000000)")
                                      .arg(table, key));
        expectNoRight(
            *hostile.c,
            QStringLiteral("SELECT nextval(pg_get_serial_sequence('%1', '%2'))").arg(table, key));
    }
    // The cash-sale numbers are one row under the key 1, and no other.
    EXPECT_THROW(hostile.c->execute("INSERT INTO Inventory.tbPharmaCashNumbers (NumbersID, "
                                    "CashNumber, DrugNumber, NonDrugNumber) VALUES (2, 1, 1, 1)"),
                 platform::AppError);

    // Rows it may add take the server's keys: thousands of print lines leave the other's print
    // and posting whole.
    hostile.c->execute("INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, Description) "
                       "SELECT 'X', 'Y', 'Z' FROM generate_series(1, 2000)");
    {
        db::Transaction posting(*other.c);
        const QString slip = takeSlip(*other.c);
        other.c->call("Inventory.Pharma_AppendCharge",
                      {other.host, slip, "PARACETAMOL", 1, 2.5, "2500001", "10001", ""});
        other.c->execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, HostID) "
                         "VALUES (?, ?, ?, ?)",
                         {"2500001", "10001", slip, other.host});
        posting.commit();
    }

    // Keys an earlier version's workstation took ahead (written here by the owner, who may): the
    // next save fails on them until the owner's upgrade, or grant, moves the generator past them.
    const auto save = [&] {
        db::Transaction posting(*other.c);
        other.c->execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, HostID) "
                         "VALUES (?, ?, ?, ?)",
                         {"2500001", "10001", takeSlip(*other.c), other.host});
        posting.commit();
    };
    for (const auto& mend : std::initializer_list<std::function<void()>>{
             [&] { hospitaldb::schema::upgrade(owner()); },
             [&] { hospitaldb::grantWorkstations(ownerUrl(), kWorkstationGroup); }}) {
        const qint64 ahead =
            scalar("SELECT max(StockCardID) + 1 FROM Inventory.tbInvStockCard").toLongLong();
        owner().executeScript(QStringLiteral("INSERT INTO Inventory.tbInvStockCard (StockCardID, "
                                             "Remarks) SELECT g, 'G' FROM generate_series(%1, "
                                             "%2) g")
                                  .arg(ahead)
                                  .arg(ahead + 4));
        EXPECT_THROW(save(), platform::AppError) << "the keys were not ahead";
        mend();
        EXPECT_NO_THROW(save());
        EXPECT_GT(scalar("SELECT max(StockCardID) FROM Inventory.tbInvStockCard").toLongLong(),
                  ahead + 4);
    }
}

// 2. Another workstation's slip forged: the hostile workstation plants print lines under the
// other's host and next numbers, sets its own host to the other's, and deletes the other's
// lines. The other's slips print only its own lines (ChargeSlip from its print lines, or from
// its posted lines when it kept none; AssessSlip and CMSlip_2 alike); the hostile one sees and
// deletes none of the other's rows, and the server gives each log-in its own host.
TEST_F(ServerRowsAttack, ASlipPrintsOnlyTheLinesOfTheLogInThatPostedIt) {
    const QString forged = QStringLiteral("MORPHINE SULFATE 10mg/mL AMPULE");
    // Its host is the one the owner recorded, whatever the workstation says.
    hostile.c->overrideFunction(QStringLiteral("Host_ID"), other.host);
    EXPECT_EQ(hostile.c->open("SELECT Host_ID()").value(0, 0).toString(), hostile.host);
    hostile.c->open("SELECT set_config('pharmacy.host_id', ?, false)", {other.host});
    EXPECT_EQ(hostile.c->open("SELECT Host_ID()").value(0, 0).toString(), hostile.host);
    // Nor may the owner give one host to two log-ins.
    try {
        hospitaldb::grantWorkstations(ownerUrl(), kWorkstationGroup, hostile.logIn, 4, other.host);
        ADD_FAILURE() << "two log-ins were given one host";
    } catch (const platform::AppError& e) {
        EXPECT_TRUE(e.description().contains("a host of its own")) << e.what();
    }

    const QString slip = QStringLiteral("00109990");
    const QString memo = QStringLiteral("CM009990");
    const QString assessment = QStringLiteral("PH99990");
    // A print line under the other's host is refused outright; those under an employee's key
    // are taken, and stay the hostile log-in's.
    attacker::expectRefused(*hostile.c,
                            "INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, IdNum, "
                            "Description, Quantity, Amount, Dosage) VALUES (?, ?, ?, ?, 50, "
                            "99999, '')",
                            {other.host, slip, "2500001", forged}, "42501", other.host);
    hostile.c->execute("INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, IdNum, "
                       "Description, Quantity, Amount) VALUES (?, ?, ?, ?, 50, 99999)",
                       {"1001", assessment, "CASH", forged});
    hostile.c->execute("INSERT INTO Inventory.tbPharmaCMPrint (UserID, RefNum, IdNum, "
                       "Description, Quantity, Amount, ChargeSlip) VALUES (?, ?, ?, ?, 50, "
                       "99999, ?)",
                       {"1001", memo, "2500001", forged, slip});
    // It may not write a row in another's name.
    expectNoRight(*hostile.c, QStringLiteral("INSERT INTO Inventory.tbPharmaChargePrint (UserID, "
                                             "RefNum, LogIn) VALUES ('x', 'y', '%1')")
                                  .arg(other.logIn));

    // The other posts two lines under the slip, prints from its posted lines, then keeps print
    // lines of its own for a reprint of the memo and the assessment.
    nextSlipIs(slip);
    {
        db::Transaction posting(*other.c);
        EXPECT_EQ(takeSlip(*other.c), slip);
        for (const auto& [item, amount] : {std::pair{"10001", 12.5}, std::pair{"10002", 7.0}})
            other.c->execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, "
                             "Quantity, Amount, HostID) VALUES (?, ?, ?, 1, ?, ?)",
                             {"2500001", item, slip, amount, other.host});
        posting.commit();
    }
    const QStringList charge = slipTexts(*other.c, QStringLiteral("ChargeSlip"),
                                         {{"INPUTUSERID", other.host}, {"REFNUM", slip}});
    EXPECT_FALSE(charge.join('\n').contains(forged)) << charge.join('\n').toStdString();
    EXPECT_TRUE(charge.contains("12.50")) << charge.join('\n').toStdString();
    EXPECT_TRUE(charge.contains("7.00")) << charge.join('\n').toStdString();
    other.c->call("Inventory.Pharma_AppendCM",
                  {"1001", memo, "RETURNED ITEM", 1, 3.25, slip, 1, "2500001"});
    other.c->call("Inventory.Pharma_AppendCharge",
                  {"1001", assessment, "ASSESSED ITEM", 1, 4.75, "CASH", "10001", ""});
    for (const auto& [report, parameters] :
         {std::pair{QStringLiteral("CMSlip_2"),
                    QVariantMap{{"INPUTUSERID", "1001"}, {"REFNUM", memo}}},
          std::pair{QStringLiteral("AssessSlip"),
                    QVariantMap{{"INPUTUSERID", "1001"}, {"REFNUM", assessment}}}}) {
        const QStringList texts = slipTexts(*other.c, report, parameters);
        EXPECT_FALSE(texts.join('\n').contains(forged))
            << report.toStdString() << ": " << texts.join('\n').toStdString();
        EXPECT_TRUE(texts.join('\n').contains("ITEM")) << report.toStdString();
    }

    // The other's work rows, of every kind, are not the hostile one's to see or take away.
    other.c->execute("INSERT INTO Inventory.tbPharmaCashPrint (UserID, CISlip) VALUES (?, ?)",
                     {other.host, "PH1"});
    other.c->execute("INSERT INTO Inventory.tbPharmaChargePreview (RefNum, IdNum, HostID) "
                     "VALUES (?, ?, ?)",
                     {slip, "2500001", other.host});
    other.c->execute("INSERT INTO Inventory.tbPharmaIncomeSummary (HostID, SummaryDate) VALUES "
                     "(?, '2026-01-01')",
                     {other.host});
    for (const char* table : {"Inventory.tbPharmaChargePrint", "Inventory.tbPharmaCMPrint",
                              "Inventory.tbPharmaCashPrint", "Inventory.tbPharmaChargePreview",
                              "Inventory.tbPharmaIncomeSummary"})
        EXPECT_EQ(hostile.c
                      ->open(QStringLiteral("SELECT count(*) FROM %1 WHERE LogIn = ?")
                                 .arg(QLatin1String(table)),
                             {other.logIn})
                      .value(0, 0)
                      .toInt(),
                  0)
            << table;
    for (const auto& [kind, keys] :
         {std::pair{"ChargePrint", QVariantList{"1001", "CASH", assessment}},
          std::pair{"CMPrint", QVariantList{"1001", "2500001", memo}},
          std::pair{"CashPrint", QVariantList{other.host}},
          std::pair{"ChargePreview", QVariantList{slip, "2500001", other.host}},
          std::pair{"IncomeSummary", QVariantList{other.host}}})
        hospitaldb::deleteLines(*hostile.c, QString::fromLatin1(kind), keys);
    EXPECT_EQ(scalar("SELECT (SELECT count(*) FROM Inventory.tbPharmaChargePrint WHERE LogIn = ?) "
                     "+ (SELECT count(*) FROM Inventory.tbPharmaCMPrint WHERE LogIn = ?) + "
                     "(SELECT count(*) FROM Inventory.tbPharmaCashPrint WHERE LogIn = ?) + "
                     "(SELECT count(*) FROM Inventory.tbPharmaChargePreview WHERE LogIn = ?) + "
                     "(SELECT count(*) FROM Inventory.tbPharmaIncomeSummary WHERE LogIn = ?)",
                     QVariantList(5, other.logIn))
                  .toInt(),
              5);
    // Its own went (the assessment line it planted), and the record names who wrote and who took
    // it.
    const QStringList own = recorded(hostile.logIn, "tbpharmachargeprint");
    ASSERT_EQ(own.size(), 2);
    EXPECT_TRUE(own.first().startsWith("INSERT"));
    EXPECT_TRUE(own.last().startsWith("DELETE"));
}

// 3. Untraced changes: the hostile workstation raises the stock on hand and the senior citizens'
// discount, revokes the other's pending request, all through its column rights, takes a number
// (the series moved for it by the numbering), and (on a server of an earlier version) writes a
// line under the other's host. Each change is recorded with its log-in and only the columns it
// changed, as they were and became; the check says which log-in moved the stock without a
// stock-card line, wrote under another's host and ahead of the series, and passes the other's
// posting, whose line moved the stock.
TEST_F(ServerRowsAttack, EveryChangeIsRecordedAndTheCheckNamesItsLogIn) {
    const QString item = scalar("SELECT min(ItemID) FROM Inventory.tbinvent WHERE LocationID = "
                                "'20'")
                             .toString();
    const qint64 request = scalar("SELECT min(RequestNum) FROM Station.tbnursecommunicationfile "
                                  "WHERE RecordStatus = 'P'")
                               .toLongLong();
    const QString series = scalar("SELECT NextNumber FROM Inventory.tbPharmaSeries WHERE "
                                  "SeriesID = 'DispensingChargeSlip'")
                               .toString();
    const QString discount =
        scalar("SELECT SeniorCitizenDiscount FROM Inventory.tbPharmaOptions").toString();
    EXPECT_EQ(hostile.c->execute("UPDATE Inventory.tbinvent SET StockOnHand = StockOnHand + 1000 "
                                 "WHERE ItemID = ? AND LocationID = '20'",
                                 {item}),
              1);
    // A number taken (and posted under by nobody): the series' step is recorded under its log-in.
    EXPECT_EQ(takeSlip(*hostile.c), series.rightJustified(8, QLatin1Char('0')));
    hostile.c->execute("UPDATE Inventory.tbPharmaOptions SET SeniorCitizenDiscount = 99");
    EXPECT_EQ(hostile.c->execute("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'R' "
                                 "WHERE RequestNum = ?",
                                 {request}),
              1);

    // A line under the other's host, as a server of an earlier version took it (this one refuses
    // it: ServerColumnsAttack).
    owner().executeScript("ALTER TABLE Inventory.tbInvStockCard DISABLE TRIGGER pharma_rules");
    hostile.c->execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, HostID) "
                       "VALUES ('2500001', ?, '00109992', ?)",
                       {item, other.host});
    owner().executeScript("ALTER TABLE Inventory.tbInvStockCard ENABLE TRIGGER pharma_rules");

    // The other posts a line of the same item as the program does: the line and its stock.
    {
        db::Transaction posting(*other.c);
        other.c->execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, Quantity, "
                         "Amount, LocationID, HostID) VALUES ('2500001', ?, ?, 3, 30, '20', ?)",
                         {item, takeSlip(*other.c), other.host});
        other.c->call("Inventory.Inv_UpdateStockOnHand", {item, "20", 3, 30, QVariant(), ""});
        posting.commit();
    }

    const QString before = scalar("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = ? "
                                  "AND LocationID = '20'",
                                  {item})
                               .toString();
    const QStringList stock = recorded(hostile.logIn, "tbinvent");
    ASSERT_EQ(stock.size(), 1);
    EXPECT_TRUE(stock.first().startsWith("UPDATE {\"stockonhand\": "))
        << stock.first().toStdString();
    EXPECT_EQ(recorded(hostile.logIn, "tbpharmaseries"),
              QStringList{QStringLiteral("UPDATE {\"nextnumber\": %1} {\"nextnumber\": %2}")
                              .arg(series)
                              .arg(series.toLongLong() + 1)});
    EXPECT_EQ(recorded(hostile.logIn, "tbpharmaoptions"),
              QStringList{QStringLiteral("UPDATE {\"seniorcitizendiscount\": %1} "
                                         "{\"seniorcitizendiscount\": 99}")
                              .arg(discount)});
    EXPECT_EQ(recorded(hostile.logIn, "tbnursecommunicationfile"),
              QStringList{"UPDATE {\"recordstatus\": \"P\"} {\"recordstatus\": \"R\"}"});
    EXPECT_EQ(scalar("SELECT LineID FROM Inventory.tbLineWriters WHERE LogIn = ? AND TableName = "
                     "'tbnursecommunicationfile'",
                     {hostile.logIn})
                  .toLongLong(),
              request);
    EXPECT_EQ(recorded(other.logIn, "tbinvent").size(), 1) << before.toStdString();

    const hospitaldb::CheckReport report = hospitaldb::checkHospital(owner());
    QStringList faults;
    for (const hospitaldb::CheckFinding& f : report.findings)
        if (f.kind == hospitaldb::CheckFinding::Kind::Fault)
            faults << f.text;
    const QString stockFault = faults.filter("stock on hand").join('\n');
    EXPECT_TRUE(stockFault.contains(hostile.logIn)) << faults.join('\n').toStdString();
    EXPECT_TRUE(stockFault.contains(QStringLiteral("by 1000 where its stock-card lines move it by "
                                                   "0")))
        << stockFault.toStdString();
    EXPECT_FALSE(stockFault.contains(other.logIn)) << stockFault.toStdString();
    EXPECT_TRUE(
        faults.filter("another workstation's host")
            .join('\n')
            .contains(
                QStringLiteral("names the host %1, written by %2").arg(other.host, hostile.logIn)))
        << faults.join('\n').toStdString();
    // The line an earlier version let go in ahead of the series is named with its writer.
    EXPECT_TRUE(faults.filter("charge-slip series").join('\n').contains(hostile.logIn))
        << faults.join('\n').toStdString();
}

// 8. The owner's grant, run again while a workstation idles in a transaction that read the stock
// card (and every other workstation reads behind it), waits for nothing and writes nothing: no
// catalog row of the hospital's tables, functions, triggers, rules or rights changes.
TEST_F(ServerRowsAttack, TheOwnersGrantWaitsForNoReaderAndChangesNothing) {
    const QString catalog = QStringLiteral(
        "SELECT string_agg(x, ',' ORDER BY x) FROM ("
        "SELECT 'c' || c.oid || ':' || c.xmin AS x FROM pg_class c JOIN pg_namespace n ON n.oid = "
        "c.relnamespace WHERE n.nspname IN ('inventory', 'billing', 'station', 'patient_data', "
        "'password', 'build_file', 'radiology', 'public') "
        "UNION ALL SELECT 'a' || attrelid || '.' || attnum || ':' || a.xmin FROM pg_attribute a "
        "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname IN ('inventory', 'billing', 'station', 'patient_data') AND a.attnum > 0 "
        "UNION ALL SELECT 'p' || p.oid || ':' || p.xmin FROM pg_proc p WHERE p.pronamespace = "
        "'public'::regnamespace "
        "UNION ALL SELECT 't' || t.oid || ':' || t.xmin FROM pg_trigger t "
        "UNION ALL SELECT 'r' || r.oid || ':' || r.xmin FROM pg_policy r "
        "UNION ALL SELECT 'n' || n.oid || ':' || n.xmin FROM pg_namespace n "
        "UNION ALL SELECT 'd' || d.objoid || ':' || d.objsubid || ':' || d.xmin FROM "
        "pg_description d "
        "UNION ALL SELECT 'db:' || xmin FROM pg_database WHERE datname = current_database()) q");
    const QString before = scalar(catalog).toString();

    hostile.c->executeScript("BEGIN; SELECT 1 FROM Inventory.tbInvStockCard LIMIT 1");
    auto grant = std::async(std::launch::async, [this] {
        hospitaldb::grantWorkstations(ownerUrl(), kWorkstationGroup, other.logIn, 4, other.host);
    });
    const bool done = grant.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    hostile.c->executeScript("ROLLBACK");
    ASSERT_TRUE(done) << "the grant waited for the workstation's transaction";
    EXPECT_NO_THROW(grant.get());
    EXPECT_EQ(scalar(catalog).toString(), before);
    // Nor does the install the grant runs lock any table past reading it (an ALTER TABLE locks
    // its table whole, even one that finds nothing to add): the owner's session, inside it,
    // holds nothing more.
    {
        db::Transaction install(owner());
        hospitaldb::schema::installServerFunctions(owner());
        EXPECT_EQ(scalar("SELECT string_agg(relation::regclass::text || ' ' || mode, ', ') FROM "
                         "pg_locks WHERE pid = pg_backend_pid() AND locktype = 'relation' AND "
                         "mode <> 'AccessShareLock'")
                      .toString(),
                  "");
    }
    // Readers behind the idle transaction were never queued behind the grant.
    EXPECT_EQ(other.c->open("SELECT count(*) FROM Inventory.tbInvStockCard WHERE StockCardID < 0")
                  .value(0, 0)
                  .toInt(),
              0);
}

// 11. An owner's function skips its window's rule: the hostile workstation cancels outside
// medicines the ward already gave. Refused with the window's words, and nothing goes; a save none
// of whose items was given goes whole.
TEST_F(ServerRowsAttack, AnOwnersFunctionKeepsItsWindowsRules) {
    for (const auto& [number, item, status] :
         {std::tuple{"OM90", "10001", QVariant("A")}, std::tuple{"OM90", "10002", QVariant()},
          std::tuple{"OM91", "10001", QVariant()}})
        hospital->addRow(
            "Inventory.tbinvOutSideMedsStockCard",
            {{"Refnum", number}, {"Idnum", "2500007"}, {"Itemid", item}, {"Status", status}});
    try {
        hospitaldb::deleteLines(*hostile.c, "OutsideMeds", {"OM90", "2500007"});
        ADD_FAILURE() << "an administered outside medicine was cancelled";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.description(), "Item already administered. Can't cancel transaction.");
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM Inventory.tbinvOutSideMedsStockCard WHERE Refnum = "
                     "'OM90'")
                  .toInt(),
              2);
    EXPECT_EQ(hospitaldb::deleteLines(*hostile.c, "OutsideMeds", {"OM91", "2500007"}), 1);
}

// The rule of the outside medicines' cancellation holds on either engine: the data folder's
// stand-in refuses as the server's function does.
TEST(WorkLines, AnAdministeredOutsideMedicineIsNotCancelled) {
    TestDataFolder hospital;
    hospital.addRow(
        "Inventory.tbinvOutSideMedsStockCard",
        {{"Refnum", "OM90"}, {"Idnum", "2500007"}, {"Itemid", "10001"}, {"Status", "A"}});
    auto workstation = hospital.connect();
    EXPECT_THROW(hospitaldb::deleteLines(*workstation, "OutsideMeds", {"OM90", "2500007"}),
                 platform::AppError);
    EXPECT_EQ(hospital
                  .query("SELECT count(*) FROM Inventory.tbinvOutSideMedsStockCard WHERE "
                         "Refnum = 'OM90'")
                  .value(0, 0)
                  .toInt(),
              1);
}

} // namespace
