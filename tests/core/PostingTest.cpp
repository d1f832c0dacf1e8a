#include "CountingVfs.h"
#include "SharedRulesFixture.h"
#include "support/ChildWorkstation.h"
#include "support/Pesos.h"

#include "core/Posting.h"
#include "core/SlipPrintLines.h"
#include "core/StockCard.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/AppError.h"
#include "platform/db/Transaction.h"
#include "suite/ChargeSlipSeries.h"
#include "suite/StockCardRow.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace {

using namespace mdlMain;

StockCardLine line(const QString& item, const QString& host = QStringLiteral("PHARMA-09")) {
    StockCardLine l;
    l.hospitalNumber = "H900001";
    l.patientId = "900001";
    l.itemCode = item;
    l.postingTime = "03/14/2025 10:00:00";
    l.quantity = 2;
    l.amount = platform::Money::fromCentavos(2000);
    l.employeeCode = "1001";
    l.room = "ICU-01";
    l.shift = 1;
    l.hostId = host;
    return l;
}

// A charge line that issues a station request.
StockCardLine requestLine(const QString& item, const QString& request) {
    StockCardLine l = line(item);
    l.requestNumber = request;
    l.requestSource = RequestSource::StationRequest;
    return l;
}

class PostingTest : public support::SharedRulesTest {
protected:
    void SetUp() override {
        SharedRulesTest::SetUp();
        series = std::make_unique<suite::ChargeSlipSeries>(*DrugComponent);
    }
    Posting::LineWriter writer() {
        return [](const QVariantList& values) { suite::appendStockCardRow(db(), values); };
    }
    void setNext(const QString& seriesId, int next) {
        exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = ? WHERE SeriesID = ?",
             {next, seriesId});
    }
    int next(const QString& seriesId) {
        return scalar("SELECT NextNumber FROM Inventory.tbPharmaSeries WHERE SeriesID = ?",
                      {seriesId})
            .toInt();
    }
    int linesOf(const QString& column, const QString& number) {
        return scalar(QStringLiteral("SELECT count(*) FROM Inventory.tbInvStockCard WHERE %1 = ?")
                          .arg(column),
                      {number})
            .toInt();
    }
    std::unique_ptr<suite::ChargeSlipSeries> series;
};

// The skip-used-numbers rule: numbers already on the stock card are passed over before the first
// line, and the series moves on once more after it.
TEST_F(PostingTest, SkipsNumbersAlreadyOnTheStockCard) {
    struct Case {
        SlipNumberKind kind;
        const char* seriesId;
        const char* column;
        QString prefix;
        int used;
    };
    const QList<Case> cases = {
        {SlipNumberKind::DispensingChargeSlip, "DispensingChargeSlip", "RefNum", "", 0},
        {SlipNumberKind::DispensingChargeSlip, "DispensingChargeSlip", "RefNum", "", 1},
        {SlipNumberKind::DispensingChargeSlip, "DispensingChargeSlip", "RefNum", "", 2},
        {SlipNumberKind::CreditMemo, "CreditMemo", "CreditMemoNum", "CM", 0},
        {SlipNumberKind::CreditMemo, "CreditMemo", "CreditMemoNum", "CM", 2},
        {SlipNumberKind::AdjustmentSlip, "AdjustmentSlip", "CreditMemoNum", "AS", 1},
    };
    int start = 500000;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 with %2 used").arg(c.seriesId).arg(c.used).toStdString());
        start += 100;
        const int digits = c.prefix.isEmpty() ? 8 : 6;
        auto numberAt = [&](int n) {
            return c.prefix + QString::number(n).rightJustified(digits, QLatin1Char('0'));
        };
        setNext(c.seriesId, start);
        for (int u = 0; u < c.used; ++u)
            folder->addRow("Inventory.tbInvStockCard",
                           {{c.column, numberAt(start + u)}, {"IdNum", "X"}});

        // A return or correction stands on a slip that has a line.
        const QString returned =
            c.kind == SlipNumberKind::DispensingChargeSlip
                ? QString()
                : scalar("SELECT min(RefNum) FROM Inventory.tbInvStockCard WHERE length(RefNum) = "
                         "8 AND TransactionKind IS NULL")
                      .toString();
        Posting posting(db(), c.kind);
        for (const char* item : {"10001", "10002"}) {
            StockCardLine l = line(QLatin1String(item));
            l.reference = returned;
            posting.append(l);
        }
        posting.commit();

        EXPECT_EQ(posting.number(), numberAt(start + c.used));
        EXPECT_EQ(linesOf(c.column, posting.number()), 2);
        EXPECT_EQ(next(c.seriesId), start + c.used + 1);
    }
}

