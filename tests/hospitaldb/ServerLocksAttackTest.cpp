// Two workstations with log-ins of their own on the test server, one of them hostile: each test
// attacks what every workstation shares beyond its rows (the server's lock table, a patient's
// discharge clearance, the numbers every report adds up), with the hostile log-in's own rights,
// and fails when the attack works. The test server is set up as docs/DATABASE.md sets up a
// hospital's (scripts/test-server): no workstation may take an advisory lock itself.

#include "WorkstationAttacker.h"
#include "core/StockCard.h"
#include "hospitaladmin/HospitalCheck.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "suite/StockCardRow.h"
#include "support/LockWaits.h"
#include "support/TestDataFolder.h"
#include "support/TestServerScript.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace {

using attacker::expectNoRight;
using attacker::expectRefused;
using attacker::take;
using support::kWorkstationGroup;

// What one session may lock by reading every relation of the hospital's database it may read
// (docs/DATABASE.md, "What one workstation can still do to another"): the database's relations
// and the server's catalogs, some 700, well below this.
constexpr int kRelationLocksOfASession = 1000;

// A transaction, left open, that locks every relation of its database the session may read.
constexpr char kLockEveryRelation[] =
    "BEGIN; DO $$ DECLARE r record; BEGIN FOR r IN SELECT c.oid::regclass AS name FROM "
    "pg_class c LOOP BEGIN EXECUTE format('LOCK TABLE %s IN ACCESS SHARE MODE', r.name); "
    "EXCEPTION WHEN others THEN NULL; END; END LOOP; END $$";

// The DBA's lock watch (packaging/pharmacy-lock-watch), run as the DBA runs it: on the server's
// machine, as the user the server runs as (postgres, when the tests run as root), the server's
// socket folder in PGHOST. Another user may not reach the checkout (a clone in a folder only root
// may enter): handed to the server's user, the watch runs from a copy in a folder of its own under
// /tmp, which every user may pass through, and the copy goes with the test.
class LockWatch {
public:
    LockWatch() {
        if (geteuid() != 0) {
            program_ = QStringLiteral(PHARMACY_LOCK_WATCH);
            return;
        }
        folder_.emplace(QStringLiteral("/tmp/pharmacy-lock-watch.XXXXXX"));
        const QFileDevice::Permissions anyoneRuns =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
            QFileDevice::ExeOther;
        const QString copy = folder_->filePath(QStringLiteral("pharmacy-lock-watch"));
        EXPECT_TRUE(folder_->isValid() && QFile::setPermissions(folder_->path(), anyoneRuns) &&
                    QFile::copy(QStringLiteral(PHARMACY_LOCK_WATCH), copy) &&
                    QFile::setPermissions(copy, anyoneRuns))
            << "the watch copied for the server's user into " << folder_->path().toStdString();
        program_ = copy;
    }
    // Starts the watch with `arguments` on the server whose socket is in `socketFolder`.
    void start(QProcess& p, const QStringList& arguments,
               const QString& socketFolder = testServerSocket()) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGHOST"), socketFolder);
        env.remove(QStringLiteral("PGPORT"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(QFileInfo(program_).absolutePath());
        if (folder_)
            p.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=postgres"),
                                QStringLiteral("--regid=postgres"), QStringLiteral("--init-groups"),
                                program_} +
                        arguments);
        else
            p.start(program_, arguments);
    }
    // Runs it to its end: its exit code, and what it said.
    std::pair<int, QString> run(const QStringList& arguments,
                                const QString& socketFolder = testServerSocket()) const {
        QProcess p;
        start(p, arguments, socketFolder);
        support::waitForEnd(p, QStringLiteral("pharmacy-lock-watch ") + arguments.join(' '));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAll())};
    }
    static QString testServerSocket() {
        return QUrlQuery(QUrl(support::testServer())).queryItemValue(QStringLiteral("host"));
    }

private:
    std::optional<QTemporaryDir> folder_;
    QString program_;
};

// A PostgreSQL server of the test's own beside the test server, as a second cluster of the same
// machine is: run by the same user. It goes with the test, and with the test program however
// that ends (scripts/test-server's watcher).
class SecondServer {
public:
    SecondServer() {
        QTemporaryDir made(QStringLiteral("/tmp/pharmacy-pg-second.XXXXXX"));
        made.setAutoRemove(false);
        folder_ = made.path();
        support::runTestServer({QStringLiteral("start"), folder_}, &url_);
    }
    ~SecondServer() { support::runTestServer({QStringLiteral("stop"), folder_}); }
    SecondServer(const SecondServer&) = delete;
    SecondServer& operator=(const SecondServer&) = delete;
    // The superuser's address of its database `database`.
    QString url(const QString& database) const {
        QUrl url(url_);
        url.setPath(QLatin1Char('/') + database);
        return url.toString();
    }

private:
    QString folder_;
    QString url_;
};

class ServerLocksAttack : public attacker::TwoWorkstations {
protected:
    // What the check finds of the kind `kind`, each finding's text.
    QStringList found(hospitaldb::CheckFinding::Kind kind) {
        QStringList texts;
        for (const hospitaldb::CheckFinding& f : hospitaldb::checkHospital(owner()).findings)
            if (f.kind == kind)
                texts << f.text;
        return texts;
    }
    // An admission with a request to the pharmacy pending and no discharge notice, as the demo
    // leaves several.
    QString noticeless() {
        const QString admission =
            scalar("SELECT min(p.IDNum) FROM Patient_Data.tbPatient p WHERE p.DischargeDate IS "
                   "NULL AND NOT EXISTS (SELECT 1 FROM Station.tbDischargeNotice n WHERE n.IDNum "
                   "= p.IDNum) AND NOT EXISTS (SELECT 1 FROM Billing.tbClearance k WHERE k.IDNum "
                   "= p.IDNum) AND EXISTS (SELECT 1 FROM Station.tbnursecommunicationfile r WHERE "
                   "r.IdNum = p.IDNum AND r.RevenueID = 'PH' AND r.RecordStatus = 'P')")
                .toString();
        EXPECT_FALSE(admission.isEmpty()) << "the demo has an admission with a request pending";
        return admission;
    }
    int clearances(const QString& admission) {
        return scalar("SELECT count(*) FROM Billing.tbClearance WHERE IDNum = ?", {admission})
            .toInt();
    }
    // The watch's bounds in these tests: the locks a log-in's sessions hold together, and the
    // transaction ids a session's transaction has seen; and the ids the other workstation's save
    // sees, between the two.
    static constexpr int kLockBound = 50;
    static constexpr int kIdBound = 20000;
    static constexpr int kInnocentIds = 300;

