#include "core/LongWait.h"

#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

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

// Ends a wait's loop when its dialog shows, so that the wait goes on taking input.
class ShowWatch : public QObject {
public:
    ShowWatch(QWidget& dialog, QEventLoop& loop) : loop_(loop) { dialog.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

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

bool waitForSteps(QWidget* parent, const QString& label, int steps, const StepWork& work,
                  int showAfter) {
    std::atomic<bool> cancelled{false};
    std::exception_ptr failure;
    const std::unique_ptr<QProgressDialog> dialog = progressDialog(parent, label, steps, showAfter);
    QProgressDialog* shown = dialog.get();
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work([&] {
                // A step told after the Cancel moves nothing: the dialog the Cancel took down
                // would show again.
                QMetaObject::invokeMethod(
                    shown,
                    [shown] {
                        if (!shown->wasCanceled())
                            shown->setValue(std::min(shown->value() + 1, shown->maximum()));
                    },
                    Qt::QueuedConnection);
                return !cancelled.load();
            });
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(shown, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        loop.quit();
    });
    ShowWatch showing(*shown, loop);
    thread->start();
    // The Cancel is the only input taken, while the dialog shows.
    while (!thread->isFinished())
        loop.exec(shown->isVisible() && !cancelled ? QEventLoop::AllEvents
                                                   : QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
    return !cancelled;
}

} // namespace kit