// A series the hospital has never used begins at 1, whether its first use is a posting or a
// number taken alone.
TEST_F(PostingTest, ASeriesNeverUsedBeginsAtOne) {
    exec("DELETE FROM Inventory.tbPharmaSeries WHERE SeriesID IN ('CreditMemo', 'AdjustmentSlip')");
    Posting posting(db(), SlipNumberKind::CreditMemo);
    StockCardLine back = line("10001");
    back.reference = "00100007";
    posting.append(back);
    posting.commit();
    EXPECT_EQ(posting.number(), "CM000001");
    EXPECT_EQ(next("CreditMemo"), 2);

    EXPECT_EQ(series->Take("AdjustmentSlip"), "AS000001");
    EXPECT_EQ(next("AdjustmentSlip"), 2);
    EXPECT_EQ(series->CurrentAdjustmentSlip(), "AS000002");
}

// A number the window shows below the series' next one is taken when it is free; the series stays
// where it stands, past it.
TEST_F(PostingTest, ReturnsStartFromTheNumberShownAndKeepTheSlipReturnedFrom) {
    setNext("CreditMemo", 4300);
    Posting posting(db(), SlipNumberKind::CreditMemo);
    EXPECT_EQ(posting.number(" CM004250 "), "CM004250");
    StockCardLine back = line("10001");
    back.reference = "00100007";
    back.transactionKind = TransactionKind::Return;
    back.lineCode = kReturnLine;
    posting.append(back);
    posting.commit();
    EXPECT_EQ(
        scalar("SELECT RefNum FROM Inventory.tbInvStockCard WHERE CreditMemoNum = ?", {"CM004250"}),
        "00100007");
    EXPECT_EQ(next("CreditMemo"), 4300);
}

// Numbers used ahead of the series cost a save no statement more: the first free number is found
// in the statement that takes it, however many it passes.
TEST_F(PostingTest, NumbersUsedAheadCostTheSaveNoStatementMore) {
    const auto statementsOfTheNumber = [&](int start, int used) {
        setNext("DispensingChargeSlip", start);
        {
            db::Transaction planting(folder->connection());
            for (int n = start; n < start + used; ++n)
                folder->addRow("Inventory.tbInvStockCard",
                               {{"RefNum", QString::number(n).rightJustified(8, '0')},
                                {"IdNum", "X"},
                                {"ItemID", "10001"}});
            planting.commit();
        }
        Posting posting(db(), SlipNumberKind::DispensingChargeSlip);
        int statements = 0;
        db().setTrace([&](const QString&, const QVariantList&) { ++statements; });
        const QString number = posting.number();
        db().setTrace({});
        posting.append(line("10001"));
        posting.commit();
        EXPECT_EQ(number, QString::number(start + used).rightJustified(8, '0'));
        return statements;
    };
    const int none = statementsOfTheNumber(650000, 0);
    EXPECT_GT(none, 0);
    EXPECT_EQ(statementsOfTheNumber(660000, 1000), none);
    EXPECT_EQ(next("DispensingChargeSlip"), 661001);
}

TEST_F(PostingTest, APostingWithoutLinesLeavesTheSeriesAlone) {
    setNext("DispensingChargeSlip", 700000);
    {
        Posting posting(db(), SlipNumberKind::DispensingChargeSlip);
        posting.commit();
    }
    {
        // The explicit form, as a workstation without the program's components posts.
        Posting abandoned(db(), SlipNumberKind::DispensingChargeSlip, *series, writer());
        EXPECT_EQ(abandoned.number(), "00700000");
    }
    {
        // Its number taken, and nothing written under it: given back when it commits.
        Posting empty(db(), SlipNumberKind::DispensingChargeSlip);
        EXPECT_EQ(empty.number(), "00700000");
        empty.commit();
    }
    EXPECT_EQ(next("DispensingChargeSlip"), 700000);
    EXPECT_EQ(folder
                  ->query("SELECT count(*) FROM Inventory.tbPharmaNumbersTaken WHERE Number = ?",
                          {"00700000"})
                  .value(0, 0)
                  .toInt(),
              0);
}