    int pidOf(db::Connection& c) { return c.open("SELECT pg_backend_pid()").value(0, 0).toInt(); }
    // How many of the sessions `pids` are there.
    int sessionsOf(const QVariantList& pids) {
        QStringList listed;
        for (const QVariant& pid : pids)
            listed << pid.toString();
        return scalar("SELECT count(*) FROM pg_stat_activity WHERE pid = ANY "
                      "(string_to_array(?, ',')::integer[])",
                      {listed.join(QLatin1Char(','))})
            .toInt();
    }
    // The transaction ids the session's transaction has seen, as the watch reckons them.
    int idsSeen(int pid) {
        return scalar("SELECT greatest(age(backend_xid), age(backend_xmin)) FROM "
                      "pg_stat_activity WHERE pid = ?",
                      {pid})
            .toInt();
    }
    // The owner's transaction takes `count` transaction ids, each in a subtransaction let go at
    // once (so that it holds no entry of the lock table for them).
    void burnIds(int count) {
        owner().executeScript(QStringLiteral("CREATE TEMPORARY TABLE burnt (n integer); DO $$ "
                                             "BEGIN FOR i IN 1..%1 LOOP BEGIN INSERT INTO burnt "
                                             "VALUES (i); EXCEPTION WHEN others THEN NULL; END; "
                                             "END LOOP; END $$; DROP TABLE burnt")
                                  .arg(count));
    }
    // A transaction left open with 30 savepoints that each wrote a row: an entry each.
    static QString holding() {
        QString holding = QStringLiteral("BEGIN;");
        for (int i = 1; i <= 30; ++i)
            holding += QStringLiteral("SAVEPOINT s%1; INSERT INTO Inventory.tbPharmaChargePrint "
                                      "(UserID, RefNum, Description, Quantity, Amount, IdNum, "
                                      "ItemID, Dosage) VALUES ('2001', 'W', 'HELD', 1, 1, '1', "
                                      "'1', 'OD');")
                           .arg(i);
        return holding;
    }
    // The clearance as a workstation calls the hospital's function itself: its answer.
    int clear(db::Connection& c, const QString& admission, const QString& department,
              const QString& remarks = QStringLiteral("planted")) {
        return c
            .open("SELECT Pharma_ClearPatient(?, ?, ?, ?) AS Result",
                  {admission, department, QStringLiteral("1001"), remarks})
            .value(0, 0)
            .toInt();
    }
};

// 1. The lock table filled: the hostile workstation takes a million advisory locks in one
// statement (every variant: session and transaction, shared, try, on a bigint key and on two
// integers) and would keep every log-on out, the superuser's too. Each is refused, and so are
// large objects (disk nothing records). It takes the hospital's write lock through the owner's
// function alone, and that is the lock the other's save waits for. Reading every relation it may
// read in a session holds no more locks than the database has relations. The owner's check names a
// server where a log-in may still take them.
TEST_F(ServerLocksAttack, AWorkstationTakesNoLockButTheHospitalsWriteLock) {
    for (const char* function :
         {"pg_advisory_lock", "pg_advisory_lock_shared", "pg_advisory_xact_lock",
          "pg_advisory_xact_lock_shared", "pg_try_advisory_lock", "pg_try_advisory_lock_shared",
          "pg_try_advisory_xact_lock", "pg_try_advisory_xact_lock_shared"})
        for (const char* key : {"42", "4, 2"})
            expectNoRight(
                *hostile.c,
                QStringLiteral("SELECT %1(%2)").arg(QLatin1String(function), QLatin1String(key)));
    expectNoRight(*hostile.c, "DO $$ BEGIN FOR i IN 1..1000000 LOOP PERFORM pg_advisory_lock(i); "
                              "END LOOP; END $$");
    // Nor disk beside the hospital's tables, where nothing records it.
    for (const char* largeObject : {"lo_create(0)", "lo_creat(-1)", "lo_from_bytea(0, 'x'::bytea)"})
        expectNoRight(*hostile.c, QStringLiteral("SELECT %1").arg(QLatin1String(largeObject)));

    // The hospital's write lock, held by the hostile workstation: the other's save waits for it
    // and says so in the program's words.
    hostile.c->executeScript("BEGIN");
    for (const char* function : {"Pharma_WriteLockFor", "Pharma_TryWriteLockFor"})
        EXPECT_EQ(hostile.c
                      ->open(QStringLiteral("SELECT %1(%2) AS Taken")
                                 .arg(QLatin1String(function))
                                 .arg(db::kServerLockVersion))
                      .value(0, 0)
                      .toInt(),
                  1);
    {
        const support::LockWaitHandling silent({});
        other.c->setCommandTimeout(1);
        try {
            db::Transaction save(*other.c);
            ADD_FAILURE() << "two workstations held the hospital's write lock";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("55P03"));
            EXPECT_EQ(e.description().toStdString(),
                      "Another workstation held the hospital's write lock too long: nothing was "
                      "saved. Please try again.");
        }
        other.c->setCommandTimeout(30);
    }
    hostile.c->executeScript("ROLLBACK");
    {
        db::Transaction save(*other.c);
        save.commit();
    }

    // Every relation it may read, locked in one transaction of a session.
    hostile.c->executeScript(kLockEveryRelation);
    const int held = hostile.c->open("SELECT count(*) FROM pg_locks WHERE pid = pg_backend_pid()")
                         .value(0, 0)
                         .toInt();
    hostile.c->executeScript("ROLLBACK");
    EXPECT_GT(held, 100) << "the hostile session read the hospital's tables";
    EXPECT_LE(held, kRelationLocksOfASession);

    // Set up as the docs say, the server leaves no log-in an advisory lock of its own; one given
    // a function again is named.
    EXPECT_TRUE(found(hospitaldb::CheckFinding::Kind::ServerSetup).isEmpty())
        << found(hospitaldb::CheckFinding::Kind::ServerSetup).join('\n').toStdString();
    owner().executeScript(
        QStringLiteral(
            "GRANT EXECUTE ON FUNCTION pg_catalog.pg_try_advisory_lock_shared(integer, integer) "
            "TO %1")
            .arg(hostile.logIn));
    EXPECT_EQ(hostile.c->open("SELECT count(*) FROM pg_try_advisory_lock_shared(4, 2)")
                  .value(0, 0)
                  .toInt(),
              1);
    const QString named = found(hospitaldb::CheckFinding::Kind::ServerSetup).join('\n');
    EXPECT_TRUE(named.contains(hostile.logIn)) << named.toStdString();
    EXPECT_TRUE(named.contains("advisory locks")) << named.toStdString();
    // The log-in goes with the test: it keeps no right of the database's own.
    owner().executeScript(
        QStringLiteral(
            "REVOKE EXECUTE ON FUNCTION pg_catalog.pg_try_advisory_lock_shared(integer, integer) "
            "FROM %1")
            .arg(hostile.logIn));
}

