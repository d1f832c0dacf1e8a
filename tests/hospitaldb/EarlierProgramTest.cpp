// A hospital made on a server by the earlier version of the program (its schema and rights as
// that version made them, tests/hospitaldb/earlier/), with a workstation of that version posting,
// brought through this version's pharmacy-db upgrade --server, grant and the DBA's statements: at
// each step what each program is told, and that nothing is lost. Needs the test server.

#include "EarlierProgram.h"
#include "ToolRun.h"
#include "WorkstationAttacker.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "suite/SessionComponent.h"
#include "support/TestDataFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using support::TestDataFolder;

// What the server tells the earlier program that writes under a number it did not take.
const std::string kToldUpgraded =
    "The hospital's database was upgraded, and this workstation's program is of the earlier "
    "version: nothing was saved. Please ask the hospital's administrator to replace this "
    "workstation's program with the new version.";

// What the earlier program's window showed of a save.
std::string earlierWindowShows(const earlier::Saved& saved) {
    return saved.refusal.toStdString();
}

// The DBA's statement of docs/DATABASE.md that takes the advisory locks and large objects from
// the workstations, and the server's default it undoes (every role may run them).
const QString kTakenFunctions = QStringLiteral(
    "pg_advisory_lock(bigint), pg_advisory_lock(integer, integer), "
    "pg_advisory_lock_shared(bigint), pg_advisory_lock_shared(integer, integer), "
    "pg_advisory_xact_lock(bigint), pg_advisory_xact_lock(integer, integer), "
    "pg_advisory_xact_lock_shared(bigint), pg_advisory_xact_lock_shared(integer, integer), "
    "pg_try_advisory_lock(bigint), pg_try_advisory_lock(integer, integer), "
    "pg_try_advisory_lock_shared(bigint), pg_try_advisory_lock_shared(integer, integer), "
    "pg_try_advisory_xact_lock(bigint), pg_try_advisory_xact_lock(integer, integer), "
    "pg_try_advisory_xact_lock_shared(bigint), pg_try_advisory_xact_lock_shared(integer, "
    "integer), lo_create(oid), lo_creat(integer), lo_from_bytea(oid, bytea)");