// A failure half-way leaves nothing: no line, no print line, no number taken; the retry posts
// the whole slip once, under the same number.
TEST_F(PostingTest, AFailureLeavesNothingHalfPostedAndARetryPostsOnce) {
    setNext("DispensingChargeSlip", 710000);
    const QStringList items = {"10001", "10002", "10003"};
    auto post = [&](bool failAtThird) {
        Posting posting(db(), SlipNumberKind::DispensingChargeSlip);
        EraseCharge(gstrHostID, "900001", posting.number());
        for (const QString& item : items) {
            if (failAtThird && item == "10003")
                throw platform::AppError(3604, "disk I/O error", "Connection");
            StockCardLine written = line(item);
            written.complete("LOT1", "", "");
            posting.append(written);
            AppendCharge(gstrHostID, posting.number(), item, 2, 20_php, "900001", item, "TID");
        }
        posting.commit();
        return posting.number();
    };
    EXPECT_THROW(post(true), platform::AppError);
    EXPECT_EQ(linesOf("RefNum", "00710000"), 0);
    EXPECT_EQ(
        scalar("SELECT count(*) FROM Inventory.tbPharmaChargePrint WHERE RefNum = ?", {"00710000"})
            .toInt(),
        0);
    EXPECT_EQ(next("DispensingChargeSlip"), 710000);

    EXPECT_EQ(post(false), "00710000");
    EXPECT_EQ(linesOf("RefNum", "00710000"), 3);
    EXPECT_EQ(scalar("SELECT count(*) FROM Inventory.tbInvStockCard WHERE RefNum = ? AND "
                     "Lotnumber = 'LOT1'",
                     {"00710000"})
                  .toInt(),
              3);
    EXPECT_EQ(
        scalar("SELECT count(*) FROM Inventory.tbPharmaChargePrint WHERE RefNum = ?", {"00710000"})
            .toInt(),
        3);
    EXPECT_EQ(next("DispensingChargeSlip"), 710001);
}

