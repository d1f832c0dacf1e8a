/*
 * Stops interface elements that would wait while a write transaction is open: callers ask
 * refusedUnderWriteLock, and an application-wide event filter catches modal windows shown anyway.
 * Both paths go through report(), which first marks the commit refused, then passes the text to
 * the installed handler, or else logs it in release builds and stops the program in debug builds.
 * A window is exempted by a dynamic property that allowUnderWriteLock sets.
 */
#include "platform/WriteLockGuard.h"

#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace platform {
namespace {
const char* const kWaitsOnNoPerson = "pharmacyWaitsOnNoPerson";

WriteLockHandler& handler() {
    static WriteLockHandler h;
    return h;
}

void report(const QString& what) {
    // Refused in every build: the posting goes on with the refusal, and its commit rolls it back.
    db::refuseCommit(what);
    if (const WriteLockHandler& h = handler()) {
        h(what);
        return;
    }
    const QByteArray text =
        QStringLiteral("A write transaction is open at the %1: refused.").arg(what).toLocal8Bit();
#ifdef NDEBUG
    qCritical("%s", text.constData());
#else
    qFatal("%s", text.constData());
#endif
}

class ModalWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            db::writeTransactionOpen()) {
            const auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->isModal() && !allowedUnderWriteLock(*w))
                report(QStringLiteral("window %1")
                           .arg(QString::fromLatin1(w->metaObject()->className())));
        }
        // Always returns false, so the show event goes on: the window is reported, not stopped.
        return false;
    }
};
} // namespace

WriteLockHandler setWriteLockHandler(WriteLockHandler h) {
    // Swaps in the new handler and returns the old one, so a caller can restore it.
    return std::exchange(handler(), std::move(h));
}

void allowUnderWriteLock(QWidget& window) {
    window.setProperty(kWaitsOnNoPerson, true);
}

bool allowedUnderWriteLock(const QObject& window) {
    return window.property(kWaitsOnNoPerson).toBool();
}

bool refusedUnderWriteLock(const QString& what) {
    if (!db::writeTransactionOpen())
        return false;
    report(what);
    return true;
}

void watchModalWindows() {
    static ModalWatcher* watcher = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    // The static pointer keeps later calls from installing a second filter; with no application
    // yet, nothing is installed and a later call can try again.
    if (watcher || !app)
        return;
    watcher = new ModalWatcher(app);
    app->installEventFilter(watcher);
}

} // namespace platform
