// The hospital's server fails over: the workstation's address names the primary and its
// streaming standby, set up as docs/DATABASE.md sets it up (synchronous: a commit waits until the
// standby has it). The primary stops in the middle of a posting, which says that nothing was
// saved; until the standby is promoted the workstation finds no server that takes writes; once it
// is, the same session posts through the same address: every posting committed before the stop
// is there, and the one that was cut posts once. Started again as a primary, the old one is
// refused. A standby left behind: every posting reported saved is counted on the promoted
// standby. The tests run primaries and standbys of their own (scripts/test-server) in the server
// pass.

#include "PrivateServer.h"
#include "frmEntryTest.h"

#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/SaveWait.h"
#include "platform/db/Transaction.h"
#include "suite/SessionComponent.h"
#include "support/Screenshot.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace entrytest;

namespace {

using privateserver::Standby;
using privateserver::testServer;

// What the window says when the server was lost while it committed.
const QString kMayBeKept = QStringLiteral("may or may not have been kept");

// Postings of one line each, and what became of them.
template <Standby standby>
class Failover : public privateserver::OnPrivateServer<EntryTest, standby> {
protected:
    // Posts one line of amoxicillin for the patient with Print/Save: the slip number it printed
    // (reported saved), empty when it printed none.
    QString postOneLine(const char* quantity) {
        this->search(kPatient);
        this->keyLine(1, kAmoxicillin.code, "TID", QString::fromLatin1(quantity));
        const qsizetype before = this->slips->prints().size();
        this->click("cmdPrintSave");
        if (this->slips->prints().size() == before)
            return {};
        static const QRegularExpression number(QStringLiteral("\\b001\\d{5}\\b"));
        return number.match(this->slips->lastText()).captured();
    }
    // How many of the slips the hospital holds.
    int present(const QStringList& slipNumbers) {
        int held = 0;
        for (const QString& slip : slipNumbers)
            held += this->slipLines(slip).recordCount() > 0 ? 1 : 0;
        return held;
    }
    static QString said(QDialog& dialog) { return dialog.findChild<QLabel*>("lblMessage")->text(); }
    static void press(QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    }
};

// Each suite fails over a primary and a standby of its own (a suite runs in a process of its
// own; the suites of one process one after the other).
class FailoverTest : public Failover<Standby::Synchronous> {};
class SplitBrainTest : public Failover<Standby::Synchronous> {};
class FailoverLagTest : public Failover<Standby::Synchronous> {};
class AsynchronousFailoverTest : public Failover<Standby::Asynchronous> {};

TEST_F(FailoverTest, TheWorkstationPostsOnThePromotedStandbyAndLosesNothing) {
    open();
    // The address names both hosts; the workstation took the primary, the one that takes writes.
    ASSERT_TRUE(folder.path().contains(server.primary + QLatin1Char(',') + server.standby))
        << folder.path().toStdString();
    search(kPatient);
    keyLine(1, kParacetamol.barcode, "Q4H", "6");
    click("cmdPrintSave");
    ASSERT_EQ(slipLines(kFirstSlip).recordCount(), 1);

    // The primary stops as the next posting is about to write its second stock-card line.
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "4");
    keyLine(2, kCefuroxime.code, "OD", "1");
    ASSERT_EQ(saveCutAtSecondLine(), 2);

    // The standby still replays the primary's log and takes no writes: the workstation does not
    // log on to it, and says the same as while a server is down.
    messages.expect(privateserver::kServerDown);
    click("cmdPrintSave");
    EXPECT_EQ(cell(2, Col::colCode), kCefuroxime.code);

