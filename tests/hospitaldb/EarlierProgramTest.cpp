// A hospital made on a server by an earlier release of the program (its schema and rights as that
// release made them, tests/hospitaldb/earlier/: version 2, and the two releases that made a
// version 3 apart), with a workstation of that release posting, brought through this version's
// pharmacy-db upgrade --server, grant and the DBA's statements: at each step what each program is
// told, that nothing is lost, and that the upgrade makes what init makes. Needs the test server.

#include "EarlierProgram.h"
#include "ToolProcesses.h"
#include "ToolRun.h"
#include "WorkstationAttacker.h"
#include "hospitaladmin/ServerGrant.h"
#include "hospitaladmin/ServerInstall.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/SchemaFingerprint.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "suite/SessionComponent.h"
#include "support/TestDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <csignal>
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

// An earlier release's hospital on the test server: its schema, rights and first rows (a file of
// earlier/), the group and two workstations' log-ins of this test's own, as that release's grant
// made them: one runs the earlier program, the other will run this one. The advisory locks are
// every role's, as the server comes, until the DBA's statements.
class EarlierHospital : public ::testing::Test {
protected:
    // The hospital of the release whose files in earlier/ are `script` and `settings`.
    void load(const QString& script, const QString& settings) {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "a server's upgrade: needs the test server (PHARMACY_TEST_SERVER)";
        settingsFile = settings;
        hospital = std::make_unique<TestDataFolder>(TestDataFolder::Content::Bare);
        QFile fixture(script);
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
        EXPECT_TRUE(QFile::copy(settingsFile, settings));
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

    // The DBA's statements: the advisory locks taken from every workstation, the owner's kept.
    void runTheDbaStatements() {
        owner().executeScript(
            QStringLiteral("REVOKE EXECUTE ON FUNCTION %1 FROM PUBLIC; GRANT EXECUTE ON FUNCTION "
                           "pg_advisory_xact_lock(bigint), pg_try_advisory_xact_lock(bigint) TO "
                           "CURRENT_USER")
                .arg(kTakenFunctions));
    }

    // The upgraded and granted hospital is made of what a new one of this version is: init's
    // hospital in a bare database of its own, its workstations granted to a group of its own.
    void expectMadeAsInitMakes() {
        TestDataFolder fresh(TestDataFolder::Content::Bare);
        QTemporaryDir scratch;
        hospitaldb::initServer(fresh.path(), QDir(scratch.path()).filePath("hospital.ini"));
        const QString newGroup = attacker::roleOfItsOwn(QStringLiteral("new_group"));
        hospitaldb::grantWorkstations(fresh.path(), newGroup);
        const hospitaldb::schema::Fingerprint initMakes = hospitaldb::schema::fingerprint(
            fresh.connection(), {{newGroup, QStringLiteral("WORKSTATIONS")}});
        attacker::dropRoles(fresh.connection(), {newGroup});
        const hospitaldb::schema::Fingerprint upgraded =
            hospitaldb::schema::fingerprint(owner(), {{group, QStringLiteral("WORKSTATIONS")}});
        // Where a definition differs, its lines that differ.
        QHash<QString, QStringList> initLines;
        for (const hospitaldb::schema::SchemaObject& o : initMakes.objects)
            initLines.insert(o.kind + ' ' + o.name, o.definition.split('\n'));
        QStringList differing;
        for (const hospitaldb::schema::SchemaObject& o : upgraded.objects) {
            const QStringList lines = o.definition.split('\n');
            const QStringList other = initLines.value(o.kind + ' ' + o.name, lines);
            for (const QString& line : lines)
                if (!other.contains(line))
                    differing << o.name + " upgraded: " + line.trimmed();
            for (const QString& line : other)
                if (!lines.contains(line))
                    differing << o.name + " init: " + line.trimmed();
        }
        EXPECT_EQ(upgraded.changesSince(initMakes).join('\n').toStdString(), "")
            << "the upgrade made otherwise than init makes (made: what init does not make; "
               "removed: what init makes and the upgrade did not):\n"
            << differing.join('\n').toStdString();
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
    QString settingsFile;
    QStringList made;
};

// The hospital of version 2, made by commit 6391616.
class EarlierProgramMeetsUpgrade : public EarlierHospital {
protected:
    void SetUp() override {
        load(QStringLiteral(PHARMACY_EARLIER_HOSPITAL),
             QStringLiteral(PHARMACY_EARLIER_HOSPITAL_SETTINGS));
    }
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
    runTool({"upgrade", "--server", hospital->path(), "--time-zone", "Asia/Manila"},
            "from version 2 to 4");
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
    runTheDbaStatements();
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
    expectMadeAsInitMakes();
}

// The DBA's statements run before the upgrade: the earlier program's saves fail for the advisory
// lock it takes itself. The check names that state and the way out of it (upgrade, then grant),
// and the earlier program is refused as the check says.
TEST_F(EarlierProgramMeetsUpgrade, TheDbaStatementsBeforeTheUpgradeAreCheckedAsAnUpgradeToMake) {
    runTheDbaStatements();
    EXPECT_EQ(earlierWindowShows(earlier::postCharge(*earlierProgram, charge)),
              "permission denied for function pg_advisory_xact_lock");
    const tooltest::ToolRun run = tooltest::runTool({"check", "--server", hospital->path()});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    const QString said = run.output.simplified();
    EXPECT_TRUE(said.contains(
        "UPGRADE The hospital is at version 2, whose program takes the hospital's write lock "
        "with the server's advisory-lock function, and the server keeps that function from "
        "log-ins that work on it (the DBA's statements of the database guide): "))
        << run.output.toStdString();
    EXPECT_TRUE(said.contains(
        "No such workstation saves (\"permission denied for function pg_advisory_xact_lock\") "
        "until the hospital's owner runs pharmacy-db upgrade, then pharmacy-db grant, and the "
        "workstations run this version."))
        << run.output.toStdString();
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

// A release that made a hospital of version 3: the commit that made it, whether it made the
// hospital's clock (in Asia/Manila), and its files in earlier/.
struct Release3 {
    const char* commit;
    bool madeTheClock;
    QString script() const {
        return QStringLiteral(PHARMACY_EARLIER_HOSPITALS "/ServerHospital-%1.sql")
            .arg(QLatin1String(commit));
    }
    QString settings() const {
        return QStringLiteral(PHARMACY_EARLIER_HOSPITALS "/hospital-%1.ini")
            .arg(QLatin1String(commit));
    }
};

std::ostream& operator<<(std::ostream& os, const Release3& release) {
    return os << release.commit;
}

// The hospitals of version 3 of the two releases that made it apart.
class Version3MeetsUpgrade : public EarlierHospital,
                             public ::testing::WithParamInterface<Release3> {
protected:
    void SetUp() override { load(GetParam().script(), GetParam().settings()); }

    // The upgrade's options: the hospital's time zone where it makes the clock.
    QStringList upgradeArgs() const {
        QStringList args{"upgrade", "--server", hospital->path()};
        if (!GetParam().madeTheClock)
            args << "--time-zone"
                 << "Asia/Manila";
        return args;
    }
};

INSTANTIATE_TEST_SUITE_P(Releases, Version3MeetsUpgrade,
                         ::testing::Values(Release3{"ccce6e7", false}, Release3{"593c8a8", true}),
                         [](const ::testing::TestParamInfo<Release3>& release) {
                             return std::string("made_by_") + release.param.commit;
                         });

// The program of version 3 posts on its hospital, before and after the DBA's statements, and this
// version asks for the upgrade; after it the program of version 3 refuses the hospital itself,
// and one logged on before saves nothing and is told why, at every step after; this version
// opens the hospital once granted, and posts.
// Nothing saved is lost, and the upgraded hospital is made as a new one of this version.
TEST_P(Version3MeetsUpgrade, EachProgramIsToldWhatToDoAtEachStepAndNothingIsLost) {
    // Not upgraded, before and after the DBA's statements (its program takes the write lock
    // through the owner's function).
    EXPECT_EQ(earlier::version3::logOnRefusal(*earlierProgram).toStdString(), "");
    const earlier::Saved first = earlier::version3::postCharge(*earlierProgram, charge);
    ASSERT_TRUE(first.saved()) << first.refusal.toStdString();
    EXPECT_EQ(first.number.toStdString(), "00100643");
    runTheDbaStatements();
    const earlier::Saved second = earlier::version3::postCharge(*earlierProgram, charge);
    ASSERT_TRUE(second.saved()) << second.refusal.toStdString();
    EXPECT_EQ(second.number.toStdString(), "00100644");
    const std::string posted = held();
    EXPECT_EQ(thisProgramLogsOn().toStdString(),
              "The hospital database cannot be opened: The hospital database on the server was "
              "made by an earlier version of the program. Please ask its administrator to run "
              "\"pharmacy-db upgrade\" on it.");

    // Upgraded.
    runTool(upgradeArgs(), "from version 3 to 4");
    EXPECT_EQ(earlier::version3::logOnRefusal(*earlierProgram).toStdString(),
              "The hospital database was made by a later version of the program. Please install "
              "that version on this workstation.");
    EXPECT_EQ(earlierWindowShows(earlier::version3::postCharge(*earlierProgram, charge)),
              kToldUpgraded);
    EXPECT_TRUE(thisProgramLogsOn().contains("Please ask its administrator to run \"pharmacy-db "
                                             "grant\" on it."));
    EXPECT_EQ(held(), posted);

    // Granted: this version posts; the program of version 3 is told of the upgrade, under its
    // own number and under the one its window showed.
    runTool({"grant", "--server", hospital->path(), "--role", group}, group);
    EXPECT_EQ(thisProgramLogsOn().toStdString(), "");
    EXPECT_EQ(thisProgramPosts().toStdString(), "00100645");
    earlier::Charge shown = charge;
    shown.shown = QStringLiteral("00100646");
    for (const earlier::Charge& c : {charge, shown})
        EXPECT_EQ(earlierWindowShows(earlier::version3::postCharge(*earlierProgram, c)),
                  kToldUpgraded);
    EXPECT_EQ(thisProgramPosts().toStdString(), "00100646");

    EXPECT_EQ(held(), "00100643:2 00100644:2 00100645:1 00100646:1 cash: stock:494 next:100647 "
                      "cash next:1");
    expectMadeAsInitMakes();
}

// The workstations' day as this version's hospital dates it: Getdate() for a workstation in the
// hospital's zone, held to the server's own moment in Asia/Manila.
const char* const kDatesAsManila =
    "SELECT public.getdate() = to_char(now() AT TIME ZONE 'Asia/Manila', 'YYYY-MM-DD "
    "HH24:MI:SS')";

// The upgrade of the release's hospital that had no clock, run from a machine in UTC for
// workstations in Asia/Manila: without a terminal and without --time-zone it is refused, naming
// the option, and changes nothing; a zone the server does not know likewise; with the zone the
// clock is made in it and the upgrade says so, and the workstations' dates stay Manila's.
TEST_P(Version3MeetsUpgrade, AnUpgradeFromAMachineInAnotherZoneDatesAsBefore) {
    if (GetParam().madeTheClock)
        GTEST_SKIP() << "the hospital's clock stands";
    auto manila = db::Connection::openServer(urlAs(thisLogIn));
    manila->executeScript("SET TimeZone = 'Asia/Manila'");
    EXPECT_TRUE(manila->open(kDatesAsManila).value(0, 0).toBool());
    const auto upgradeInUtc = [&](const QStringList& zone) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TZ", "UTC");
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(PHARMACY_DB_TOOL),
                   QStringList{"upgrade", "--server", hospital->path()} + zone);
        tool.closeWriteChannel();
        support::waitForEnd(tool, QStringLiteral("pharmacy-db upgrade to end"));
        return tooltest::ToolRun{
            tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError())};
    };
    const struct {
        QStringList zone;
        const char* said;
    } refused[] = {
        {{},
         "name the hospital's time zone with --time-zone ZONE (such as UTC, this machine's). "
         "Nothing was changed."},
        {{"--time-zone", "Asia/Nowhere"},
         "the server knows no time zone named \"Asia/Nowhere\" (give one such as Asia/Manila). "
         "Nothing was changed."},
    };
    for (const auto& r : refused) {
        const tooltest::ToolRun run = upgradeInUtc(r.zone);
        EXPECT_EQ(run.exitCode, 2) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(r.said)) << run.output.toStdString();
        EXPECT_EQ(hospitaldb::schema::hospitalVersion(owner()), 3);
    }
    const tooltest::ToolRun run = upgradeInUtc({"--time-zone", "Asia/Manila"});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("It made the hospital's clock in the time zone Asia/Manila"))
        << run.output.toStdString();
    EXPECT_EQ(scalar("SELECT TimeZone FROM inventory.tbpharmaclock").toString().toStdString(),
              "Asia/Manila");
    // A session of the workstation's in any zone dates as Manila does.
    for (const char* zone : {"Asia/Manila", "UTC"}) {
        manila->executeScript(QStringLiteral("SET TimeZone = '%1'").arg(zone));
        EXPECT_TRUE(manila->open(kDatesAsManila).value(0, 0).toBool()) << zone;
    }
}

