#pragma once

#include "support/PharmacyTest.h"
#include "support/TestDataFolder.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <memory>

namespace coretest {

// Puts the surviving properties of the core's dialogs back to their first values.
void resetDialogStates();

// A test of one of the core's dialogs: a data folder of its own, pharmacist 1001 signed in with
// the session component alone, and every dialog's surviving properties at their first values.
class CoreDialogTest : public support::PharmacyTest {
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T = QWidget> static T* child(QWidget& window, const QString& name) {
        T* found = window.findChild<T*>(name);
        if (!found)
            ADD_FAILURE() << "no control " << name.toStdString();
        return found;
    }
    // Shows a window and waits until it is the active one, so that it takes focus and keys.
    static void showActive(QWidget& window) {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The picture of an image button that is showing: 0 the normal one, 1 its twin, -1 none
    // or both (which would be wrong).
    static int pictureShown(QWidget& window, const QString& button);

    std::unique_ptr<support::TestDataFolder> folder;
};

} // namespace coretest