    ASSERT_TRUE(testServer({QStringLiteral("promote"), server.standby}));
    // Everything the primary committed is on the promoted standby; nothing of the cut posting.
    EXPECT_EQ(slipLines(kFirstSlip).recordCount(), 1);
    EXPECT_EQ(stockCardLinesOf(kPatient), 1);
    EXPECT_DOUBLE_EQ(stockOnHand(kParacetamol), 50 - 6);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100);
    EXPECT_EQ(nextSlipNumber(), 100778);
    EXPECT_EQ(slips->prints().size(), 1);

    // The same session, through the same address, posts the lines once on the new primary.
    click("cmdPrintSave");
    EXPECT_EQ(slipLines(QStringLiteral("00100778")).recordCount(), 2);
    EXPECT_EQ(stockCardLinesOf(kPatient), 3);
    EXPECT_DOUBLE_EQ(stockOnHand(kAmoxicillin), 100 - 4);
    EXPECT_DOUBLE_EQ(stockOnHand(kCefuroxime), 100 - 1);
    EXPECT_EQ(nextSlipNumber(), 100779);
    EXPECT_EQ(slips->prints().size(), 2);
    EXPECT_EQ(folder.query("SELECT CAST(pg_is_in_recovery() AS INTEGER) AS standby")
                  .field("standby")
                  .toInt(),
              0);
}

// The old primary started again as a primary after the fail-over: both servers of the address
// take saves. A log-on through the address is refused, naming both and saying what to do; so is
// the workstation's own log-on again after its session was ended; once the old primary is
// stopped, the same session posts on the new one.
TEST_F(SplitBrainTest, AnOldPrimaryStartedAgainIsRefusedAtEveryLogOn) {
    open();
    ASSERT_FALSE(postOneLine("2").isEmpty());
    ASSERT_TRUE(testServer({QStringLiteral("crash"), server.primary}));
    ASSERT_TRUE(testServer({QStringLiteral("promote"), server.standby}));
    ASSERT_EQ(stockCardLinesOf(kPatient), 1); // the owner's session is on the new primary now
    ASSERT_TRUE(testServer({QStringLiteral("up"), server.primary}));

    try {
        db::Connection::openServer(folder.path());
        ADD_FAILURE() << "logged on while two servers take saves";
    } catch (const platform::AppError& e) {
        const QString text = e.description();
        EXPECT_TRUE(text.contains(server.primary) && text.contains(server.standby))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("does not log on"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Stop the other"))) << text.toStdString();
    }

    // The workstation's session is ended; its next action logs on again, and is refused.
    folder.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                "WHERE usename = 'pharmacy_workstation'");
    messages.expect(QStringLiteral("servers that each take saves"));
    search(kPatient);
    messages.verify();
    EXPECT_EQ(stockCardLinesOf(kPatient), 1);

    ASSERT_TRUE(testServer({QStringLiteral("down"), server.primary}));
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "3");
    click("cmdPrintSave");
    EXPECT_EQ(stockCardLinesOf(kPatient), 2);
    EXPECT_EQ(nextSlipNumber(), 100779);
}