// A row that another workstation moved on first (a request issued, an assessment paid) stops the
// posting whole, and says why.
TEST_F(PostingTest, RowsAnotherWorkstationPostedFirstStopTheWholePosting) {
    setNext("DispensingChargeSlip", 720000);
    auto request = [&](const char* status) {
        folder->addRow("Station.tbnursecommunicationfile",
                       {{"IdNum", "900001"}, {"ItemID", "10001"}, {"RecordStatus", status}});
        return QString::number(folder->connection().lastInsertRowId());
    };
    const QString issuedElsewhere = request("I");
    const QString revokedElsewhere = request("R");
    struct Case {
        const char* what;
        std::function<void(Posting&)> step;
        QString says;
    };
    const Case cases[] = {
        {"a request issued by another workstation",
         [&](Posting& p) { p.append(requestLine("10002", issuedElsewhere)); },
         suite::requestNoLongerPending(issuedElsewhere)},
        {"a state change of the window's own",
         [&](Posting& p) {
             p.changeState("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'X' "
                           "WHERE RequestNum = ? AND RecordStatus = 'P'",
                           {revokedElsewhere}, 1, "This assessment was already paid.");
         },
         "This assessment was already paid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pending = request("P");
        try {
            Posting posting(db(), SlipNumberKind::DispensingChargeSlip);
            posting.append(requestLine("10001", pending));
            c.step(posting);
            posting.commit();
            ADD_FAILURE() << "posted";
        } catch (const platform::AppError& e) {
            EXPECT_TRUE(PostedElsewhere(e));
            EXPECT_EQ(e.description(), c.says);
        }
        EXPECT_EQ(linesOf("RefNum", "00720000"), 0);
        EXPECT_EQ(scalar("SELECT RecordStatus FROM Station.tbnursecommunicationfile WHERE "
                         "RequestNum = ?",
                         {pending}),
                  "P");
        EXPECT_EQ(next("DispensingChargeSlip"), 720000);
    }
}

TEST_F(PostingTest, KindsNumberedByTheirOwnWindowTakeTheTransactionOnly) {
    EXPECT_THROW(Posting(db(), SlipNumberKind::AssessmentReference), platform::AppError);
    Posting posting(db());
    EXPECT_TRUE(db().inTransaction());
    EXPECT_THROW(posting.number(), platform::AppError);
}

// Another workstation on the test's hospital: a connection of its own.
struct OtherWorkstation : suite::DataComponent {
    explicit OtherWorkstation(const QString& location) : DataComponent("OtherWorkstation") {
        connection_ = db::Connection::openLocation(location);
    }
};

// A posting holds the write lock from the moment it is made, before it has read its number or
// written anything: meanwhile another workstation cannot begin one (its command time-out runs out),
// and once the first has committed, the other takes the next number.
TEST_F(PostingTest, AnotherWorkstationPostsOnlyAfterTheNumberTakenBeforeIt) {
    setNext("DispensingChargeSlip", 730000);
    OtherWorkstation other(folder->path());
    other.connection().setCommandTimeout(1);
    suite::ChargeSlipSeries otherSeries(other);
    const auto otherPosting = [&] {
        return std::make_unique<Posting>(
            other.connection(), SlipNumberKind::DispensingChargeSlip, otherSeries,
            [&](const QVariantList& v) { suite::appendStockCardRow(other.connection(), v); });
    };
    {
        Posting first(db(), SlipNumberKind::DispensingChargeSlip, *series, writer());
        EXPECT_EQ(first.number(), "00730000");
        try {
            const auto second = otherPosting();
            ADD_FAILURE() << "a second posting began, at number " << second->number().toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.sqlState(), "55P03") << e.description().toStdString();
        }
        first.append(line("10001"));
        first.commit();
    }
    const auto second = otherPosting();
    EXPECT_EQ(second->number(), "00730001");
    second->append(line("10001", "WS-B"));
    second->commit();
    EXPECT_EQ(linesOf("RefNum", "00730000"), 1);
    EXPECT_EQ(linesOf("RefNum", "00730001"), 1);
    EXPECT_EQ(next("DispensingChargeSlip"), 730002);
}