// The earlier version's hospital on the test server: its schema, rights and first rows
// (earlier/ServerHospital.sql), the group and two workstations' log-ins of this test's own, as
// that version's grant made them: one runs the earlier program, the other will run this one. The
// advisory locks are every role's, as the server comes, until the DBA's statements.
class EarlierProgramMeetsUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "a server's upgrade: needs the test server (PHARMACY_TEST_SERVER)";
        hospital = std::make_unique<TestDataFolder>(TestDataFolder::Content::Bare);
        QFile fixture(QStringLiteral(PHARMACY_EARLIER_HOSPITAL));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << fixture.fileName().toStdString();
        owner().executeScript(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(group));
        made << group;
        {
            // A session of its own for the script's settings.
            auto making = db::Connection::openServer(hospital->path());
            const QString ownerName =
                making->open("SELECT CAST(current_user AS text)").value(0, 0).toString();
            making->executeScript(QString::fromUtf8(fixture.readAll())
                                      .replace(QStringLiteral("earlier_ws_group"), group)
                                      .replace(QStringLiteral("earlier_owner"), ownerName));
        }
        for (const auto& [logIn, host] :
             {std::pair{earlierLogIn, kEarlierHost}, std::pair{thisLogIn, kThisHost}}) {
            owner().executeScript(
                QStringLiteral("CREATE ROLE %1 LOGIN; GRANT %2 TO %1; ALTER ROLE %1 CONNECTION "
                               "LIMIT 6")
                    .arg(logIn, group));
            made << logIn;
            owner().execute(
                "INSERT INTO inventory.tbworkstationhosts (LogIn, HostID, Since, RoleID) SELECT "
                "?, ?, coalesce(max(WriteID), 0), (SELECT oid FROM pg_roles WHERE rolname = ?) "
                "FROM inventory.tblinewriters",
                {logIn, host, logIn});
        }
        owner().executeScript(
            QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO PUBLIC").arg(kTakenFunctions));
        earlierProgram = db::Connection::openServer(urlAs(earlierLogIn));
    }
    void TearDown() override {
        if (!hospital)
            return;
        earlierProgram.reset();
        hospital.reset();
        try {
            auto server = db::Connection::openServer(support::testServer());
            for (const QString& role : std::as_const(made))
                server->executeScript(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        } catch (const platform::AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }

    db::Connection& owner() { return hospital->connection(); }
    QString urlAs(const QString& logIn) const { return support::urlAs(hospital->path(), logIn); }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        return owner().open(sql, params).value(0, 0);
    }

    // The owner's command, as the IT person runs it.
    void runTool(const QStringList& args, const QString& said) {
        const tooltest::ToolRun run = tooltest::runTool(args);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(said)) << run.output.toStdString();
    }

    // What this version's program says as the hospital's first employee logs on with it at the
    // workstation that runs it, the hospital's settings file beside its own: nothing when he
    // logged on.
    QString thisProgramLogsOn() {
        qputenv("PHARMACY_DATA", urlAs(thisLogIn).toLocal8Bit());
        const QString settings = platform::settings::hospitalSettingsFile(urlAs(thisLogIn));
        QFile::remove(settings);
        EXPECT_TRUE(QFile::copy(QStringLiteral(PHARMACY_EARLIER_HOSPITAL_SETTINGS), settings));
        suite::SessionComponent session{QStringLiteral("SessionComponent")};
        session.PasswordDeptCode = QStringLiteral("15");
        QString message;
        if (session.logOn(QStringLiteral("2001"), QStringLiteral("SUPER26"), message))
            return {};
        return message.isEmpty() ? QStringLiteral("(refused, saying nothing)") : message;
    }
    // This version's save of one charge line: the number it took, its line under it.
    QString thisProgramPosts() {
        auto c = db::Connection::openServer(urlAs(thisLogIn));
        hospitaldb::schema::checkOpened(*c);
        db::Transaction posting(*c);
        const QString slip = c->open("SELECT Pharma_TakeNumber(?, ?) AS Number",
                                     {QStringLiteral("DispensingChargeSlip"), QString()})
                                 .value(0, 0)
                                 .toString();
        c->execute("INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, RefNum, "
                   "Quantity, Amount, LocationID, SummaryCode, LineCode, PatientType, "
                   "TransactionKind, HostID) VALUES ('100001', '2600001', '10001', ?, 1, 3.50, "
                   "'20', 'PH', 'PH', 'I', 1, ?)",
                   {slip, kThisHost});
        c->execute("UPDATE Inventory.tbinvent SET StockOnHand = StockOnHand - 1 WHERE ItemID = "
                   "'10001' AND LocationID = '20'");
        posting.commit();
        return slip;
    }

    // What the stock card, the cash stock card, the stock and the counters hold: the lines by
    // number, then the stock on hand and the counters' next numbers.
    std::string held() {
        const db::Recordset lines =
            owner().open("SELECT RefNum || ':' || Quantity FROM Inventory.tbInvStockCard ORDER BY "
                         "StockCardID");
        QStringList all;
        for (int r = 0; r < lines.recordCount(); ++r)
            all << lines.value(r, 0).toString();
        all << "cash:" + scalar("SELECT string_agg(CISlip, ',' ORDER BY CISlip) FROM "
                                "Inventory.tbPharmaCashStockCard")
                             .toString();
        all << "stock:" + scalar("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = "
                                 "'10001' AND LocationID = '20'")
                              .toString();
        all << "next:" + scalar("SELECT NextNumber FROM Inventory.tbPharmaSeries WHERE SeriesID "
                                "= 'DispensingChargeSlip'")
                             .toString();
        all << "cash next:" +
                   scalar("SELECT CashNumber FROM Inventory.tbPharmaCashNumbers").toString();
        return all.join(' ').toStdString();
    }

    const earlier::Charge charge{QStringLiteral("2600001"),
                                 QStringLiteral("100001"),
                                 QStringLiteral("10001"),
                                 2,
                                 7.00,
                                 QStringLiteral("1001"),
                                 kEarlierHost};
    const earlier::CashSale sale{QStringLiteral("10001"), 1, 3.50, QStringLiteral("1001"),
                                 QStringLiteral("2026-12-14")};

    static inline const QString kEarlierHost = QStringLiteral("EARLYWS");
    static inline const QString kThisHost = QStringLiteral("THISWS");
    const QString group = attacker::roleOfItsOwn(QStringLiteral("earlier_group"));
    const QString earlierLogIn = attacker::roleOfItsOwn(QStringLiteral("earlier_ws"));
    const QString thisLogIn = attacker::roleOfItsOwn(QStringLiteral("this_ws"));
    std::unique_ptr<TestDataFolder> hospital;
    std::shared_ptr<db::Connection> earlierProgram;
    QStringList made;
};

