#pragma once

#include <QString>
#include <functional>

class QDialog;

namespace platform {

// Shows a window modally and returns QDialog's result code. Every modal showing of the program
// goes through here so that tests can intercept it by the window's class name.
int showModal(QDialog& dialog);

// Runs a modal window's or box's own event loop, then gives the activation back to the window
// that was active before it: without a window manager (a plain X session, a thin client) nobody
// else does, and a window that is not active hears of no focus change at all.
int execGivingBackActivation(QDialog& dialog);

// Runs after every window shown through showModal has closed (also one a test answered), with
// the window still alive. The main window takes back its activation through it. One observer at
// a time; an empty function removes it.
using ModalClosedObserver = std::function<void(QDialog&)>;
void setModalClosedObserver(ModalClosedObserver observer);

// Tests: answer a window of the given class (e.g. "frmShift") without running its event loop.
// The handler receives the loaded window; it may set results, drive its widgets and close it.
// Its return value is what showModal returns.
using ModalHandler = std::function<int(QDialog&)>;
void interceptModal(const QString& className, ModalHandler handler);
void clearModalInterceptions();
// Tests: a handler for windows that nobody intercepted (used to fail on an unexpected window).
void setUnexpectedModalHandler(ModalHandler handler);

} // namespace platform
