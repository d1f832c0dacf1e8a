// A print job, a message box or a window while a write transaction is open is refused and handed
// to the write-lock handler (the tests' main fails the test with it), from the moment the
// transaction is made until it commits or rolls back; a transaction of another thread does not
// count.

#include "platform/WriteLockGuard.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/printing/PrintJob.h"
#include "support/TestDataFolder.h"

#include <QDialog>
#include <QProgressDialog>
#include <future>
#include <gtest/gtest.h>

namespace {

class WriteLockGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = hospital.connect();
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

    support::TestDataFolder hospital{support::TestDataFolder::Content::Bare};
    std::shared_ptr<db::Connection> conn;
    platform::WriteLockHandler before;
    QStringList seen;
    QStringList asked;
    QString printFailure;
};

// Refused: the question is answered as if closed without a button, the window as rejected, and
// the print fails before it looks for its printer; nobody is asked.
TEST_F(WriteLockGuardTest, EachIsRefusedWhileATransactionIsOpen) {
    {
        db::Transaction posting(*conn);
        {
            db::Transaction inner(*conn);
            inner.commit();
        }
        EXPECT_TRUE(db::writeTransactionOpen());
        EXPECT_EQ(askAndPrint(), QList<int>({platform::vbNo, QDialog::Rejected}));
        posting.commit();
    }
    EXPECT_EQ(seen,
              QStringList({"message box \"Saved?\"", "window QDialog", "print of ChargeSlip"}));
    EXPECT_TRUE(asked.isEmpty()) << asked.join('\n').toStdString();
    EXPECT_EQ(printFailure, "ChargeSlip was not printed: a posting was still being saved.");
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
        done.get_future().wait();
        t.commit();
    });
    held.get_future().wait();
    EXPECT_FALSE(db::writeTransactionOpen());
    EXPECT_EQ(platform::MsgBox(QStringLiteral("Saved?"), platform::vbYesNo), platform::vbYes);
    done.set_value();
    holding.get();

    db::Transaction posting(*conn);
    QProgressDialog progress;
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    progress.hide();
    posting.rollback();
    EXPECT_EQ(seen, QStringList({"window QProgressDialog"}));
}

#ifdef NDEBUG
// Without a handler (the program's), a release build logs the refusal and refuses all the same.
TEST_F(WriteLockGuardTest, WithoutAHandlerARefusalIsLogged) {
    static QStringList logged;
    platform::setWriteLockHandler(nullptr);
    const QtMessageHandler qtBefore =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg)
                logged << text;
        });
    {
        db::Transaction posting(*conn);
        EXPECT_EQ(platform::MsgBox(QStringLiteral("Saved?"), platform::vbYesNo), platform::vbNo);
        posting.rollback();
    }
    qInstallMessageHandler(qtBefore);
    EXPECT_EQ(logged, QStringList({"A write transaction is open at the message box \"Saved?\": "
                                   "refused."}));
    EXPECT_TRUE(asked.isEmpty());
}
#endif

} // namespace