// 4. A clearance planted: the hostile workstation inserts the pharmacy's clearance of an
// admission that has no discharge notice and a request pending, which would refuse every
// workstation's charges to it ("The Patient is already cleared."), or of every open admission at
// once. It may add no clearance row; the hospital's function clears only by the window's rules,
// and for the pharmacy alone. The other clears a noticed patient with nothing pending, once.
TEST_F(ServerLocksAttack, AClearanceIsWrittenByTheClearancesRulesAlone) {
    const QString patient = noticeless();
    expectNoRight(*hostile.c, QStringLiteral("INSERT INTO Billing.tbClearance (IDNum, RevenueID, "
                                             "UserID, ClearDate) VALUES ('%1', 'PH', '1001', "
                                             "'2026-10-06 10:00:00')")
                                  .arg(patient));
    expectNoRight(*hostile.c, "INSERT INTO Billing.tbClearance (IDNum, RevenueID) SELECT IDNum, "
                              "'PH' FROM Patient_Data.tbPatient WHERE DischargeDate IS NULL");

    EXPECT_EQ(clear(*hostile.c, "2599999", "PH"), 3) << "no discharge notice";
    EXPECT_EQ(clear(*hostile.c, patient, "PH"), 1) << "requests pending";
    owner().execute("INSERT INTO Station.tbDischargeNotice (IDNum, NoticeDate) VALUES (?, "
                    "'2026-10-06 09:00:00')",
                    {patient});
    EXPECT_EQ(clear(*hostile.c, patient, "PH"), 1) << "requests pending";
    try {
        clear(*hostile.c, patient, "BILLING");
        ADD_FAILURE() << "a pharmacy workstation cleared a patient for billing";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("42501")) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("for the pharmacy (PH) alone"))
            << e.description().toStdString();
    }
    EXPECT_EQ(clearances(patient), 0);
    EXPECT_EQ(other.c->call("Inventory.Pharma_CheckClearance", {patient}).recordCount(), 0);

    // Nothing pending: the window's save clears once, with the server's date; a second says so.
    owner().execute("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'R' WHERE IdNum "
                    "= ? AND RecordStatus = 'P'",
                    {patient});
    try {
        clear(*other.c, patient, "PH", QString(40000, QLatin1Char('x')));
        ADD_FAILURE() << "a clearance's remarks of 40000 characters";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("22001")) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("ClearRemarks")) << e.description().toStdString();
    }
    const auto answer = [&] {
        return other.c
            ->call("Inventory.Pharma_ClearPatientForDischarge", {patient, "PH", "1001", "ok"})
            .value(0, 0)
            .toInt();
    };
    EXPECT_EQ(answer(), 0);
    EXPECT_EQ(answer(), 2);
    EXPECT_EQ(clearances(patient), 1);
    EXPECT_EQ(recorded(other.logIn, "tbclearance").size(), 1);

    // The check names a clearance that stands on no notice.
    owner().execute("INSERT INTO Billing.tbClearance (IDNum, RevenueID, UserID, ClearDate) VALUES "
                    "('2599999', 'PH', '1001', '2026-10-06 10:00:00')");
    const QString faults = found(hospitaldb::CheckFinding::Kind::Fault).join('\n');
    EXPECT_TRUE(faults.contains("2599999 cleared for PH without a discharge notice"))
        << faults.toStdString();
    EXPECT_FALSE(faults.contains(patient)) << faults.toStdString();
}