// The standby falls behind (its WAL receiver paused) and the primary is then lost (stopped with
// -m immediate). Every posting the window reported saved while the standby confirmed it is on
// the promoted standby. The one after: its commit waits for the standby, and the window says so;
// Cancel leaves it kept on the primary alone, and the window says that too. A log-on waits as
// well, and Cancel stops it. The next posting waits too, and is cut by the stop: the window waits
// for the hospital to be back to ask whether it kept it, and once that wait is cancelled says it
// may or may not have been kept, naming the slip and where to look for it.
TEST_F(FailoverLagTest, APostingReportedSavedIsOnThePromotedStandby) {
    const int quiet = db::setLockWaitQuietTime(0);
    const auto restore = qScopeGuard([&] { db::setLockWaitQuietTime(quiet); });
    open();
    QStringList confirmed;
    for (const char* quantity : {"1", "2", "3"})
        confirmed << postOneLine(quantity);
    ASSERT_EQ(confirmed.filter(QRegularExpression(QStringLiteral("^001"))).size(), 3);
    ASSERT_TRUE(testServer({QStringLiteral("pause"), server.standby, server.primary}));

    QStringList waiting, told;
    modals.on<platform::SaveWaitDialog>([&](platform::SaveWaitDialog& wait) {
        waiting << said(wait);
        support::keepPicture(wait, QStringLiteral("StandbyWait"), QStringLiteral("failover"));
        wait.tmrWait_Timer();
        EXPECT_NE(wait.result(), QDialog::Accepted) << "the standby does not answer";
        press(wait); // Cancel
        told << said(wait);
        support::keepPicture(wait, QStringLiteral("StandbyWaitStopped"),
                             QStringLiteral("failover"));
        press(wait); // OK
        return wait.result();
    });
    const QString unconfirmed = postOneLine("4");
    EXPECT_FALSE(unconfirmed.isEmpty()) << "kept on the primary, and so reported";
    ASSERT_GE(waiting.size(), 1);
    EXPECT_TRUE(waiting.first().contains(QStringLiteral("waits for its standby server to confirm "
                                                        "this save")))
        << waiting.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("kept on the hospital's database server, but "
                                                     "its standby server has not confirmed")))
        << told.first().toStdString();

    // A log-on waits too (the password check is written on the server): it says so, and Cancel
    // stops it, saying why.
    QString logOnWaiting;
    modals.on<platform::SaveWaitDialog>([&](platform::SaveWaitDialog& wait) {
        logOnWaiting = said(wait);
        press(wait);
        return wait.result();
    });
    suite::SessionComponent another(QStringLiteral("SessionComponent"));
    another.PasswordDeptCode = QStringLiteral("15");
    QString refused;
    EXPECT_FALSE(another.logOn(support::TestDataFolder::kDemoEmployee,
                               support::TestDataFolder::kDemoPassword, refused));
    EXPECT_TRUE(logOnWaiting.contains(QStringLiteral("waits for its standby server")))
        << logOnWaiting.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("stopped while the hospital's database server "
                                                "waited for its standby server")))
        << refused.toStdString();

    // The window then waits for the hospital to take saves again, to ask whether it kept the
    // posting; Cancel stops that wait, and the window names the posting and where to look.
    const QString cutSlip = QStringLiteral("%1").arg(nextSlipNumber(), 8, 10, QLatin1Char('0'));
    QString serverBack;
    modals.on<platform::SaveWaitDialog>([&](platform::SaveWaitDialog& wait) {
        if (said(wait).contains(QStringLiteral("waits for its standby server"))) {
            EXPECT_TRUE(testServer({QStringLiteral("crash"), server.primary}));
            for (int tick = 0; tick < 600 && wait.tmrWait.isActive(); ++tick)
                wait.tmrWait_Timer();
        } else {
            serverBack = said(wait);
            press(wait); // Cancel
        }
        return wait.result();
    });
    messages.expect(kMayBeKept);
    EXPECT_TRUE(postOneLine("5").isEmpty());
    messages.verify();
    EXPECT_TRUE(serverBack.contains(QStringLiteral("waits for the hospital's database server")))
        << serverBack.toStdString();
    EXPECT_TRUE(messages.shown().last().prompt.contains(
        QStringLiteral("charge slip %1 in the patient's List of Medicines Posted").arg(cutSlip)))
        << messages.shown().last().prompt.toStdString();

    ASSERT_TRUE(testServer({QStringLiteral("promote"), server.standby}));
    // Counted on the new primary: every posting reported saved and confirmed is there.
    EXPECT_EQ(present(confirmed), confirmed.size());
    EXPECT_EQ(present({unconfirmed}), 0) << "the window said the standby had not confirmed it";
    EXPECT_EQ(stockCardLinesOf(kPatient), confirmed.size());
}

// What an asynchronous standby would lose: the postings the primary reported saved after the
// standby fell behind are missing once it is promoted.
TEST_F(AsynchronousFailoverTest, PostingsReportedSavedAfterTheStandbyFellBehindAreLost) {
    open();
    ASSERT_TRUE(testServer({QStringLiteral("pause"), server.standby, server.primary}));
    QStringList reported;
    for (const char* quantity : {"1", "2", "3"})
        reported << postOneLine(quantity);
    ASSERT_EQ(reported.filter(QRegularExpression(QStringLiteral("^001"))).size(), 3);
    ASSERT_TRUE(testServer({QStringLiteral("crash"), server.primary}));
    ASSERT_TRUE(testServer({QStringLiteral("promote"), server.standby}));
    EXPECT_EQ(present(reported), 0);
    EXPECT_EQ(stockCardLinesOf(kPatient), 0);
    EXPECT_EQ(nextSlipNumber(), 100777) << "the lost slips will be given again";
}

} // namespace
