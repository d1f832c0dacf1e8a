// The primary server is lost at each moment of a posting, and the hospital comes back either as
// the same primary started again or as its synchronous standby promoted in its place. What the
// window said of the save is held against what the surviving server holds: "nothing was saved"
// only where it holds nothing of the posting, reported saved (its slip printed) only where it
// holds it. The moments are driven, never timed: before the commit is sent (a statement of the
// posting waits for a row a session of the test holds: the number's series, or the item's stock
// on hand, which goes with the lines in one round trip), while the commit waits for the standby
// (its WAL receiver paused), and once the standby has confirmed the commit while the window
// still waits for its answer (the hospital comes back before the window reads on). The next
// posting, the first action once the hospital is back, saves at its first try. The tests run a
// primary and a standby of their own (scripts/test-server) in the server pass, and print what
// each moment gave.

#include "PrivateServer.h"
#include "frmEntryTest.h"

#include "platform/AppError.h"
#include "platform/SaveWait.h"
#include "platform/db/Transaction.h"
#include "suite/HospitalNumbers.h"
#include "support/Waits.h"

#include <QLabel>
#include <QScopeGuard>
#include <future>
#include <iostream>

using namespace entrytest;

namespace {

using privateserver::Standby;
using privateserver::testServer;

// How the hospital comes back after its primary was lost.
enum class Survivor { Restarted, Promoted };
// When the primary is lost.
enum class Moment { BeforeCommit, CommitWaitsForStandby, StandbyConfirmed };
// What the window said of the save.
enum class Said { Saved, NothingSaved, MayOrMayNot, Other };

const char* nameOf(Moment moment) {
    switch (moment) {
    case Moment::BeforeCommit:
        return "before the commit is sent";
    case Moment::CommitWaitsForStandby:
        return "while the commit waits for the standby";
    case Moment::StandbyConfirmed:
        return "once the standby confirmed the commit";
    }
    return "";
}
const char* nameOf(Said said) {
    switch (said) {
    case Said::Saved:
        return "saved (slip printed)";
    case Said::NothingSaved:
        return "nothing was saved";
    case Said::MayOrMayNot:
        return "may or may not have been kept";
    case Said::Other:
        return "something else";
    }
    return "";
}
const char* nameOf(Survivor survivor) {
    return survivor == Survivor::Restarted ? "primary restarted" : "standby promoted";
}

// A session of the test's own on a server, as its superuser.
class OwnSession {
public:
    OwnSession(const QString& host, const QString& database, const QString& user) {
        const QByteArray info =
            QStringLiteral("host='%1' dbname='%2' user='%3'").arg(host, database, user).toUtf8();
        conn_ = PQconnectdb(info.constData());
    }
    ~OwnSession() { PQfinish(conn_); }
    OwnSession(const OwnSession&) = delete;
    OwnSession& operator=(const OwnSession&) = delete;

    // The first value the statement answers; empty when it fails.
    QString value(const char* sql) {
        PGresult* res = PQexec(conn_, sql);
        const QString first = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0
                                  ? QString::fromUtf8(PQgetvalue(res, 0, 0))
                                  : QString();
        PQclear(res);
        return first;
    }

private:
    PGconn* conn_ = nullptr;
};

template <Survivor survivor>
class FailoverCut : public privateserver::OnPrivateServer<EntryTest, Standby::Synchronous> {
protected:
    void SetUp() override {
        quiet_ = db::setLockWaitQuietTime(0);
        OnPrivateServer::SetUp();
    }
    void TearDown() override {
        OnPrivateServer::TearDown();
        db::setLockWaitQuietTime(quiet_);
    }

    static QString said(platform::SaveWaitDialog& dialog) {
        return dialog.findChild<QLabel*>("lblMessage")->text();
    }
    // The window goes on asking by itself (every tenth of a second) until it closes; two minutes
    // at most.
    static int waitOut(platform::SaveWaitDialog& wait) {
        for (int tick = 0; tick < 1200 && wait.tmrWait.isActive(); ++tick)
            wait.tmrWait_Timer();
        EXPECT_FALSE(wait.tmrWait.isActive()) << "still waiting: " << said(wait).toStdString();
        return wait.result();
    }

    OwnSession onPrimary() { return OwnSession(server.primary, database(), server.superuser); }
    QString database() {
        if (database_.isEmpty())
            database_ = folder.query("SELECT current_database() AS d").field("d").toString();
        return database_;
    }

    // The hospital back: the primary started again (its standby following it again), or the
    // standby promoted.
    void bringBack() {
        if (back_)
            return;
        back_ = true;
        if (survivor == Survivor::Restarted) {
            EXPECT_TRUE(testServer({QStringLiteral("up"), server.primary}));
            EXPECT_TRUE(testServer({QStringLiteral("resume"), server.standby, server.primary}));
        } else {
            EXPECT_TRUE(testServer({QStringLiteral("promote"), server.standby}));
        }
    }
    // After a promotion the old primary becomes the new one's synchronous standby, so that the
    // next round has a standby again.
    void standbyAgain() {
        if (survivor != Survivor::Promoted)
            return;
        ASSERT_TRUE(testServer({QStringLiteral("stop"), server.primary}));
        ASSERT_TRUE(testServer({QStringLiteral("standby"), server.primary, server.standby,
                                QStringLiteral("--synchronous")}));
        std::swap(server.primary, server.standby);
    }