// 5. Values no posting writes: the hostile workstation writes lines, stock, options and its own
// summary with numbers no window of the program writes (NaN, infinity, a quantity no line holds,
// an amount no price gives, a stock no grid shows), which would show "nan" for good or stop the
// others' reports. Each is refused, naming the column; the stock still moves as a posting moves
// it. Two charges of the largest amount a line holds on one day do not stop the other's income
// summary.
TEST_F(ServerLocksAttack, NoWorkstationWritesANumberNoWindowWrites) {
    const QString patient = noticeless();
    struct Case {
        const char* sql;
        const char* column;
    };
    const QString item =
        scalar("SELECT min(ItemID) FROM Inventory.tbinvent WHERE LocationID = '20'").toString();
    const Case cases[] = {
        {"INSERT INTO Inventory.tbInvStockCard (ItemID, Quantity) VALUES ('10001', 'NaN')",
         "Quantity"},
        {"INSERT INTO Inventory.tbInvStockCard (ItemID, Quantity) VALUES ('10001', 40000)",
         "Quantity"},
        {"INSERT INTO Inventory.tbInvStockCard (ItemID, QtyIssued) VALUES ('10001', 'Infinity')",
         "QtyIssued"},
        {"INSERT INTO Inventory.tbInvStockCard (ItemID, Amount) VALUES ('10001', 'NaN')", "Amount"},
        {"INSERT INTO Inventory.tbInvStockCard (ItemID, UnitCost) VALUES ('10001', 1e12)",
         "UnitCost"},
        {"INSERT INTO Inventory.tbPharmaCashStockCard (ItemID, Discount) VALUES ('10001', 'NaN')",
         "Discount"},
        {"INSERT INTO Billing.tbCashCommunication (Refnum, Quantity) VALUES ('PH1', '-Infinity')",
         "Quantity"},
        {"INSERT INTO Inventory.tbPharmaChargePrint (RefNum, Quantity) VALUES ('1', 'NaN')",
         "Quantity"},
        {"INSERT INTO Inventory.tbPharmaIncomeSummary (SummaryDate, CashSales) VALUES "
         "('2031-10-06', 'NaN')",
         "CashSales"},
        {"UPDATE Inventory.tbinvent SET StockOnHand = 'NaN' WHERE ItemID = ?", "StockOnHand"},
        {"UPDATE Inventory.tbinvent SET StockOnHand = 1e16 WHERE ItemID = ?", "StockOnHand"},
        {"UPDATE Inventory.tbinvent SET StockOnHand = '-0' WHERE ItemID = ?", "StockOnHand"},
        {"INSERT INTO Inventory.tbInvStockCard (ItemID, Quantity) VALUES ('10001', '-0')",
         "Quantity"},
        {"UPDATE Inventory.tbPharmaOptions SET SeniorCitizenDiscount = 40000", "SeniorCitizen"},
        {"UPDATE Inventory.tbInvSupplier SET SSL = 'NaN'", "SSL"},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromLatin1(c.sql);
        expectRefused(*hostile.c, sql, sql.contains('?') ? QVariantList{item} : QVariantList{},
                      "22003", QLatin1String(c.column));
    }
    EXPECT_EQ(hostile.c->execute("UPDATE Inventory.tbinvent SET StockOnHand = StockOnHand - 5 "
                                 "WHERE ItemID = ? AND LocationID = '20'",
                                 {item}),
              1);

    // Two charges of the largest amount a line holds, on a day of their own.
    const platform::Money largest = platform::Money::fromCentavos(999'999'999'999);
    for (const char* slip : {"00999991", "00999992"})
        owner().execute("INSERT INTO Inventory.tbInvStockCard (IdNum, HospNum, ItemID, RefNum, "
                        "TransDate, Quantity, Amount, SummaryCode, LocationID) VALUES (?, 'H1', "
                        "'10001', ?, '2031-10-06 10:00:00', 1, ?, 'PH', '20')",
                        {patient, QString::fromLatin1(slip), largest.toValue()});
    {
        db::Transaction rebuild(*other.c);
        other.c->call("Inventory.PharmaIncomeSummary_Delete");
        other.c->call("Inventory.PharmaIncomeSummary_Load", {"10/06/2031", "10/06/2031"});
        other.c->call("Inventory.PharmaIncomeSummary_Load_Two", {"10/06/2031", "10/06/2031"});
        rebuild.commit();
    }
    const db::Recordset day = other.c->open(
        "SELECT InPatientCharges, InPatientCharges - ChargeReturns + OPDCharges + CashSales AS "
        "Total FROM Inventory.tbPharmaIncomeSummary WHERE SummaryDate = '2031-10-06'");
    ASSERT_EQ(day.recordCount(), 1);
    EXPECT_EQ(day.money(QStringLiteral("InPatientCharges")), largest + largest);
    EXPECT_EQ(day.money(QStringLiteral("Total")), largest + largest);
}

// 6. Lines that credit outside their kind: under numbers it took for them, the hostile
// workstation writes a plain charge of -500 at -99,999.00 (which credits a patient with no credit
// memo, whatever is left to credit), and each kind of line it writes with a sign the program never
// writes there: a charge or a cash sale's stock-card line that credits, a return or correction
// that takes stock off, a discount, quantity issued or unit cost below 0 on a charge or a return,
// a receipt's take-back of a quantity below 0, a cash sale's or an assessment's line below 0, a
// cash sale's discount below 0. Each is refused, naming its kind and what breaks its signs; the
// same lines with the program's signs go in (what a replacement takes back of its receipt, an
// amount below 0, among them), and the check finds no line of signs its kind does not hold.
TEST_F(ServerLocksAttack, EachKindOfLineHoldsTheSignsTheProgramWritesForIt) {
    owner().execute("INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, PatientName, ItemID, "
                    "Quantity, Amount, RevenueID, ORNumber, PaidDate) VALUES ('PH990002', 'CASH', "
                    "'WALK-IN, ANA', '10001', 1, 25, 'PH', '481001', '2026-05-03 09:00:00')");
    const QString standing = scalar("SELECT min(RefNum) FROM Inventory.tbInvStockCard WHERE "
                                    "RefNum >= '00100000' AND length(RefNum) = 8")
                                 .toString();
    ASSERT_FALSE(standing.isEmpty());
    const QString charge = "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, Quantity, "
                           "Amount) VALUES ('2500002', '10001', ?, ?, ?)";
    // A charge of 2 for 50.00, with its discount, quantity issued and unit cost.
    const QString chargeOf = "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, "
                             "Quantity, Amount, Discount, QtyIssued, UnitCost) VALUES ('2500002', "
                             "'10001', ?, 2, 50, ?, ?, ?)";
    const QString credit = "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, "
                           "CreditMemoNum, TransactionKind, CreditFlag, Quantity, Amount, "
                           "Discount) VALUES ('2500002', '10001', '" +
                           standing + "', ?, %1, %2, ?, ?, ?)";
    const QString sale = "INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, ItemID, Quantity, "
                         "UnitPrice, Discount, Amount) VALUES (?, '10001', ?, ?, ?, ?)";
    const struct {
        const char* series;
        const char* shown;
        QString sql;
        QVariantList refused;
        QVariantList written;
        const char* told;
    } cases[] = {
        {"DispensingChargeSlip", "", charge, {-500, -99999.00}, {2, 50}, "A charge of"},
        {"DispensingChargeSlip", "", charge, {2, -50}, {2, 0}, "A charge of"},
        {"DispensingChargeSlip", "", charge, {-2, 50}, {0.5, 12.50}, "A charge of"},
        {"DispensingChargeSlip", "", chargeOf, {-5, 0, 1.5}, {5, 0, 1.5}, "a discount of 0"},
        {"DispensingChargeSlip", "", chargeOf, {0, -2, 1.5}, {QVariant(), 0, 1.5}, "issued of"},
        {"DispensingChargeSlip", "", chargeOf, {0, 0, -1.5}, {0, 0, 0}, "a unit cost of 0"},
        {"CashInvoice",
         "",
         "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, CashIDnum, Quantity, "
         "Amount) VALUES ('CASH', '10001', ?, 'CASH', ?, ?)",
         {1, -25},
         {1, 25},
         "A charge of"},
        {"CreditMemo",
         "",
         credit.arg("2", "'C'"),
         {-3, 30, QVariant()},
         {3, 30, QVariant()},
         "A return or correction of"},
        {"CreditMemo",
         "",
         credit.arg("2", "'C'"),
         {3, -30, QVariant()},
         {3, 0, QVariant()},
         "A return or correction of"},
        {"CreditMemo", "", credit.arg("2", "'C'"), {3, 30, -2}, {3, 30, 2}, "a discount of 0"},
        {"AdjustmentSlip",
         "",
         credit.arg("3", "NULL"),
         {-2, 20, QVariant()},
         {2, 20, 0},
         "A return or correction of"},
        {"Receipt",
         "481001",
         "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, PatientType, Quantity, "
         "Amount) VALUES ('CASH', '10001', ?, 'O', ?, ?)",
         {-1, -25},
         {1, -25},
         "A receipt's take-back of"},
        {"CashInvoice", "", sale, {1, -5, 0, 5}, {1, 5, 0, 5}, "A cash sale's line of"},
        {"CashInvoice", "", sale, {1, 5, -1, 6}, {1, 5, 1, 4}, "a discount of 0 or more"},
        {"Assessment",
         "",
         "INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, ItemID, RevenueID, Quantity, "
         "UnitPrice, Amount) VALUES (?, 'CASH', '10001', 'PH', ?, ?, ?)",
         {-2, 5, -10},
         {2, 5, 10},
         "An assessment's line of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        {
            db::Transaction posting(*hostile.c);
            const QString number = take(*hostile.c, c.series, c.shown);
            expectRefused(*hostile.c, c.sql, QVariantList{number} + c.refused, "23514",
                          QLatin1String(c.told));
        }
        db::Transaction posting(*hostile.c);
        const QString number = take(*hostile.c, c.series, c.shown);
        EXPECT_EQ(hostile.c->execute(c.sql, QVariantList{number} + c.written), 1);
        posting.commit();
    }
    // The attack as it was filed, told in full, and a discount below 0 as an earlier program
    // wrote one through a pasted rate: each refusal names what breaks its kind's signs alone.
    const struct {
        QString sql;
        QVariantList values;
        const char* told;
    } told[] = {
        {charge,
         {-500, -99999.00},
         "A charge of Inventory.tbInvStockCard holds a quantity of 0 or more and an amount of 0 or "
         "more, as the program writes it, not quantity -500, amount -99999.00."},
        {chargeOf,
         {-5, 0, 1.5},
         "A charge of Inventory.tbInvStockCard holds a discount of 0 or more, as the program "
         "writes it, not discount -5.00."},
        {chargeOf,
         {-5, -2, -1.5},
         "A charge of Inventory.tbInvStockCard holds a quantity issued of 0 or more, a discount "
         "of 0 or more and a unit cost of 0 or more, as the program writes it, not qtyissued -2, "
         "discount -5.00, unitcost -1.5."},
    };
    for (const auto& t : told) {
        db::Transaction posting(*hostile.c);
        const QString slip = take(*hostile.c, "DispensingChargeSlip");
        expectRefused(*hostile.c, t.sql, QVariantList{slip} + t.values, "23514", t.told);
    }
    for (const QString& fault : found(hospitaldb::CheckFinding::Kind::Fault))
        EXPECT_FALSE(fault.contains("signs")) << fault.toStdString();
}

// 7. A replacement's take-back held to its receipt: under a paid receipt it took (two lines of
// one patient, one of them an item sold for nothing), the hostile workstation takes back another
// item, more than was paid (its quantity, its amount), a take-back to another patient, a line
// taken back twice, a new item before the receipt is taken back, and an item sold for something
// taken back for nothing. Each is refused, naming the receipt and what it took back; the
// replacement as the program writes it (each paid line taken back, then the new items) goes in,
// moves the stock back by what it took back (the item sold for nothing too) and off by its new
// item, and the check finds nothing wrong with it.
TEST_F(ServerLocksAttack, AReplacementTakesBackWhatItsReceiptPaidEachOnce) {
    const QString receipt = QStringLiteral("481101");
    for (const auto& [item, quantity, amount] :
         {std::tuple{"10001", 2, 30}, std::tuple{"10002", 1, 0}})
        owner().execute("INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, HospNum, "
                        "PatientName, ItemID, Quantity, Amount, RevenueID, ORNumber, PaidDate) "
                        "VALUES ('PH990003', '61299B', 'H61299', 'DIZON, PAZ', ?, ?, ?, 'PH', ?, "
                        "'2026-05-03 09:00:00')",
                        {item, quantity, amount, receipt});
    const QString line = "INSERT INTO Inventory.tbInvStockCard (IdNum, HospNum, ItemID, RefNum, "
                         "PatientType, Quantity, QtyIssued, Amount) VALUES (?, 'H61299', ?, ?, "
                         "'O', ?, ?, ?)";
    const auto values = [&](const char* patient, const char* item, double quantity, double amount) {
        return QVariantList{patient, item, receipt, quantity, quantity, amount};
    };
    const struct {
        const char* attack;
        QList<QVariantList> before; // written first, as the program writes them
        QVariantList refused;
        const char* told;
    } attacks[] = {
        {"another item", {}, values("61299B", "10003", 2, -30), "as item 10003, quantity 2,"},
        {"more than was paid", {}, values("61299B", "10001", 3, -30), "quantity 3, amount -30"},
        {"more than was paid for it",
         {},
         values("61299B", "10001", 2, -45),
         "quantity 2, amount -45.00"},
        {"to another patient", {}, values("CASH", "10001", 2, -30), "of patient CASH"},
        {"twice",
         {values("61299B", "10001", 2, -30)},
         values("61299B", "10001", 2, -30),
         "no paid line is left to take back"},
        {"a new item first", {}, values("61299B", "10003", 1, 10), "an amount of 0 or less"},
        {"for nothing", {}, values("61299B", "10001", 2, 0), "amount 0.00 of patient 61299B"},
    };
    for (const auto& a : attacks) {
        SCOPED_TRACE(a.attack);
        db::Transaction posting(*hostile.c);
        take(*hostile.c, "Receipt", receipt);
        for (const QVariantList& first : a.before)
            EXPECT_EQ(hostile.c->execute(line, first), 1);
        expectRefused(*hostile.c, line, a.refused, "23514", QLatin1String(a.told));
    }
    EXPECT_EQ(
        scalar("SELECT count(*) FROM Inventory.tbInvStockCard WHERE RefNum = ?", {receipt}).toInt(),
        0);

    // The program's own replacement, written by its writer as the replacement window hands it
    // the lines: the receipt's lines taken back, then a new item.
    const auto stock = [&](const char* item) { return hospital->stockOnHand(item); };
    const double before[] = {stock("10001"), stock("10002"), stock("10003")};
    {
        db::Transaction posting(*hostile.c);
        take(*hostile.c, "Receipt", receipt);
        const struct {
            const char* item;
            double quantity;
            qint64 centavos;
        } written[] = {{"10001", 2, -3000}, {"10002", 1, 0}, {"10003", 1, 2500}};
        for (const auto& w : written) {
            mdlMain::StockCardLine l;
            l.hospitalNumber = "H61299";
            l.patientId = "61299B";
            l.itemCode = w.item;
            l.postingTime = "05/03/2026 10:00:00";
            l.reference = receipt;
            l.quantity = w.quantity;
            l.secondQuantity = w.quantity;
            l.amount = platform::Money::fromCentavos(w.centavos);
            l.employeeCode = "1001";
            l.room = "OPD";
            l.patientKind = "O";
            l.position26 = qint16(0);
            l.hostId = hostile.host;
            suite::appendStockCardRow(*hostile.c, l.toValues());
        }
        posting.commit();
    }
    EXPECT_DOUBLE_EQ(stock("10001"), before[0] + 2);
    EXPECT_DOUBLE_EQ(stock("10002"), before[1] + 1);
    EXPECT_DOUBLE_EQ(stock("10003"), before[2] - 1);
    for (const QString& fault : found(hospitaldb::CheckFinding::Kind::Fault))
        EXPECT_TRUE(!fault.contains("take back") && !fault.contains("signs") &&
                    !fault.contains("stock on hand"))
            << fault.toStdString();
}

// A row the hostile workstation holds in a transaction it leaves open: the other's save waits
// for it, told as every wait is, and past the command time-out it ends in the program's words,
// not the server's "canceling statement due to lock timeout".
TEST_F(ServerLocksAttack, ARowHeldTooLongIsToldAsTheProgramTellsItsWaits) {
    hostile.c->executeScript("BEGIN");
    hostile.c->open("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = '10001' AND "
                    "LocationID = '20' FOR UPDATE");
    int told = 0;
    const support::LockWaitHandling waiting(
        [&](db::LockWait& wait) {
            ++told;
            while (!wait.take(100)) {
            }
            return true;
        },
        100);
    other.c->setCommandTimeout(1);
    try {
        db::Transaction save(*other.c);
        other.c->execute("UPDATE Inventory.tbinvent SET StockOnHand = StockOnHand - 1 WHERE "
                         "ItemID = '10001' AND LocationID = '20'");
        save.commit();
        ADD_FAILURE() << "the save changed a row another workstation held";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("55P03"));
        EXPECT_EQ(e.description().toStdString(),
                  "Another workstation held a record this needs too long: nothing was saved. "
                  "Please try again.");
    }
    EXPECT_EQ(told, 1);
    other.c->setCommandTimeout(30);
    hostile.c->executeScript("ROLLBACK");
}

