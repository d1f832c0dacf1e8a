#include "SharedRulesFixture.h"

#include "core/Posting.h"
#include "core/SlipPrintLines.h"
#include "core/StockCard.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/AppError.h"
#include "suite/ChargeSlipSeries.h"
#include "suite/StockCardRow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <cstdio>

namespace {

using namespace mdlMain;

StockCardLine line(const QString& item, const QString& host = QStringLiteral("PHARMA-09")) {
    StockCardLine l;
    l.hospitalNumber = "H900001";
    l.patientId = "900001";
    l.itemCode = item;
    l.postingTime = "03/14/2025 10:00:00";
    l.quantity = 2;
    l.amount = 20;
    l.employeeCode = "1001";
    l.room = "ICU-01";
    l.shift = 1;
    l.hostId = host;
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

        Posting posting(db(), c.kind);
        posting.append(line("10001"));
        posting.append(line("10002"));
        posting.commit();

        EXPECT_EQ(posting.number(), numberAt(start + c.used));
        EXPECT_EQ(linesOf(c.column, posting.number()), 2);
        EXPECT_EQ(next(c.seriesId), start + c.used + 1);
    }
}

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
    EXPECT_EQ(next("CreditMemo"), 4301);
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
    EXPECT_EQ(next("DispensingChargeSlip"), 700000);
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
            posting.append(line(item));
            UpdateStockCardLot("LOT1", posting.number(), item, "900001", "H900001", "", "");
            AppendCharge(gstrHostID, posting.number(), item, 2, 20, "900001", item, "TID");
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

TEST_F(PostingTest, KindsNumberedByTheirOwnWindowTakeTheTransactionOnly) {
    EXPECT_THROW(Posting(db(), SlipNumberKind::AssessmentReference), platform::AppError);
    Posting posting(db());
    EXPECT_TRUE(db().inTransaction());
    EXPECT_THROW(posting.number(), platform::AppError);
}

// Two workstations posting at once on one data folder: each is a process of its own that posts
// slips of two lines, both starting at the same moment; no number is ever given twice.
TEST_F(PostingTest, TwoWorkstationsNeverShareANumber) {
    const int slips = 40;
    const QString go = QDir(folder->path()).filePath("go");
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char* tag : {"WS-A", "WS-B"}) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PHARMACY_RACE_FOLDER", folder->path());
        env.insert("PHARMACY_RACE_TAG", tag);
        env.insert("PHARMACY_RACE_SLIPS", QString::number(slips));
        env.insert("PHARMACY_RACE_GO", go);
        child->setProcessEnvironment(env);
        child->start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=PostingRaceChild.*"});
        children.push_back(std::move(child));
    }
    // Both ready, then both go.
    QList<QByteArray> output(int(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
        while (!output[int(i)].contains("READY")) {
            ASSERT_TRUE(children[i]->waitForReadyRead(20000)) << "a workstation did not start";
            output[int(i)] += children[i]->readAllStandardOutput();
        }
    }
    QFile(go).open(QIODevice::WriteOnly);

    QMap<QString, QString> owner; // number -> workstation
    int taken = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        QProcess& child = *children[i];
        ASSERT_TRUE(child.waitForFinished(60000));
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
    for (auto it = owner.cbegin(); it != owner.cend(); ++it) {
        const db::Recordset rs = query("SELECT count(*) AS n, count(DISTINCT HostID) AS hosts, "
                                       "max(HostID) AS host FROM Inventory.tbInvStockCard "
                                       "WHERE RefNum = ?",
                                       {it.key()});
        EXPECT_EQ(rs.field("n").toInt(), 2) << it.key().toStdString();
        EXPECT_EQ(rs.field("hosts").toInt(), 1);
        EXPECT_EQ(rs.text("host"), it.value());
    }
}

// The posting side of the test above, run in a process of its own.
TEST(PostingRaceChild, PostsSlips) {
    const QString folder = qEnvironmentVariable("PHARMACY_RACE_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP()
            << "runs only as a workstation of PostingTest.TwoWorkstationsNeverShareANumber";
    const QString tag = qEnvironmentVariable("PHARMACY_RACE_TAG");
    const int slips = qEnvironmentVariableIntValue("PHARMACY_RACE_SLIPS");
    hospitaldb::registerStandIns();
    auto connection = db::Connection::openLocation(folder);
    suite::DrugComponent drugs(QStringLiteral("DrugComponent"));
    ASSERT_TRUE(drugs.InitConnect(connection->connectionString()));
    suite::ChargeSlipSeries series(drugs);
    std::printf("READY\n");
    std::fflush(stdout);
    const QString go = qEnvironmentVariable("PHARMACY_RACE_GO");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(go) && waited.elapsed() < 20000)
        QThread::usleep(200);
    for (int s = 0; s < slips; ++s) {
        Posting posting(*connection, SlipNumberKind::DispensingChargeSlip, series,
                        [&](const QVariantList& v) { suite::appendStockCardRow(*connection, v); });
        posting.append(line("10001", tag));
        posting.append(line("10002", tag));
        posting.commit();
        std::printf("NUMBER %s\n", qPrintable(posting.number()));
        std::fflush(stdout);
    }
}

} // namespace