// The earlier program posts on its hospital; after the upgrade it is refused at log-on by its
// own check, and one logged on before is told that the hospital was upgraded, never which number;
// this version refuses to open the hospital until grant has run, naming grant; once granted it
// posts, before and after the DBA's statements, which leave the earlier program PostgreSQL's own
// words. Nothing the refused saves tried is written, and nothing saved before is lost.
TEST_F(EarlierProgramMeetsUpgrade, EachProgramIsToldWhatToDoAtEachStepAndNothingIsLost) {
    // Not upgraded: the earlier program logs on and posts; this version asks for the upgrade.
    EXPECT_EQ(earlier::logOnRefusal(*earlierProgram).toStdString(), "");
    const earlier::Saved first = earlier::postCharge(*earlierProgram, charge);
    ASSERT_TRUE(first.saved()) << first.refusal.toStdString();
    EXPECT_EQ(first.number.toStdString(), "00100643");
    const earlier::Saved firstSale = earlier::sellForCash(*earlierProgram, sale);
    ASSERT_TRUE(firstSale.saved()) << firstSale.refusal.toStdString();
    EXPECT_EQ(firstSale.number.toStdString(), "PH00000001");
    const std::string posted = held();
    EXPECT_EQ(posted, "00100643:2 PH00000001:1 cash:PH00000001 stock:497 next:100644 cash next:1");
    EXPECT_EQ(thisProgramLogsOn().toStdString(),
              "The hospital database cannot be opened: The hospital database on the server was "
              "made by an earlier version of the program. Please ask its administrator to run "
              "\"pharmacy-db upgrade\" on it.");

    // Upgraded: the earlier program that logs on refuses the hospital itself; one logged on
    // before saves nothing and is told why.
    runTool({"upgrade", "--server", hospital->path()}, "from version 2 to 3");
    EXPECT_EQ(earlier::logOnRefusal(*earlierProgram).toStdString(),
              "The hospital database was made by a later version of the program. Please install "
              "that version on this workstation.");
    EXPECT_EQ(earlierWindowShows(earlier::postCharge(*earlierProgram, charge)), kToldUpgraded);
    EXPECT_EQ(earlierWindowShows(earlier::sellForCash(*earlierProgram, sale)), kToldUpgraded);
    const QString refused = thisProgramLogsOn();
    EXPECT_TRUE(refused.contains("was upgraded, but this workstation's log-in has not been given "
                                 "what this version of the program needs there yet"))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains("(EXECUTE on pharma_")) << refused.toStdString();
    EXPECT_TRUE(refused.endsWith("Please ask its administrator to run \"pharmacy-db grant\" on "
                                 "it."))
        << refused.toStdString();
    EXPECT_EQ(held(), posted);

    // Granted: this version logs on and posts. The earlier program is told of the upgrade where
    // its line comes first, and in PostgreSQL's words where a write of a counter grant took from
    // it comes first: its cash sale, and a charge under the number its window showed before
    // this version took it.
    runTool({"grant", "--server", hospital->path(), "--role", group}, group);
    EXPECT_EQ(thisProgramLogsOn().toStdString(), "");
    EXPECT_EQ(thisProgramPosts().toStdString(), "00100644");
    const std::string granted = held();
    EXPECT_EQ(earlierWindowShows(earlier::postCharge(*earlierProgram, charge)), kToldUpgraded);
    earlier::Charge shown = charge;
    shown.shown = QStringLiteral("00100644");
    EXPECT_EQ(earlierWindowShows(earlier::postCharge(*earlierProgram, shown)),
              "permission denied for table tbpharmaseries");
    EXPECT_EQ(earlierWindowShows(earlier::sellForCash(*earlierProgram, sale)),
              "permission denied for table tbpharmacashnumbers");
    EXPECT_EQ(held(), granted);

    // The DBA's statements: the earlier program cannot take the write lock; this version can.
    owner().executeScript(
        QStringLiteral("REVOKE EXECUTE ON FUNCTION %1 FROM PUBLIC; GRANT EXECUTE ON FUNCTION "
                       "pg_advisory_xact_lock(bigint), pg_try_advisory_xact_lock(bigint) TO "
                       "CURRENT_USER")
            .arg(kTakenFunctions));
    EXPECT_EQ(thisProgramLogsOn().toStdString(), "");
    for (const earlier::Saved& saved : {earlier::postCharge(*earlierProgram, charge),
                                        earlier::sellForCash(*earlierProgram, sale)})
        EXPECT_EQ(earlierWindowShows(saved),
                  "permission denied for function pg_advisory_xact_lock");
    EXPECT_EQ(thisProgramPosts().toStdString(), "00100645");

    // The earlier program's lines stand as it saved them, beside this version's, under the
    // numbers the server gave.
    EXPECT_EQ(held(), "00100643:2 PH00000001:1 00100644:1 00100645:1 cash:PH00000001 stock:495 "
                      "next:100646 cash next:1");
    EXPECT_EQ(scalar("SELECT string_agg(Number || '/' || LogIn, ',' ORDER BY Number) FROM "
                     "Inventory.tbPharmaNumbersTaken")
                  .toString()
                  .toStdString(),
              QStringLiteral("00100644/%1,00100645/%1").arg(thisLogIn).toStdString());
}

