// A log-on while the hospital's synchronous standby server is down: the password check waits for
// it and Cancel stops the log-on. Once the IT person lets the primary take saves without its
// standby (synchronous_standby_names = '' and a reload, as the README says), the same right
// password at the same log-on window logs on at its first try. The test runs a primary and a
// standby of its own (scripts/test-server) in the server pass.

#include "support/PharmacyTest.h"

#include "PrivateServer.h"

#include "platform/SaveWait.h"
#include "platform/db/Transaction.h"
#include "suite/SessionComponent.h"
#include "support/TestDataFolder.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

using privateserver::Standby;
using privateserver::testServer;
using support::TestDataFolder;

class StandbyDownLogOnTest
    : public privateserver::OnPrivateServer<support::PharmacyTest, Standby::Synchronous> {
protected:
    // On the primary, as its superuser: whether commits wait for the standby named.
    static void waitForStandby(const QString& names) {
        auto primary = db::Connection::openServer(support::testServer());
        primary->executeScript(
            QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = '%1'").arg(names));
        primary->executeScript(QStringLiteral("SELECT pg_reload_conf()"));
    }
};

TEST_F(StandbyDownLogOnTest, TheRightPasswordLogsOnAfterACancelledWait) {
    const int quiet = db::setLockWaitQuietTime(0);
    TestDataFolder folder;
    ASSERT_TRUE(testServer({QStringLiteral("down"), server.standby}));
    // Whatever happens below, the primary stops waiting for the standby that is down, so that
    // the hospital can be dropped.
    const auto unblock = qScopeGuard([&] {
        waitForStandby({});
        db::setLockWaitQuietTime(quiet);
    });

    int waits = 0;
    modals.on<platform::SaveWaitDialog>([&](platform::SaveWaitDialog& wait) {
        ++waits;
        QTest::mouseClick(wait.findChild<QPushButton*>(QStringLiteral("cmdCancel")),
                          Qt::LeftButton);
        return wait.result();
    });
    suite::SessionComponent session(QStringLiteral("SessionComponent"));
    session.PasswordDeptCode = QStringLiteral("15");
    QString message;
    ASSERT_FALSE(
        session.logOn(TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword, message));
    ASSERT_EQ(waits, 1) << message.toStdString();
    EXPECT_TRUE(message.contains(
        QStringLiteral("stopped while the hospital's database server waited for its standby")))
        << message.toStdString();

    // The primary takes saves without its standby; a wait that began before the reload reached
    // the server ends by itself.
    waitForStandby({});
    modals.on<platform::SaveWaitDialog>([&](platform::SaveWaitDialog& wait) {
        for (int tick = 0; tick < 600 && wait.result() != QDialog::Accepted; ++tick)
            wait.tmrWait_Timer();
        return wait.result();
    });
    EXPECT_TRUE(
        session.logOn(TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword, message))
        << message.toStdString();
    EXPECT_TRUE(session.Connected());
    EXPECT_EQ(session.EmployeeCode, TestDataFolder::kDemoEmployee);
}

} // namespace
