// The database server goes away in the middle of a posting: the window says plainly that nothing
// was saved, nothing of the posting is on the server when it is back, and the next Print posts
// the lines once. The test runs a private server of its own (scripts/test-server), which it stops
// and starts again; it needs an installed PostgreSQL and runs in the server pass.

#include "frmEntryTest.h"

#include "core/mdlMain.h"
#include "platform/db/Connection.h"
#include "suite/SessionComponent.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace entrytest;

namespace {

const QString kLost = QStringLiteral("cannot be reached, so nothing was saved");

// Runs scripts/test-server; its output in `output`.
bool testServer(const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.start(QStringLiteral(PHARMACY_SOURCE_DIR "/scripts/test-server"), args);
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "test-server " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
}

class ServerLostTest : public EntryTest {
public:
    // Before the fixture makes its hospital, which then lives on the private server.
    static void SetUpTestSuite() {
        if (support::testEngine() != db::Engine::PostgreSQL)
            return;
        QTemporaryDir dir(QStringLiteral("/tmp/pharmacy-pg-lost.XXXXXX"));
        dir.setAutoRemove(false);
        folder_ = dir.path();
        QString url;
        if (!testServer({QStringLiteral("start"), folder_}, &url))
            return;
        sharedServer_ = qgetenv("PHARMACY_TEST_SERVER");
        qputenv("PHARMACY_TEST_SERVER", url.toLocal8Bit());
    }
    static void TearDownTestSuite() {
        if (folder_.isEmpty())
            return;
        qputenv("PHARMACY_TEST_SERVER", sharedServer_);
        testServer({QStringLiteral("stop"), folder_});
        folder_.clear();
    }

protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL || sharedServer_.isEmpty())
            GTEST_SKIP() << "runs in the server pass, on a private server";
        EntryTest::SetUp();
        open();
    }

    static inline QString folder_;
    static inline QByteArray sharedServer_;
};

TEST_F(ServerLostTest, NothingIsHalfPostedAndThePostingGoesThroughOnceItIsBack) {
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "4");
    keyLine(2, kCefuroxime.code, "OD", "1");

    // The server stops as the posting is about to write its second stock-card line.
    db::Connection& session = mdlMain::SessionComponent->SQLConnection();
    int lines = 0;
    session.setTrace([&](const QString& sql, const QVariantList&) {
        if (sql.contains(QStringLiteral("INSERT INTO Inventory.tbInvStockCard"),
                         Qt::CaseInsensitive) &&
            ++lines == 2)
            testServer({QStringLiteral("down"), folder_});
    });
    messages.expect(kLost);
    click("cmdPrintSave");
    session.setTrace({});
    ASSERT_EQ(lines, 2);
    EXPECT_FALSE(messages.shown().last().prompt.contains(QStringLiteral("FATAL")));

    // While it is down every action says the same, and the lines stay for another try.
    messages.expect(kLost);
    click("cmdPrintSave");
    EXPECT_EQ(cell(2, Col::colCode), kCefuroxime.code);
    EXPECT_TRUE(enabled("cmdPrintSave"));

    ASSERT_TRUE(testServer({QStringLiteral("up"), folder_}));
    EXPECT_EQ(stockCardLinesOf(kPatient), 0);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100);
    EXPECT_EQ(nextSlipNumber(), 100777);
    EXPECT_EQ(slips->prints().size(), 0);

    // Back, the same session posts without being started again.
    click("cmdPrintSave");
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 2);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100 - 4);
    EXPECT_DOUBLE_EQ(stockOnHand(kCefuroxime), 100 - 1);
    EXPECT_EQ(nextSlipNumber(), 100778);
    EXPECT_EQ(slips->prints().size(), 1);
}

} // namespace
