#pragma once

// A PostgreSQL server of a test suite's own (scripts/test-server), which its tests stop, start
// again, or fail over to a streaming standby. While it runs, the suite's hospitals live on it:
// PHARMACY_TEST_SERVER names it (with the standby's host second, when there is one). The servers
// go when the test program goes, however it ends (killed by a time-out too), and no test waits
// for ever on a standby that does not answer.

#include "support/TestDataFolder.h"
#include "support/TestServerScript.h"

#include "core/mdlMain.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <mutex>
#include <optional>
#include <thread>

namespace privateserver {

// What a save cut off by a server gone away says.
inline const QString kServerLost = QStringLiteral("cannot be reached, so nothing was saved");
// What any action says while the server is away (a save's first step may be a read, which says
// no more than this).
inline const QString kServerDown =
    QStringLiteral("The hospital's database server cannot be reached");

// The standby the private server keeps: none, one that replays the primary's log as it comes, or
// one whose confirmation every commit waits for (docs/DATABASE.md's set-up).
enum class Standby { None, Asynchronous, Synchronous };

// Runs scripts/test-server; its output in `output` (support::runTestServer).
inline bool testServer(const QStringList& args, QString* output = nullptr) {
    return support::runTestServer(args, output);
}

// While it lives, a session of the servers in `folders` (scripts/test-server's) that waits for a
// standby server to confirm a commit longer than any test needs is made to stop waiting, and the
// test fails, saying what waited: a program that no longer shows such a wait (nor lets it be
// stopped) would otherwise keep the test waiting for ever, since no time-out of the server's ends
// it. From then on every such wait is stopped at once: the test has failed, and goes on only to
// its end, which stops its servers.
class StandbyWaitDeadline {
public:
    StandbyWaitDeadline(const QStringList& folders, const QString& superuser,
                        std::chrono::seconds deadline)
        : deadline_(deadline) {
        for (const QString& folder : folders)
            if (!folder.isEmpty())
                servers_ << QStringLiteral("host='%1' dbname=postgres user='%2' connect_timeout=5")
                                .arg(folder, superuser)
                                .toUtf8();
        watching_ = std::thread([this] { watch(); });
    }
    ~StandbyWaitDeadline() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
        }
        woken_.notify_all();
        watching_.join();
    }
    StandbyWaitDeadline(const StandbyWaitDeadline&) = delete;
    StandbyWaitDeadline& operator=(const StandbyWaitDeadline&) = delete;

private:
    void watch() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (woken_.wait_for(lock, std::chrono::milliseconds(500),
                                    [this] { return ended_; }))
                    return;
            }
            for (const QByteArray& server : servers_)
                stopLongWaits(server);
        }
    }
    // A server that is down (stopped by the test) has no waits to stop.
    void stopLongWaits(const QByteArray& server) {
        PGconn* c = PQconnectdb(server.constData());
        const QByteArray seconds = QByteArray::number(qint64(
            stopped_ ? 0 : std::chrono::duration_cast<std::chrono::seconds>(deadline_).count()));
        const char* params[] = {seconds.constData()};
        PGresult* res =
            PQstatus(c) != CONNECTION_OK
                ? nullptr
                : PQexecParams(c,
                               "SELECT pg_catalog.pg_cancel_backend(pid), usename, query "
                               "FROM pg_catalog.pg_stat_activity WHERE wait_event = 'SyncRep' "
                               "AND clock_timestamp() - query_start > make_interval(secs => $1)",
                               1, nullptr, params, nullptr, nullptr, 0);
        for (int r = 0; res && PQresultStatus(res) == PGRES_TUPLES_OK && r < PQntuples(res); ++r) {
            if (!stopped_)
                ADD_FAILURE() << "A session (" << PQgetvalue(res, r, 1) << ") waited more than "
                              << deadline_.count()
                              << " s for the standby server to confirm its commit, and nothing "
                                 "ended the wait (the program shows such a wait and lets it be "
                                 "stopped); it was stopped so that the test could end. It ran: "
                              << PQgetvalue(res, r, 2);
            stopped_ = true;
        }
        PQclear(res);
        PQfinish(c);
    }

    const std::chrono::seconds deadline_;
    QList<QByteArray> servers_;
    bool stopped_ = false; // one wait was stopped: the rest are at once
    std::mutex mutex_;
    std::condition_variable woken_;
    bool ended_ = false;
    std::thread watching_;
};