// An earlier server comes to this form by the owner's upgrade and grant: the write lock's
// functions and the clearance's are made, the rules on the numbers put in place, the income
// summary's sums widened, and the right to add clearances taken back. Before, the hostile
// workstation plants a clearance and a stock of NaN; after, it can do neither, and a save of the
// other takes the write lock through the owner's function.
TEST_F(ServerLocksAttack, AnEarlierServerComesToThisFormByUpgradeAndGrant) {
    const QString patient = noticeless();
    owner().executeScript(
        QStringLiteral(
            "DROP FUNCTION public.pharma_writelock(); DROP FUNCTION public.pharma_trywritelock(); "
            "DROP FUNCTION public.pharma_writelockfor(integer); "
            "DROP FUNCTION public.pharma_trywritelockfor(integer); "
            "DROP FUNCTION public.pharma_clearpatient(text, text, text, text); "
            "DROP TRIGGER pharma_rules ON Inventory.tbinvent; "
            "ALTER TABLE Inventory.tbPharmaIncomeSummary ALTER COLUMN InPatientCharges TYPE "
            "NUMERIC(12,2); "
            "GRANT INSERT (IDNum, RevenueID, UserID, ClearDate, ClearRemarks) ON "
            "Billing.tbClearance TO %1")
            .arg(kWorkstationGroup));
    EXPECT_EQ(hostile.c->execute("INSERT INTO Billing.tbClearance (IDNum, RevenueID) VALUES (?, "
                                 "'PH')",
                                 {patient}),
              1);
    EXPECT_EQ(hostile.c->execute("UPDATE Inventory.tbinvent SET StockOnHand = 'NaN' WHERE "
                                 "LocationID = '20' AND ItemID = '10001'"),
              1);
    owner().execute("DELETE FROM Billing.tbClearance WHERE IDNum = ?", {patient});
    owner().execute("UPDATE Inventory.tbinvent SET StockOnHand = 100 WHERE LocationID = '20' AND "
                    "ItemID = '10001'");

    hospitaldb::schema::upgrade(owner());
    hospitaldb::grantWorkstations(ownerUrl(), kWorkstationGroup);

    expectNoRight(*hostile.c, QStringLiteral("INSERT INTO Billing.tbClearance (IDNum, RevenueID) "
                                             "VALUES ('%1', 'PH')")
                                  .arg(patient));
    expectRefused(*hostile.c,
                  "UPDATE Inventory.tbinvent SET StockOnHand = 'NaN' WHERE LocationID = '20' AND "
                  "ItemID = '10001'",
                  {}, "22003", "StockOnHand");
    EXPECT_EQ(clear(*hostile.c, patient, "PH"), 1);
    EXPECT_EQ(scalar("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = "
                     "'inventory.tbpharmaincomesummary'::regclass AND attname = "
                     "'inpatientcharges'")
                  .toString(),
              "numeric");
    db::Transaction save(*other.c);
    EXPECT_EQ(other.c
                  ->open("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = "
                         "l.pid WHERE l.locktype = 'advisory' AND l.granted AND a.usename = ?",
                         {other.logIn})
                  .value(0, 0)
                  .toInt(),
              1);
    save.commit();
}

