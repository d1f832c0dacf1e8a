#pragma once

#include <QDialog>
#include <QTimer>
#include <exception>

class QLabel;
class QPushButton;

namespace db {
class LockWait;
}

namespace platform {

// Says that another workstation is saving while a save (or any statement) waits for the
// hospital's write lock or a row another holds, and which (its log-in, host and since when, as
// the server tells it), and offers Cancel, which saves nothing. It closes by itself once the lock
// is taken. Nothing is held while it shows: the lock is not this workstation's yet. On a server
// it also shows while the server waits for its synchronous standby server to confirm a commit
// (the wait's waitingText); Cancel there leaves the commit kept on the server, and the window
// says so (OK closes it). And it shows after the connection was lost as a save's commit went out
// (the connection given up, so that nothing is held): it waits for the hospital's server to take
// saves again and asks it whether it kept the save, and closes once it has said; Cancel leaves
// that unknown, which the save then says.
class SaveWaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit SaveWaitDialog(db::LockWait& wait, QWidget* parent = nullptr);

    QTimer tmrWait;
    // Asks for the lock again, briefly: accepted once it is taken. A failure (the time-out passed)
    // closes the dialog and is thrown again by rethrow().
    void tmrWait_Timer();
    void cmdCancel_Click();
    void rethrow() const;
    void reject() override;

private:
    void showHolder();

    bool told_ = false; // stopping left something standing, now shown
    db::LockWait& wait_;
    QLabel* lblMessage_;
    QPushButton* cmdCancel_;
    std::exception_ptr failure_;
    int tries_ = 0;
};

// Makes every save that waits for the write lock longer than the quiet time show the dialog
// (db::setLockWaitHandler); a save of another thread waits in silence.
void useSaveWaitDialog();

} // namespace platform
