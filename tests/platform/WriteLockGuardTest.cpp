// A print job, a message box or a window while a write transaction is open is handed to the
// write-lock handler (the tests' main fails the test with it), from the moment the transaction is
// made until it commits or rolls back.

#include "platform/WriteLockGuard.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/printing/PrintJob.h"
#include "support/TestDataFolder.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {

class WriteLockGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn = hospital.connect();
        before = platform::setWriteLockHandler([this](const QString& what) { seen << what; });
        platform::setMsgBoxResponder([](const platform::MessageBoxCall&) { return 1; });
        platform::interceptModal("QDialog", [](QDialog&) { return int(QDialog::Accepted); });
    }
    void TearDown() override {
        platform::setWriteLockHandler(before);
        platform::setMsgBoxResponder(nullptr);
        platform::clearModalInterceptions();
    }
    // A message box, a window and a print job (on no printer: it fails after the guard).
    void askAndPrint() {
        platform::MsgBox(QStringLiteral("Saved."));
        QDialog dialog;
        platform::showModal(dialog);
        platform::report::PageModel slip;
        slip.name = QStringLiteral("ChargeSlip");
        EXPECT_THROW(platform::printing::print(slip, {}, false), platform::AppError);
    }

    support::TestDataFolder hospital{support::TestDataFolder::Content::Bare};
    std::shared_ptr<db::Connection> conn;
    platform::WriteLockHandler before;
    QStringList seen;
};

TEST_F(WriteLockGuardTest, EachIsRefusedWhileATransactionIsOpen) {
    {
        db::Transaction posting(*conn);
        {
            db::Transaction inner(*conn);
            inner.commit();
        }
        EXPECT_TRUE(db::writeTransactionOpen());
        askAndPrint();
        posting.commit();
    }
    EXPECT_EQ(seen,
              QStringList({"message box \"Saved.\"", "window QDialog", "print of ChargeSlip"}));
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
    askAndPrint();
    EXPECT_TRUE(seen.isEmpty()) << seen.join('\n').toStdString();
}

} // namespace