// Two workstations posting at once on one data folder, while a third saves the options outside
// any posting: each is a process of its own, all starting at the same moment. No number is ever
// given twice, every line of both counts in the stock on hand of the two items, and neither the
// postings nor the third's saves fail on the others' locks.
TEST_F(PostingTest, TwoWorkstationsNeverShareANumber) {
    const int slips = 40;
    const double first = folder->stockOnHand("10001");
    const double second = folder->stockOnHand("10002");
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char* tag : {"WS-A", "WS-B", "WS-C"}) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PHARMACY_RACE_FOLDER", folder->path());
        env.insert("PHARMACY_RACE_TAG", tag);
        env.insert("PHARMACY_RACE_SLIPS", QString::number(slips));
        child->setProcessEnvironment(env);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=PostingRaceChild.") +
                      (children.size() < 2 ? "PostsSlips" : "SavesOutsideAPosting")});
        children.push_back(std::move(child));
    }
    QProcess& saver = *children.back();
    // Both ready, then both go.
    QList<QByteArray> output(int(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
        while (!output[int(i)].contains("READY")) {
            ASSERT_TRUE(children[i]->waitForReadyRead(20000)) << "a workstation did not start";
            output[int(i)] += children[i]->readAllStandardOutput();
        }
    }
    for (const auto& child : children) {
        child->write("GO\n");
        ASSERT_TRUE(child->waitForBytesWritten(-1));
    }

    QMap<QString, QString> owner; // number -> workstation
    int taken = 0;
    for (size_t i = 0; i < 2; ++i) {
        QProcess& child = *children[i];
        ASSERT_TRUE(support::waitForEnd(child, QStringLiteral("a workstation to post its slips")));
        const QString out = QString::fromUtf8(output[int(i)] + child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        const QString tag = child.processEnvironment().value("PHARMACY_RACE_TAG");
        for (const QString& text : out.split('\n')) {
            if (!text.startsWith("NUMBER "))
                continue;
            const QString number = text.mid(7).trimmed();
            EXPECT_FALSE(owner.contains(number)) << number.toStdString() << " taken twice";
            owner.insert(number, tag);
            ++taken;
        }
    }
    EXPECT_EQ(taken, 2 * slips);
    saver.write("STOP\n");
    ASSERT_TRUE(saver.waitForBytesWritten(-1));
    ASSERT_TRUE(support::waitForEnd(saver, QStringLiteral("the saving workstation to stop"),
                                    support::kEndDeadline));
    const QString saved = QString::fromUtf8(output.last() + saver.readAllStandardOutput());
    EXPECT_EQ(saver.exitCode(), 0) << saved.toStdString();
    EXPECT_TRUE(saved.contains("SAVED ")) << saved.toStdString();
    for (auto it = owner.cbegin(); it != owner.cend(); ++it) {
        const db::Recordset rs = query("SELECT count(*) AS n, count(DISTINCT HostID) AS hosts, "
                                       "max(HostID) AS host FROM Inventory.tbInvStockCard "
                                       "WHERE RefNum = ?",
                                       {it.key()});
        EXPECT_EQ(rs.field("n").toInt(), 2) << it.key().toStdString();
        EXPECT_EQ(rs.field("hosts").toInt(), 1);
        EXPECT_EQ(rs.text("host"), it.value());
    }
    // Two workstations, each line 2 units.
    EXPECT_DOUBLE_EQ(folder->stockOnHand("10001"), first - 2 * slips * 2);
    EXPECT_DOUBLE_EQ(folder->stockOnHand("10002"), second - 2 * slips * 2);
}

// The posting side of the test above, run in a process of its own.
TEST(PostingRaceChild, PostsSlips) {
    const QString folder = qEnvironmentVariable("PHARMACY_RACE_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP()
            << "runs only as a workstation of PostingTest.TwoWorkstationsNeverShareANumber";
    const QString tag = qEnvironmentVariable("PHARMACY_RACE_TAG");
    const int slips = qEnvironmentVariableIntValue("PHARMACY_RACE_SLIPS");
    support::PostingWorkstation workstation(folder);
    ASSERT_TRUE(workstation.connected());
    support::sayReadyAndAwaitGo();
    for (int s = 0; s < slips; ++s) {
        const auto posting = workstation.posting(SlipNumberKind::DispensingChargeSlip);
        posting->append(line("10001", tag));
        posting->append(line("10002", tag));
        posting->commit();
        std::printf("NUMBER %s\n", qPrintable(posting->number()));
        std::fflush(stdout);
    }
}

// The saving side of the test above: the pharmacy's options saved one statement at a time, outside
// any posting, until the postings are done.
TEST(PostingRaceChild, SavesOutsideAPosting) {
    const QString folder = qEnvironmentVariable("PHARMACY_RACE_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP()
            << "runs only as a workstation of PostingTest.TwoWorkstationsNeverShareANumber";
    hospitaldb::registerStandIns();
    auto connection = db::Connection::openLocation(folder);
    support::sayReadyAndAwaitGo();
    const support::StopWord stop;
    constexpr int kMostSaves = 200000;
    int saves = 0;
    while (!stop.said() && saves < kMostSaves)
        connection->execute("UPDATE Inventory.tbPharmaOptions SET CommunicationTimer = ?",
                            {1 + ++saves % 2});
    std::printf("SAVED %d\n", saves);
    std::fflush(stdout);
}

// A ward-request posting writes two database files: the stock-card lines and the number series in
// Inventory.db, the issued requests in Station.db. The program killed at any file operation of the
// posting leaves it wholly posted or not at all, and the files sound. The posting runs in a child
// process (this test program again) whose SQLite counts the file operations and kills the process
// at the n-th (CountingVfs.h). On a server the child is killed before its n-th statement, or after
// its commit: the server keeps a posting whole or rolls it back when the workstation is gone.
struct ChildRun {
    bool killed = false;
    QString output;

    // What the child's posting did: file operations (statements on a server), and the files it
    // wrote.
    int operations() const { return value("OPERATIONS ").toInt(); }
    QStringList written() const { return value("WRITTEN ").split(' ', Qt::SkipEmptyParts); }
    QString value(const QString& key) const {
        for (const QString& line : output.split('\n'))
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed();
        return {};
    }
};

class PostingKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (onServer())
            return;
        // Owner-only, as pharmacy-db makes a folder: what the posting creates must stay so.
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        for (const QString& file : QDir(folder.path()).entryList(QDir::Files))
            ::chmod(QFile::encodeName(QDir(folder.path()).filePath(file)).constData(), 0600);
    }

    // Two new pending requests of the test's patient.
    QStringList addRequests() {
        QStringList numbers;
        for (const char* item : {"10001", "10002"}) {
            folder.addRow("Station.tbnursecommunicationfile", {{"IdNum", "900001"},
                                                               {"ItemID", item},
                                                               {"Quantity", 2},
                                                               {"StationID", "ICU"},
                                                               {"RecordStatus", "P"}});
            numbers << QString::number(folder.connection().lastInsertRowId());
        }
        return numbers;
    }

    static bool onServer() { return support::testEngine() == db::Engine::PostgreSQL; }

    ChildRun post(const QStringList& requests, int killAt) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PHARMACY_KILL_FOLDER", folder.path());
        env.insert("PHARMACY_KILL_AT", QString::number(killAt));
        env.insert("PHARMACY_KILL_REQUESTS", requests.join(','));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PostingKillChild.*"});
        support::waitForEnd(child, QStringLiteral("the posting to be killed or to end"));
        return {child.exitStatus() == QProcess::CrashExit,
                QString::fromUtf8(child.readAllStandardOutput())};
    }

    int nextSlip() {
        return folder
            .query("SELECT NextNumber FROM Inventory.tbPharmaSeries "
                   "WHERE SeriesID = 'DispensingChargeSlip'")
            .field("NextNumber")
            .toInt();
    }

    // Every file in the folder, journals and super-journals left by the kill included.
    QStringList filesNotPrivate() const {
        QStringList loose;
        if (onServer())
            return loose;
        const QDir dir(folder.path());
        for (const QString& file : dir.entryList(QDir::Files)) {
            struct stat info {};
            ::stat(QFile::encodeName(dir.filePath(file)).constData(), &info);
            if ((info.st_mode & 0777) != 0600)
                loose << QStringLiteral("%1 %2").arg(file).arg(info.st_mode & 0777, 0, 8);
        }
        return loose;
    }

    // The posting of these requests as the folder holds it now: 1 whole, 0 absent, -1 torn.
    int state(const QStringList& requests, int slipBefore) {
        const db::Recordset rs = folder.query(
            "SELECT (SELECT count(*) FROM Inventory.tbInvStockCard WHERE RequestNum IN (?, ?)) AS "
            "lines, (SELECT count(*) FROM Station.tbnursecommunicationfile WHERE RequestNum IN "
            "(?, ?) AND RecordStatus = 'I') AS issued",
            {requests[0], requests[1], requests[0], requests[1]});
        const int lines = rs.field("lines").toInt();
        const int issued = rs.field("issued").toInt();
        const int advanced = nextSlip() - slipBefore;
        if (lines == 2 && issued == 2 && advanced == 1)
            return 1;
        if (lines == 0 && issued == 0 && advanced == 0)
            return 0;
        ADD_FAILURE() << "torn: " << lines << " lines, " << issued << " issued, series moved by "
                      << advanced;
        return -1;
    }

    void expectSound() {
        if (onServer())
            return;
        for (const QString& name : QStringList{"main"} + db::kDatabases)
            EXPECT_EQ(folder.query(QStringLiteral("PRAGMA %1.integrity_check").arg(name))
                          .value(0, 0)
                          .toString(),
                      "ok")
                << name.toStdString();
    }

    support::TestDataFolder folder;
};

