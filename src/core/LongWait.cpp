#include "core/LongWait.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <exception>

namespace kit {
namespace {

std::unique_ptr<QProgressDialog> progressDialog(QWidget* parent, const QString& label, int steps,
                                                int showAfter) {
    auto dialog =
        std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, steps, parent);
    dialog->setObjectName(QStringLiteral("dlgProgress"));
    dialog->setWindowTitle(QStringLiteral("Please wait"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(showAfter);
    // The wait starts now: the dialog shows by itself once it passes showAfter.
    dialog->setValue(0);
    return dialog;
}

} // namespace

bool waitWithProgress(QWidget* parent, const QString& label, std::function<void()> work,
                      int showAfter) {
    auto failure = std::make_shared<std::exception_ptr>();
    QThread* thread = QThread::create([work = std::move(work), failure] {
        try {
            work();
        } catch (...) {
            *failure = std::current_exception();
        }
    });
    const std::unique_ptr<QProgressDialog> dialog = progressDialog(parent, label, 0, showAfter);
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(dialog.get(), &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    if (dialog->wasCanceled() && !thread->isFinished()) {
        // The thread ends by itself and is deleted then (or now, should it have just ended).
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        if (thread->isFinished())
            thread->deleteLater();
        return false;
    }
    thread->wait();
    delete thread;
    if (*failure)
        std::rethrow_exception(*failure);
    return true;
}

StepProgress::StepProgress(QWidget* parent, const QString& label, int steps, int showAfter)
    : dialog_(progressDialog(parent, label, steps, showAfter)) {}

StepProgress::~StepProgress() = default;

bool StepProgress::next() {
    // A modal dialog takes the events waiting here, a click on Cancel among them.
    dialog_->setValue(std::min(dialog_->value() + 1, dialog_->maximum()));
    return !dialog_->wasCanceled();
}

} // namespace kit