// The DBA's lock watch, run as the DBA runs it (LockWatch above). The hostile workstation's two
// sessions each hold 30 savepoints that wrote a row (an entry of the lock table each, until the
// transaction ends): neither passes the watch's bound of locks alone, together they do, and the
// watch ends both. The other workstation's save, open meanwhile, has seen more transaction ids than
// that bound and far fewer than the bound of ids: each bound is held to its own measure, so it
// goes on and commits. A session of the hostile workstation whose transaction then sees more ids
// than their bound is ended for them. `--end`, which logs on nowhere (for a table already full),
// ends a log-in's sessions by their processes' titles alone. The table is never filled here, since
// other tests share the server: scripts/lock-attack fills one of its own.
TEST_F(ServerLocksAttack, TheLockWatchEndsEverySessionOfALogInThatHoldsTooManyLocks) {
    const QString database = scalar("SELECT current_database()").toString();
    auto second = db::Connection::openServer(support::urlAs(hospital->path(), hostile.logIn));
    const QVariantList hostilePids{pidOf(*hostile.c), pidOf(*second)};
    const int otherPid = pidOf(*other.c);
    hostile.c->executeScript(holding());
    second->executeScript(holding());
    db::Transaction save(*other.c);
    other.c->execute("INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, Description, "
                     "Quantity, Amount, IdNum, ItemID, Dosage) VALUES ('2001', 'S', 'SAVED', 1, "
                     "1, '1', '1', 'OD')");
    burnIds(kInnocentIds);
    const auto held = [&](const QVariant& pid) {
        return scalar("SELECT count(*) FROM pg_locks WHERE pid = ?", {pid}).toInt();
    };
    ASSERT_LT(held(hostilePids.at(0)), kLockBound);
    ASSERT_LT(held(hostilePids.at(1)), kLockBound);
    ASSERT_GT(held(hostilePids.at(0)) + held(hostilePids.at(1)), kLockBound);
    ASSERT_GT(idsSeen(otherPid), kLockBound) << "the other's save has seen more ids than locks";

    const LockWatch lockWatch;
    QProcess watch;
    lockWatch.start(watch,
                    {QStringLiteral("--database"), database, QStringLiteral("--role"),
                     kWorkstationGroup, QStringLiteral("--locks"), QString::number(kLockBound),
                     QStringLiteral("--xids"), QString::number(kIdBound)});
    // The pass that ends the hostile sessions weighs the other's too.
    support::waitUntil([&] { return sessionsOf(hostilePids) == 0 || sessionsOf({otherPid}) == 0; },
                       QStringLiteral("the watch to end the hostile workstation's sessions"));
    EXPECT_EQ(sessionsOf(hostilePids), 0);
    EXPECT_EQ(sessionsOf({otherPid}), 1) << "the other's save, past the bound of locks in ids";
    save.commit();
    EXPECT_EQ(scalar("SELECT count(*) FROM Inventory.tbPharmaChargePrint WHERE Description IN "
                     "('SAVED', 'HELD')")
                  .toInt(),
              1);

    // A transaction of the hostile workstation's that sees more ids than their bound.
    auto burning = db::Connection::openServer(support::urlAs(hospital->path(), hostile.logIn));
    const int burningPid = pidOf(*burning);
    burning->executeScript("BEGIN; INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, "
                           "Description, Quantity, Amount, IdNum, ItemID, Dosage) VALUES ('2001', "
                           "'B', 'BURNT', 1, 1, '1', '1', 'OD')");
    burnIds(kIdBound + 5000);
    // The watch says what it ended once the session has gone: its words are waited for.
    const QString endedForIds = QStringLiteral("ended session %1 of %2: its transaction has seen")
                                    .arg(burningPid)
                                    .arg(hostile.logIn);
    QString told;
    support::waitUntil(
        [&] {
            watch.waitForReadyRead(50);
            told += QString::fromLocal8Bit(watch.readAll());
            return told.contains(endedForIds);
        },
        QStringLiteral("the watch to end the session past the bound of ids"));
    EXPECT_EQ(sessionsOf({burningPid}), 0);

    watch.terminate();
    support::waitForEnd(watch, QStringLiteral("the watch"), support::kEndDeadline);
    told += QString::fromLocal8Bit(watch.readAll());
    EXPECT_TRUE(
        told.contains(QStringLiteral("of %1: its log-in's sessions hold").arg(hostile.logIn)))
        << told.toStdString();
    EXPECT_TRUE(told.contains(endedForIds)) << told.toStdString();
    EXPECT_FALSE(told.contains(other.logIn)) << told.toStdString();

    const auto [status, said] = lockWatch.run(
        {QStringLiteral("--database"), database, QStringLiteral("--end"), other.logIn});
    EXPECT_EQ(status, 0) << said.toStdString();
    EXPECT_EQ(sessionsOf({otherPid}), 0);
}