// Every line the server holds to a number its log-in took in the transaction, and the cash
// number group, written in a transaction that took the hospital's write lock itself (as the
// earlier program's did): refused naming the upgrade, never the number. The same in this
// version's transaction (its lock through Pharma_WriteLock) is refused naming its number, and so
// is one outside a transaction.
class NumberedLinesOfAnEarlierProgram : public attacker::TwoWorkstations {};

TEST_F(NumberedLinesOfAnEarlierProgram, AreRefusedNamingTheUpgradeNotTheNumber) {
    const QString standing = scalar("SELECT max(RefNum) FROM Inventory.tbInvStockCard WHERE "
                                    "length(RefNum) = 8")
                                 .toString();
    ASSERT_FALSE(standing.isEmpty());
    struct Line {
        const char* sql;
        QVariantList values;
        QString number;
    };
    const Line lines[] = {
        {"INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, Quantity) VALUES "
         "('2500001', '10001', ?, 1)",
         {"99999901"},
         "99999901"},
        {"INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, CreditMemoNum, "
         "TransactionKind) VALUES ('2500001', '10001', ?, ?, 2)",
         {standing, "CM999902"},
         "CM999902"},
        {"INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, ItemID, Quantity) VALUES (?, "
         "'10001', 1)",
         {"PH99999903"},
         "PH99999903"},
        {"INSERT INTO Billing.tbCashCommunication (Refnum, RevenueID, ItemID, Quantity) VALUES "
         "(?, 'PH', '10001', 1)",
         {"PH999904"},
         "PH999904"},
        {"INSERT INTO Inventory.tbinvOutSideMedsStockCard (Refnum, Itemid, Quantity) VALUES (?, "
         "'10001', 1)",
         {"OM999905"},
         "OM999905"},
        {"INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum) VALUES (?, '100001')",
         {"999906B"},
         "999906B"},
        {"SELECT Pharma_RecordCashGroup(?, '2026-12-14')", {"PH99999907"}, "PH99999907"},
    };
    owner().executeScript(
        QStringLiteral("GRANT EXECUTE ON FUNCTION pg_advisory_xact_lock(bigint) TO %1")
            .arg(hostile.logIn));
    db::Connection& c = *hostile.c;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.sql);
        c.executeScript("BEGIN ISOLATION LEVEL READ COMMITTED");
        c.open("SELECT pg_advisory_xact_lock(?)", {db::kServerWriteLockKey});
        try {
            c.execute(line.sql, line.values);
            ADD_FAILURE() << "written under a lock the transaction took itself";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.sqlState(), "23514");
            EXPECT_EQ(e.description().toStdString(), kToldUpgraded);
        }
        c.executeScript("ROLLBACK");
        {
            db::Transaction posting(c);
            attacker::expectRefused(c, line.sql, line.values, "23514", line.number);
        }
        attacker::expectRefused(c, line.sql, line.values, "23514", line.number);
    }
    owner().executeScript(
        QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_advisory_xact_lock(bigint) FROM %1")
            .arg(hostile.logIn));
}

} // namespace