    // The standby receives the primary's WAL again, and the commit that waited for it is let go
    // on the primary (no session waits for its standby any more); the window has not read the
    // answer yet.
    void confirmOnStandby() {
        EXPECT_TRUE(testServer({QStringLiteral("resume"), server.standby, server.primary}));
        OwnSession primary = onPrimary();
        support::waitUntil([&] { return waitingForStandby(primary) == QLatin1String("0"); },
                           QStringLiteral("the commit to be let go"));
    }
    // How many sessions of the server wait for its standby to confirm their commit.
    static QString waitingForStandby(OwnSession& on) {
        return on.value("SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'SyncRep'");
    }

    // Whether the server that survives holds a posting whose primary was lost at `moment`: the
    // moment decides it.
    static bool keptWhenCut(Moment moment) {
        return moment == Moment::StandbyConfirmed ||
               (moment == Moment::CommitWaitsForStandby && survivor == Survivor::Restarted);
    }

    // One posting of one line, its primary lost at `moment` (`round` chooses the row a posting
    // cut before its commit waits for); the hospital back as `survivor` says. What the window
    // said, and whether the server that survived holds the posting.
    std::pair<Said, bool> cut(Moment moment, int round) {
        back_ = false;
        const int before = stockCardLinesOf(kPatient);
        search(kPatient);
        keyLine(1, kAmoxicillin.code, "TID", "2");

        // The wait the moment is driven by (for the row, for the standby) is where the primary is
        // lost; the wait that says the connection was lost is where the hospital comes back.
        std::optional<OwnSession> holder;
        if (moment == Moment::BeforeCommit) {
            holder.emplace(server.primary, database(), server.superuser);
            EXPECT_EQ(holder->value(round % 2 == 1
                                        ? "BEGIN; SELECT 1 FROM inventory.tbpharmaseries WHERE "
                                          "seriesid = 'DispensingChargeSlip' FOR UPDATE"
                                        : "BEGIN; SELECT 1 FROM inventory.tbinvent WHERE itemid "
                                          "= '770001' AND locationid = '20' FOR UPDATE"),
                      QLatin1String("1"));
        } else {
            EXPECT_TRUE(testServer({QStringLiteral("pause"), server.standby, server.primary}));
        }
        bool lost = false;
        modals.on<platform::SaveWaitDialog>([&](platform::SaveWaitDialog& wait) {
            const QString text = said(wait);
            const bool drivenBy =
                moment == Moment::BeforeCommit
                    ? text.contains(QStringLiteral("Another workstation is saving"))
                    : text.contains(QStringLiteral("waits for its standby server to confirm"));
            if (drivenBy && !lost) {
                if (moment == Moment::StandbyConfirmed)
                    confirmOnStandby();
                lost = testServer({QStringLiteral("crash"), server.primary});
                // The answer may have come before the primary went, or not: either way the slip
                // prints once the hospital is back.
                if (moment == Moment::StandbyConfirmed)
                    bringBack();
            } else if (text.contains(QStringLiteral("connection to the hospital's database "
                                                    "server was lost"))) {
                bringBack();
            }
            return waitOut(wait);
        });
        if (!keptWhenCut(moment))
            messages.expect(QStringLiteral("nothing was saved"));
        const qsizetype printed = slips->prints().size();
        const qsizetype shown = messages.shown().size();
        click("cmdPrintSave");
        EXPECT_TRUE(lost) << "the primary was never lost " << nameOf(moment);
        holder.reset();
        bringBack();
        messages.verify();

        Said said = slips->prints().size() == printed + 1 ? Said::Saved : Said::Other;
        if (messages.shown().size() > shown) {
            const QString text = messages.shown().last().prompt;
            said = text.contains(QStringLiteral("may or may not have been kept"))
                       ? Said::MayOrMayNot
                   : text.contains(QStringLiteral("nothing was saved")) ? Said::NothingSaved
                                                                        : Said::Other;
        }
        return {said, stockCardLinesOf(kPatient) == before + 1};
    }

    // The next posting after the hospital came back, the first action on the server that takes
    // the saves now: saved and printed at its first try.
    void nextPostingSaves() {
        const int before = stockCardLinesOf(kPatient);
        const qsizetype printed = slips->prints().size();
        search(kPatient);
        keyLine(1, kParacetamol.barcode, "Q4H", "1");
        click("cmdPrintSave");
        EXPECT_EQ(slips->prints().size(), printed + 1);
        EXPECT_EQ(stockCardLinesOf(kPatient), before + 1);
    }

