#include "platform/SaveWait.h"

#include "platform/Modal.h"
#include "platform/WriteLockGuard.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace platform {
namespace {
// A try holds the window for this long at most, so that Cancel answers at once.
constexpr int kTryMilliseconds = 100;
// Who holds the lock is looked up again once a second.
constexpr int kTriesPerHolderLook = 10;
} // namespace

SaveWaitDialog::SaveWaitDialog(db::LockWait& wait, QWidget* parent) : QDialog(parent), wait_(wait) {
    setObjectName(QStringLiteral("SaveWaitDialog"));
    // It may show while this workstation's save holds the write lock and waits on another's row
    // or table: it waits on the other workstation, not on the user.
    allowUnderWriteLock(*this);
    setWindowTitle(QStringLiteral("Pharmacy Dispensing"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    lblMessage_ = new QLabel(this);
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setTextFormat(Qt::PlainText);
    showHolder();
    lblMessage_->setWordWrap(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage_);
    layout->addWidget(cmdCancel_, 0, Qt::AlignHCenter);
    setMinimumWidth(320);
    connect(cmdCancel_, &QPushButton::clicked, this, &SaveWaitDialog::cmdCancel_Click);
    tmrWait.setInterval(kTryMilliseconds);
    connect(&tmrWait, &QTimer::timeout, this, &SaveWaitDialog::tmrWait_Timer);
    tmrWait.start();
}

// Who holds what the save waits for, as the server tells it; asked again now and then, since
// the holder may change while the save waits.
// A wait for the standby server says so in its own words instead.
void SaveWaitDialog::showHolder() {
    if (told_)
        return;
    const QString waiting = wait_.waitingText();
    if (!waiting.isEmpty()) {
        lblMessage_->setText(waiting);
        return;
    }
    const QString holder = wait_.holder();
    QString text = QStringLiteral("Another workstation is saving. This save waits until it is "
                                  "done.");
    if (!holder.isEmpty())
        text += QStringLiteral("\n\nIt waits for the workstation logged on as %1.").arg(holder);
    text += QStringLiteral("\n\nCancel stops waiting and saves nothing.");
    lblMessage_->setText(text);
}

void SaveWaitDialog::tmrWait_Timer() {
    try {
        if (wait_.take(kTryMilliseconds)) {
            tmrWait.stop();
            accept();
            return;
        }
        if (++tries_ % kTriesPerHolderLook == 0)
            showHolder();
    } catch (...) {
        failure_ = std::current_exception();
        tmrWait.stop();
        reject();
    }
}

// Esc cancels alike. What stopping left standing (a save the server kept without its standby)
// is said before the window closes, and OK closes it.
void SaveWaitDialog::cmdCancel_Click() {
    if (told_) {
        accept();
        return;
    }
    tmrWait.stop();
    QString left;
    try {
        left = wait_.stop();
    } catch (...) {
        failure_ = std::current_exception();
    }
    if (left.isEmpty()) {
        reject();
        return;
    }
    told_ = true;
    lblMessage_->setText(left);
    cmdCancel_->setText(QStringLiteral("OK"));
    // The window grows to what it now says.
    layout()->activate();
    adjustSize();
}

void SaveWaitDialog::reject() {
    // Told what stopping left, Esc closes as OK does: what waited has gone through.
    if (told_)
        accept();
    else
        QDialog::reject();
}

void SaveWaitDialog::rethrow() const {
    if (failure_)
        std::rethrow_exception(failure_);
}

void useSaveWaitDialog() {
    db::setLockWaitHandler([](db::LockWait& wait) {
        if (!qApp || QThread::currentThread() != qApp->thread())
            return true;
        SaveWaitDialog dialog(wait, QApplication::activeWindow());
        const int result = showModal(dialog);
        dialog.rethrow();
        return result == QDialog::Accepted;
    });
}

} // namespace platform
