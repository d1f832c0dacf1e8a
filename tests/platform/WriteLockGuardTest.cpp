// A print job, a message box or a window while a write transaction is open is refused and handed
// to the write-lock handler (the tests' main fails the test with it), from the moment the
// transaction is made until it commits or rolls back; a transaction of another thread does not
// count. The transaction that went on without its user's word rolls back at its commit and says
// so, in every build.

#include "platform/WriteLockGuard.h"
#include "hospitaldb/Schema.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/printing/PrintJob.h"
#include "support/TestDataFolder.h"
#include "support/Waits.h"

#include <QDialog>
#include <QProgressDialog>
#include <QScopeGuard>
#include <future>
#include <gtest/gtest.h>

namespace {

class WriteLockGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = hospital.connect();
        conn->executeScript(hospitaldb::schema::translate(
            QStringLiteral("CREATE TABLE IF NOT EXISTS Inventory.tbGuarded (Note TEXT);"),
            conn->engine()));
        before = platform::setWriteLockHandler([this](const QString& what) { seen << what; });
        platform::setMsgBoxResponder([this](const platform::MessageBoxCall& call) {
            asked << call.prompt;
            return int(platform::vbYes);
        });
        platform::interceptModal("QDialog", [this](QDialog&) {
            asked << "window";
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override {
        platform::setWriteLockHandler(before);
        platform::setMsgBoxResponder(nullptr);
        platform::clearModalInterceptions();
    }
    // A question, a window and a print job (on no printer: it fails after the guard); the
    // answers given.
    QList<int> askAndPrint() {
        QList<int> answers;
        answers << platform::MsgBox(QStringLiteral("Saved?"), platform::vbYesNo);
        QDialog dialog;
        answers << platform::showModal(dialog);
        platform::report::PageModel slip;
        slip.name = QStringLiteral("ChargeSlip");
        try {
            platform::printing::print(slip, {}, false);
            ADD_FAILURE() << "printed on no printer";
        } catch (const platform::AppError& e) {
            printFailure = e.description();
        }
        return answers;
    }
    void write() {
        conn->execute(QStringLiteral("INSERT INTO Inventory.tbGuarded (Note) VALUES ('posted')"));
    }
    int written() {
        return conn->open(QStringLiteral("SELECT count(*) FROM Inventory.tbGuarded"))
            .value(0, 0)
            .toInt();
    }
    // The commit of a transaction that refused something: rolled back, with the message.
    QString refusedCommit(db::Transaction& posting) {
        try {
            posting.commit();
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.number(), platform::AppError::kRefusedUnderWriteLock);
            return e.description();
        }
        ADD_FAILURE() << "the transaction committed";
        return {};
    }

    support::TestDataFolder hospital{support::TestDataFolder::Content::Bare};
    std::shared_ptr<db::Connection> conn;
    platform::WriteLockHandler before;
    QStringList seen;
    QStringList asked;
    QString printFailure;
};

// Refused: the question is answered as if closed without a button, the window as rejected, and
// the print fails before it looks for its printer; nobody is asked. What the transaction wrote is
// rolled back at its commit, which names the first refusal; the next transaction commits.
TEST_F(WriteLockGuardTest, EachIsRefusedWhileATransactionIsOpen) {
    {
        db::Transaction posting(*conn);
        {
            db::Transaction inner(*conn);
            inner.commit();
        }
        write();
        EXPECT_TRUE(db::writeTransactionOpen());
        EXPECT_EQ(askAndPrint(), QList<int>({platform::vbNo, QDialog::Rejected}));
        {
            db::Transaction inner(*conn);
            EXPECT_FALSE(refusedCommit(inner).isEmpty());
        }
        EXPECT_EQ(refusedCommit(posting),
                  "The save was stopped at the message box \"Saved?\", which may not come up "
                  "while a save is being written. Nothing was saved.");
        EXPECT_FALSE(db::writeTransactionOpen());
    }
    EXPECT_EQ(seen,
              QStringList({"message box \"Saved?\"", "window QDialog", "print of ChargeSlip"}));
    EXPECT_TRUE(asked.isEmpty()) << asked.join('\n').toStdString();
    EXPECT_EQ(printFailure, "ChargeSlip was not printed: a posting was still being saved.");
    EXPECT_EQ(written(), 0);
    db::Transaction next(*conn);
    write();
    next.commit();
    EXPECT_EQ(written(), 1);
}

TEST_F(WriteLockGuardTest, NoneIsRefusedOnceTheTransactionIsOver) {
    {
        db::Transaction committed(*conn);
        committed.commit();
    }
    {
        db::Transaction rolledBack(*conn);
        rolledBack.rollback();
    }
    { db::Transaction destroyed(*conn); }
    EXPECT_FALSE(db::writeTransactionOpen());
    EXPECT_EQ(askAndPrint(), QList<int>({platform::vbYes, QDialog::Accepted}));
    EXPECT_TRUE(seen.isEmpty()) << seen.join('\n').toStdString();
    EXPECT_EQ(asked, QStringList({"Saved?", "window"}));
    EXPECT_EQ(printFailure, "There is no printer to print on.");
}

// A transaction another thread holds does not wait on what this thread shows; one of this thread
// does, also behind a modal window that does not go through showModal.
TEST_F(WriteLockGuardTest, OnlyThisThreadsTransactionCountsAlsoForAWindowShownByHand) {
    auto other = hospital.connect();
    std::promise<void> held;
    std::promise<void> done;
    std::future<void> holding = std::async(std::launch::async, [&] {
        db::Transaction t(*other);
        held.set_value();
        support::waitFor(done.get_future(), QStringLiteral("the test to let the transaction go"));
        t.commit();
    });
    {
        // The other thread lets go on every way out of here.
        const auto letGo = qScopeGuard([&] { done.set_value(); });
        ASSERT_TRUE(support::waitFor(held.get_future(),
                                     QStringLiteral("the other thread to hold its transaction")));
        EXPECT_FALSE(db::writeTransactionOpen());
        EXPECT_EQ(platform::MsgBox(QStringLiteral("Saved?"), platform::vbYesNo), platform::vbYes);
    }
    holding.get();

    db::Transaction posting(*conn);
    write();
    QProgressDialog progress;
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    progress.hide();
    EXPECT_EQ(refusedCommit(posting),
              "The save was stopped at the window QProgressDialog, which may not come up while a "
              "save is being written. Nothing was saved.");
    EXPECT_EQ(seen, QStringList({"window QProgressDialog"}));
    EXPECT_EQ(written(), 0);
}

#ifdef NDEBUG
// Without a handler (the program's), a release build logs the refusal and refuses all the same:
// the question is not answered for its user, and the posting rolls back with its message.
TEST_F(WriteLockGuardTest, WithoutAHandlerARefusalIsLoggedAndThePostingRolledBack) {
    static QStringList logged;
    platform::setWriteLockHandler(nullptr);
    const QtMessageHandler qtBefore =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg)
                logged << text;
        });
    {
        db::Transaction posting(*conn);
        write();
        EXPECT_EQ(platform::MsgBox(QStringLiteral("Saved?"), platform::vbYesNo), platform::vbNo);
        EXPECT_FALSE(refusedCommit(posting).isEmpty());
    }
    qInstallMessageHandler(qtBefore);
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(logged, QStringList({"A write transaction is open at the message box \"Saved?\": "
                                   "refused."}));
    EXPECT_TRUE(asked.isEmpty());
}
#endif

} // namespace