// An upgrade says what it changed, and "up to date" only where it changed nothing; stopped by a
// signal while it works it says so, and leaves the hospital as it was.
TEST_P(Version3MeetsUpgrade, AnUpgradeSaysWhatItChangedAndWhatAStopLeft) {
    // The upgrade held at its first new function (by an event trigger of the server's superuser
    // that waits for nothing but a stop), then ended by a signal.
    auto superuser = db::Connection::openServer(hospital->path());
    superuser->executeScript(
        "CREATE FUNCTION public.test_held_upgrade() RETURNS event_trigger LANGUAGE plpgsql AS "
        "$$ BEGIN LOOP PERFORM pg_sleep(0.05); END LOOP; END $$; "
        "CREATE EVENT TRIGGER test_held_upgrade ON ddl_command_start WHEN TAG IN ('CREATE "
        "FUNCTION') EXECUTE FUNCTION public.test_held_upgrade()");
    const auto before = hospitaldb::schema::fingerprint(owner());
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const tooltest::ToolRun run = tooltest::stoppedAt(
            upgradeArgs(),
            [&](qint64) {
                return scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                              "current_database() AND wait_event = 'PgSleep'")
                           .toInt() > 0;
            },
            signal);
        const QString& said = run.output;
        EXPECT_EQ(run.exitCode, 1) << said.toStdString();
        EXPECT_TRUE(said.contains(
            QStringLiteral("pharmacy-db was asked to end (%1) while it upgraded the hospital in ")
                .arg(tooltest::signalName(signal))))
            << said.toStdString();
        EXPECT_TRUE(said.contains(": the upgrade was rolled back, nothing was changed, and the "
                                  "hospital stays at version 3. Run the upgrade again."))
            << said.toStdString();
        EXPECT_EQ(hospitaldb::schema::fingerprint(owner()).changesSince(before).join(", "), "");
    }
    superuser->executeScript(
        "DROP EVENT TRIGGER test_held_upgrade; DROP FUNCTION public.test_held_upgrade()");

    // Done: it names what it made and changed, among it the write lock for this version and the
    // clock (where it made it); run again, it is up to date.
    tooltest::ToolRun run = tooltest::runTool(upgradeArgs());
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const char* change : {"Brought the hospital in ", " from version 3 to 4. It changed ",
                               "\n  made function public.pharma_writelockfor(program integer)\n",
                               "\n  changed function public.pharma_writelock()\n",
                               "Next, as the hospital's owner: pharmacy-db grant"})
        EXPECT_TRUE(run.output.contains(change)) << change << "\n" << run.output.toStdString();
    EXPECT_EQ(run.output.contains("made table inventory.tbpharmaclock"), !GetParam().madeTheClock)
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("up to date")) << run.output.toStdString();
    run = tooltest::runTool({"upgrade", "--server", hospital->path()});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(run.output.toStdString(),
              QStringLiteral("The hospital in %1 is of version 4 and up to "
                             "date: nothing was changed.\n")
                  .arg(db::Connection::displayLocation(hospital->path()))
                  .toStdString());
}