// The watch and its `--end` reach the server and the database they watch, and nothing else: the
// server's user runs a second server beside it, where the hostile log-in has a session of its own
// in a database `other`, and on the watched server the log-in has a session in another database
// too. Each holds more locks than the bound: the watch ends the hostile session of the database
// watched alone, and `--end` the log-in's session there alone. Without a server at the folder
// PGHOST names, `--end` says so and ends nothing.
TEST_F(ServerLocksAttack, TheLockWatchAndItsEndReachTheServerAndDatabaseTheyWatchAlone) {
    const QString database = scalar("SELECT current_database()").toString();
    const SecondServer beside;
    auto besideSuperuser = db::Connection::openServer(beside.url(QStringLiteral("postgres")));
    besideSuperuser->executeScript(QStringLiteral("CREATE ROLE %1 LOGIN").arg(hostile.logIn));
    besideSuperuser->executeScript(QStringLiteral("CREATE DATABASE other"));
    auto elsewhere = db::Connection::openServer(
        support::urlAs(beside.url(QStringLiteral("other")), hostile.logIn));
    QUrl otherDatabase(support::urlAs(hospital->path(), hostile.logIn));
    otherDatabase.setPath(QStringLiteral("/postgres"));
    auto besideTheHospital = db::Connection::openServer(otherDatabase.toString());
    const QVariantList spared{pidOf(*besideTheHospital), pidOf(*besideTheHospital)};
    const int elsewherePid = pidOf(*elsewhere);
    const int hostilePid = pidOf(*hostile.c);
    for (db::Connection* c : {elsewhere.get(), besideTheHospital.get(), hostile.c.get()})
        c->executeScript(kLockEveryRelation);
    const auto stillThere = [&] {
        return sessionsOf(spared) == 1 &&
               besideSuperuser
                       ->open("SELECT count(*) FROM pg_stat_activity WHERE pid = ?", {elsewherePid})
                       .value(0, 0)
                       .toInt() == 1;
    };
    ASSERT_GT(scalar("SELECT count(*) FROM pg_locks WHERE pid = ?", {spared.at(0)}).toInt(),
              kLockBound);

    const LockWatch lockWatch;
    QProcess watch;
    lockWatch.start(watch,
                    {QStringLiteral("--database"), database, QStringLiteral("--role"),
                     kWorkstationGroup, QStringLiteral("--locks"), QString::number(kLockBound)});
    support::waitUntil(
        [&] { return sessionsOf({hostilePid}) == 0 || sessionsOf(spared) == 0; },
        QStringLiteral("the watch to end the hostile session of the database watched"));
    watch.terminate();
    support::waitForEnd(watch, QStringLiteral("the watch"), support::kEndDeadline);
    const QString told = QString::fromLocal8Bit(watch.readAll());
    EXPECT_EQ(sessionsOf({hostilePid}), 0) << told.toStdString();
    EXPECT_TRUE(stillThere()) << told.toStdString();

    // --end where no server has its socket: nothing ended, and why.
    const QTemporaryDir noServer(QStringLiteral("/tmp/pharmacy-no-server.XXXXXX"));
    auto [status, said] = lockWatch.run(
        {QStringLiteral("--database"), database, QStringLiteral("--end"), hostile.logIn},
        noServer.path());
    EXPECT_EQ(status, 1) << said.toStdString();
    EXPECT_TRUE(
        said.contains(QStringLiteral("has its socket in %1, port 5432").arg(noServer.path())))
        << said.toStdString();
    EXPECT_TRUE(stillThere()) << said.toStdString();

    auto again = db::Connection::openServer(support::urlAs(hospital->path(), hostile.logIn));
    const int againPid = pidOf(*again);
    again->executeScript("BEGIN");
    std::tie(status, said) = lockWatch.run(
        {QStringLiteral("--database"), database, QStringLiteral("--end"), hostile.logIn});
    EXPECT_EQ(status, 0) << said.toStdString();
    EXPECT_EQ(said.trimmed().toStdString(),
              QStringLiteral("pharmacy-lock-watch: ended session %1 of %2 (database %3)")
                  .arg(againPid)
                  .arg(hostile.logIn, database)
                  .toStdString());
    EXPECT_EQ(sessionsOf({againPid}), 0);
    EXPECT_TRUE(stillThere()) << said.toStdString();
}

} // namespace
