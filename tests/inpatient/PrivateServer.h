#pragma once

// A PostgreSQL server of a test suite's own (scripts/test-server), which its tests stop, start
// again, or fail over to a streaming standby. While it runs, the suite's hospitals live on it:
// PHARMACY_TEST_SERVER names it (with the standby's host second, when there is one).

#include "support/TestDataFolder.h"

#include "core/mdlMain.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace privateserver {

// What a save cut off by a server gone away says.
inline const QString kServerLost = QStringLiteral("cannot be reached, so nothing was saved");

// The standby the private server keeps: none, one that replays the primary's log as it comes, or
// one whose confirmation every commit waits for (docs/DATABASE.md's set-up).
enum class Standby { None, Asynchronous, Synchronous };

// Runs scripts/test-server; its output in `output`.
inline bool testServer(const QStringList& args, QString* output = nullptr) {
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
    // Before the fixture makes its hospital, which then lives on the private server.
    static void SetUpTestSuite() { server.start(withStandby); }
    static void TearDownTestSuite() { server.stop(); }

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
};

} // namespace privateserver
