// A message box or a modal window that closes gives the activation back to the window it was
// shown over, also where no window manager does (a plain X session, a thin client): a window
// that is not active hears of no focus change, so a box that formats its text on leaving it
// would stop doing so.

#include "platform/Modal.h"
#include "platform/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Closes every message box or dialog other than `owner` as soon as it shows, from its own loop.
class Closer : public QObject {
public:
    explicit Closer(QWidget& owner) : owner_(owner) { qApp->installEventFilter(this); }
    ~Closer() override { qApp->removeEventFilter(this); }
    int closed = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && dialog != &owner_) {
            ++closed;
            QMetaObject::invokeMethod(
                dialog, [dialog] { dialog->done(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& owner_;
};

class ModalActivationTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMsgBoxResponder(nullptr);
        auto* layout = new QVBoxLayout(&owner);
        first = new QLineEdit(&owner);
        second = new QLineEdit(&owner);
        layout->addWidget(first);
        layout->addWidget(second);
        first->installEventFilter(&focusOuts);
        owner.show();
        owner.activateWindow();
        QApplication::processEvents();
        first->setFocus();
        ASSERT_EQ(QApplication::activeWindow(), &owner);
    }

    // After the box or window: the owner is active again and hears its focus leave a box.
    void expectOwnerActive() {
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &owner);
        EXPECT_TRUE(first->hasFocus());
        focusOuts.count = 0;
        second->setFocus();
        EXPECT_EQ(focusOuts.count, 1);
    }

    struct FocusOuts : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::FocusOut)
                ++count;
            return false;
        }
    } focusOuts;
    QDialog owner;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

TEST_F(ModalActivationTest, AMessageBoxGivesTheActivationBack) {
    Closer closer(owner);
    platform::MsgBox(QStringLiteral("Amount is greater than tendered cash."),
                     platform::vbExclamation, QStringLiteral("MESSAGE"));
    ASSERT_EQ(closer.closed, 1);
    expectOwnerActive();
}

TEST_F(ModalActivationTest, AModalWindowGivesTheActivationBack) {
    Closer closer(owner);
    QDialog window(&owner);
    platform::showModal(window);
    ASSERT_EQ(closer.closed, 1);
    expectOwnerActive();
}

} // namespace