    // Each moment twice: what the window said against what the surviving server holds.
    void everyMoment() {
        open();
        for (int round = 1; round <= 2; ++round)
            for (Moment moment :
                 {Moment::BeforeCommit, Moment::CommitWaitsForStandby, Moment::StandbyConfirmed}) {
                const auto [said, held] = cut(moment, round);
                std::cout << "cut " << nameOf(moment) << ", " << nameOf(survivor)
                          << ": the window said " << nameOf(said) << "; the server holds "
                          << (held ? "the posting" : "nothing of it") << std::endl;
                EXPECT_EQ(said, held ? Said::Saved : Said::NothingSaved)
                    << nameOf(moment) << ", round " << round;
                EXPECT_EQ(held, keptWhenCut(moment)) << nameOf(moment) << ", round " << round;
                nextPostingSaves();
                standbyAgain();
                if (HasFatalFailure())
                    return;
            }
    }

private:
    int quiet_ = 0;
    bool back_ = false;
    QString database_;
};

class FailoverCutRestartTest : public FailoverCut<Survivor::Restarted> {};
class FailoverCutPromotionTest : public FailoverCut<Survivor::Promoted> {};
class FailoverCutSplitBrainTest : public FailoverCut<Survivor::Promoted> {};
class FailoverCutNoWindowTest : public FailoverCut<Survivor::Promoted> {};

TEST_F(FailoverCutRestartTest, TheWindowSaysWhatTheRestartedPrimaryHolds) {
    everyMoment();
}

TEST_F(FailoverCutPromotionTest, TheWindowSaysWhatThePromotedStandbyHolds) {
    everyMoment();
}

// While the window waits to ask after a cut commit, two servers of the address take saves: the
// standby promoted, and the old primary (which holds the posting) started again beside it. The
// window asks neither and says why; once the old one is stopped it asks the promoted standby,
// which does not hold the posting.
TEST_F(FailoverCutSplitBrainTest, TheWaitAsksNeitherOfTwoPrimaries) {
    open();
    const int before = stockCardLinesOf(kPatient);
    search(kPatient);
    keyLine(1, kAmoxicillin.code, "TID", "2");
    ASSERT_TRUE(testServer({QStringLiteral("pause"), server.standby, server.primary}));
    QString refused;
    modals.on<platform::SaveWaitDialog>([&](platform::SaveWaitDialog& wait) {
        if (said(wait).contains(QStringLiteral("waits for its standby server to confirm"))) {
            EXPECT_TRUE(testServer({QStringLiteral("crash"), server.primary}));
            return waitOut(wait);
        }
        EXPECT_TRUE(testServer({QStringLiteral("promote"), server.standby}));
        EXPECT_TRUE(testServer({QStringLiteral("up"), server.primary}));
        const QString twoPrimaries = QStringLiteral("servers that each take saves");
        for (int tick = 0;
             tick < 1200 && wait.tmrWait.isActive() && !said(wait).contains(twoPrimaries); ++tick)
            wait.tmrWait_Timer();
        refused = said(wait);
        EXPECT_TRUE(wait.tmrWait.isActive()) << "asked one of two primaries";
        EXPECT_TRUE(testServer({QStringLiteral("down"), server.primary}));
        return waitOut(wait);
    });
    messages.expect(QStringLiteral("nothing was saved"));
    click("cmdPrintSave");
    messages.verify();
    EXPECT_TRUE(refused.contains(server.primary) && refused.contains(server.standby))
        << refused.toStdString();
    EXPECT_EQ(stockCardLinesOf(kPatient), before);
}

// A save with no window to wait in (a tool's, another thread's) that the primary's loss cuts as
// its commit waits for the standby: it says that it may or may not have been kept, naming the
// number it took and where to look for it.
TEST_F(FailoverCutNoWindowTest, ItSaysTheSaveMayOrMayNotHaveBeenKept) {
    const std::shared_ptr<db::Connection> c = folder.connect();
    const db::LockWaitHandler handler = db::setLockWaitHandler({});
    const auto restore = qScopeGuard([&] { db::setLockWaitHandler(handler); });
    ASSERT_TRUE(testServer({QStringLiteral("pause"), server.standby, server.primary}));
    OwnSession primary = onPrimary();
    std::future<QString> saved = std::async(std::launch::async, [c] {
        try {
            db::Transaction save(*c);
            suite::numbers::take(*c, suite::numbers::kDispensingChargeSlip);
            save.commit();
            return QStringLiteral("saved");
        } catch (const platform::AppError& e) {
            return e.sqlState() + QLatin1Char(' ') + e.description();
        }
    });
    EXPECT_TRUE(support::seenBeforeItEnds(
        saved, [&] { return waitingForStandby(primary).toInt() > 0; },
        QStringLiteral("the commit to wait for the standby")));
    ASSERT_TRUE(testServer({QStringLiteral("crash"), server.primary}));
    ASSERT_TRUE(support::waitFor(saved, QStringLiteral("the save")));
    const QString got = saved.get();
    EXPECT_TRUE(got.startsWith(QStringLiteral("08007 ")) &&
                got.contains(QStringLiteral("may or may not have been kept")) &&
                got.contains(QStringLiteral("charge slip %1 in the patient's List of Medicines "
                                            "Posted")
                                 .arg(kFirstSlip)))
        << got.toStdString();
    bringBack(); // the test's hospital goes with the server that took its place
}

} // namespace