class PrivateServer {
public:
    // Starts the server, and a standby of it when asked; in the server pass only.
    void start(Standby withStandby) {
        if (support::testEngine() != db::Engine::PostgreSQL)
            return;
        primary = folder(QStringLiteral("/tmp/pharmacy-pg-own.XXXXXX"));
        QString url;
        if (!testServer({QStringLiteral("start"), primary}, &url))
            return;
        if (withStandby != Standby::None) {
            standby = folder(QStringLiteral("/tmp/pharmacy-pg-standby.XXXXXX"));
            // The standby makes its folder itself.
            QDir(standby).removeRecursively();
            QStringList args{QStringLiteral("standby"), standby, primary};
            if (withStandby == Standby::Synchronous)
                args << QStringLiteral("--synchronous");
            if (!testServer(args))
                return;
            // Both hosts in one address, the primary first: libpq's multi-host form.
            url.replace(QStringLiteral("host=") + primary,
                        QStringLiteral("host=%1,%2").arg(primary, standby));
        }
        superuser = QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("user"));
        shared_ = qgetenv("PHARMACY_TEST_SERVER");
        qputenv("PHARMACY_TEST_SERVER", url.toLocal8Bit());
        running_ = true;
    }
    void stop() {
        if (!running_)
            return;
        qputenv("PHARMACY_TEST_SERVER", shared_);
        for (const QString& dir : {primary, standby})
            if (!dir.isEmpty())
                testServer({QStringLiteral("stop"), dir});
        primary.clear();
        standby.clear();
        running_ = false;
    }
    bool running() const { return running_; }

    QString primary;
    QString standby;
    QString superuser; // the servers' own, the test-server's URL's

private:
    static QString folder(const QString& pattern) {
        QTemporaryDir dir(pattern);
        dir.setAutoRemove(false);
        return dir.path();
    }

    QByteArray shared_;
    bool running_ = false;
};

// The fixture `Base` with its hospital on a private server of the suite's own, and a standby of
// it as `withStandby` says; its tests run in the server pass only.
template <typename Base, Standby withStandby> class OnPrivateServer : public Base {
public:
    // Before the fixture makes its hospital, which then lives on the private server. The waits for
    // the standby are watched as long as the servers run, the tests' hospitals going included.
    static void SetUpTestSuite() {
        server.start(withStandby);
        // Far past what any of the tests needs: the program shows a wait for the standby at once
        // (or after its quiet time), and the tests answer it at once.
        if (server.running())
            standbyWaits.emplace(QStringList{server.primary, server.standby}, server.superuser,
                                 std::chrono::seconds(30));
    }
    static void TearDownTestSuite() {
        standbyWaits.reset();
        server.stop();
    }

protected:
    void SetUp() override {
        if (!server.running())
            GTEST_SKIP() << "runs in the server pass, on a private server";
        Base::SetUp();
    }

    // Print/Save with the primary stopping as the posting is about to write its second
    // stock-card line: the window says nothing was saved. Returns the lines the posting began.
    int saveCutAtSecondLine() {
        db::Connection& session = mdlMain::SessionComponent->SQLConnection();
        int lines = 0;
        session.setTrace([&](const QString& sql, const QVariantList&) {
            if (sql.contains(QStringLiteral("INSERT INTO Inventory.tbInvStockCard"),
                             Qt::CaseInsensitive) &&
                ++lines == 2)
                testServer({QStringLiteral("down"), server.primary});
        });
        this->messages.expect(kServerLost);
        this->click("cmdPrintSave");
        session.setTrace({});
        return lines;
    }

    static inline PrivateServer server;
    static inline std::optional<StandbyWaitDeadline> standbyWaits;
};

} // namespace privateserver
