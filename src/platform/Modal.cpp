/*
 * Routes every modal window through one place: a write-lock check, then a test handler registered
 * by class name, else a catch-all test handler, else the dialog's own event loop. The handlers
 * live in file-level state that tests set and clear, and the closed observer runs after any of
 * them.
 */
#include "platform/Modal.h"

#include "platform/WriteLockGuard.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMetaObject>
#include <QPointer>

namespace platform {
namespace {
QHash<QString, ModalHandler>& handlers() {
    static QHash<QString, ModalHandler> map;
    return map;
}
ModalHandler unexpectedHandler;
ModalClosedObserver closedObserver;

int runModal(QDialog& dialog, const QString& name) {
    const auto it = handlers().constFind(name);
    if (it != handlers().constEnd())
        return (*it)(dialog);
    if (unexpectedHandler)
        return unexpectedHandler(dialog);
    return execGivingBackActivation(dialog);
}
} // namespace

int execGivingBackActivation(QDialog& dialog) {
    // QPointer reads null if the earlier window is deleted while the dialog runs.
    const QPointer<QWidget> before = QApplication::activeWindow();
    const int result = dialog.exec();
    if (before && before != &dialog && before->isVisible() &&
        QApplication::activeWindow() != before)
        before->activateWindow();
    return result;
}

int showModal(QDialog& dialog) {
    const QString name =
        QString::fromLatin1(dialog.metaObject()->className()).section(QLatin1String("::"), -1);
    if (!allowedUnderWriteLock(dialog) &&
        refusedUnderWriteLock(QStringLiteral("window %1").arg(name)))
        return QDialog::Rejected;
    const int result = runModal(dialog, name);
    // A copy: the observer may replace itself while it runs.
    if (const ModalClosedObserver observer = closedObserver)
        observer(dialog);
    return result;
}

void setModalClosedObserver(ModalClosedObserver observer) {
    closedObserver = std::move(observer);
}

void interceptModal(const QString& className, ModalHandler handler) {
    // A second handler for the same class replaces the first.
    handlers().insert(className, std::move(handler));
}

void clearModalInterceptions() {
    // Leaves the closed observer in place.
    handlers().clear();
    unexpectedHandler = nullptr;
}

void setUnexpectedModalHandler(ModalHandler handler) {
    unexpectedHandler = std::move(handler);
}

} // namespace platform