TEST_F(PostingKillTest, AKillAtAnyFileOperationLeavesThePostingWholeOrAbsent) {
    // Once without a kill: how many file operations the posting makes, and on which files.
    QStringList requests = addRequests();
    int slip = nextSlip();
    const ChildRun whole = post(requests, 0);
    ASSERT_FALSE(whole.killed) << whole.output.toStdString();
    const int operations = whole.operations();
    const QStringList written = whole.written();
    ASSERT_GT(operations, onServer() ? 5 : 10) << whole.output.toStdString();
    EXPECT_EQ(state(requests, slip), 1);
    // Both files, tied by a super-journal beside the connection's main database.
    if (!onServer()) {
        EXPECT_TRUE(written.contains("Inventory.db")) << written.join(' ').toStdString();
        EXPECT_TRUE(written.contains("Station.db")) << written.join(' ').toStdString();
        EXPECT_TRUE(std::any_of(written.cbegin(), written.cend(), [](const QString& f) {
            return f.startsWith("Main.db-mj");
        })) << written.join(' ').toStdString();
    }

    // Then killed at its first file operation, its second, ... until a posting runs through.
    int kills = 0, absent = 0, present = 0;
    for (int killAt = 1; killAt < 10 * operations; ++killAt) {
        SCOPED_TRACE(QStringLiteral("killed at file operation %1").arg(killAt).toStdString());
        requests = addRequests();
        slip = nextSlip();
        const ChildRun run = post(requests, killAt);
        if (!run.killed) {
            EXPECT_TRUE(run.output.contains("OPERATIONS")) << run.output.toStdString();
            EXPECT_EQ(state(requests, slip), 1);
            break;
        }
        ++kills;
        // What the killed posting left (journals, a super-journal) is as private as the folder.
        EXPECT_EQ(filesNotPrivate(), QStringList());
        // The next workstation to read recovers the folder.
        const int s = state(requests, slip);
        absent += s == 0;
        present += s == 1;
        expectSound();
    }
    // Kills before the commit point leave nothing; kills after it, while the journals are
    // cleared, leave the whole posting.
    EXPECT_GT(kills, onServer() ? 5 : 10);
    EXPECT_GT(absent, 0);
    EXPECT_GT(present, 0);
    EXPECT_EQ(absent + present, kills);
    RecordProperty("kills", kills);
    RecordProperty("torn", kills - absent - present);
    std::printf("%d kills: %d postings absent, %d whole, %d torn\n", kills, absent, present,
                kills - absent - present);
}