// This version's save takes the write lock through either of its functions, for its version, and
// writes under the number it took; a program of another version is refused before it holds the
// lock: one of an earlier version told that nothing was saved, one of a later version that the
// hospital waits for its upgrade, and the functions the programs of version 3 called say the same
// to such a program.
class WriteLockForTheProgramsVersion : public attacker::TwoWorkstations {};

TEST_F(WriteLockForTheProgramsVersion, TakesItForThisVersionAloneAndItsLinesStand) {
    db::Connection& c = *hostile.c;
    const QString version = QString::number(hospitaldb::schema::kVersion);
    for (const char* function : {"Pharma_WriteLockFor", "Pharma_TryWriteLockFor"}) {
        SCOPED_TRACE(function);
        c.executeScript("BEGIN ISOLATION LEVEL READ COMMITTED");
        EXPECT_EQ(c.open(QStringLiteral("SELECT %1(%2)").arg(QLatin1String(function), version))
                      .value(0, 0)
                      .toInt(),
                  1);
        const QString slip =
            c.open("SELECT Pharma_TakeNumber('DispensingChargeSlip', '')").value(0, 0).toString();
        EXPECT_EQ(c.execute("INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, "
                            "Quantity, HostID) VALUES ('2500001', '10001', ?, 1, Host_ID())",
                            {slip}),
                  1);
        c.executeScript("ROLLBACK");
    }
    const struct {
        QString call;
        QString told;
    } refused[] = {
        {QStringLiteral("Pharma_WriteLockFor(%1)").arg(hospitaldb::schema::kVersion - 1),
         QString::fromStdString(kToldUpgraded)},
        {QStringLiteral("Pharma_TryWriteLockFor(%1)").arg(hospitaldb::schema::kVersion - 1),
         QString::fromStdString(kToldUpgraded)},
        {QStringLiteral("Pharma_WriteLock()"), QString::fromStdString(kToldUpgraded)},
        {QStringLiteral("Pharma_TryWriteLock()"), QString::fromStdString(kToldUpgraded)},
        {QStringLiteral("Pharma_WriteLockFor(%1)").arg(hospitaldb::schema::kVersion + 1),
         hospitaldb::schema::earlierHospitalRefusal()},
    };
    const QVariant session = c.open("SELECT pg_backend_pid()").value(0, 0);
    for (const auto& r : refused) {
        SCOPED_TRACE(r.call.toStdString());
        c.executeScript("BEGIN ISOLATION LEVEL READ COMMITTED");
        try {
            c.open("SELECT " + r.call);
            ADD_FAILURE() << "taken";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.description().toStdString(), r.told.toStdString());
        }
        // Nothing held, while the failed transaction stands.
        EXPECT_EQ(owner()
                      .open("SELECT count(*) FROM pg_locks l WHERE l.pid = ? AND l.locktype = "
                            "'advisory'",
                            {session})
                      .value(0, 0)
                      .toInt(),
                  0);
        c.executeScript("ROLLBACK");
    }
}

} // namespace