// A posting commits only the files it wrote: one that writes Inventory.db alone is that file's own
// commit, without a super-journal.
TEST_F(PostingKillTest, APostingOfOneFileCommitsThatFileAlone) {
    if (onServer())
        GTEST_SKIP() << "the embedded engine's files";
    const int slip = nextSlip();
    const ChildRun run = post({}, 0);
    ASSERT_FALSE(run.killed) << run.output.toStdString();
    EXPECT_EQ(run.written().join(' ').toStdString(), "Inventory.db Inventory.db-journal");
    EXPECT_EQ(nextSlip(), slip + 1);
}

// The posting side of the tests above, run in a process of its own: two lines, which issue the
// requests given.
TEST(PostingKillChild, PostsTwoRequests) {
    const QString folder = qEnvironmentVariable("PHARMACY_KILL_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of PostingKillTest";
    const QStringList requests =
        qEnvironmentVariable("PHARMACY_KILL_REQUESTS").split(',', Qt::SkipEmptyParts);
    const int killAt = qEnvironmentVariableIntValue("PHARMACY_KILL_AT");
    const bool onServer = db::Connection::isServerLocation(folder);
    if (!onServer)
        countingvfs::installDefault(killAt);
    hospitaldb::registerStandIns();
    auto connection = db::Connection::openLocation(folder);
    suite::DrugComponent drugs(QStringLiteral("DrugComponent"));
    ASSERT_TRUE(drugs.InitConnect(connection->connectionString()));
    suite::ChargeSlipSeries series(drugs);

    // On a server: statements of the posting, then one point after its commit.
    int points = 0;
    const auto point = [&] {
        if (++points == killAt)
            ::raise(SIGKILL);
    };
    if (onServer)
        connection->setTrace([&](const QString&, const QVariantList&) { point(); });
    countingvfs::arm(!onServer);
    {
        Posting posting(*connection, SlipNumberKind::DispensingChargeSlip, series,
                        [&](const QVariantList& v) { suite::appendStockCardRow(*connection, v); });
        posting.append(requests.isEmpty() ? line("10001") : requestLine("10001", requests[0]));
        posting.append(requests.isEmpty() ? line("10002") : requestLine("10002", requests[1]));
        posting.commit();
    }
    countingvfs::arm(false);
    if (onServer) {
        connection->setTrace({});
        point();
    }
    std::printf("OPERATIONS %d\nWRITTEN %s\n", onServer ? points : countingvfs::operations(),
                qPrintable(countingvfs::written().join(' ')));
    std::fflush(stdout);
}

} // namespace
