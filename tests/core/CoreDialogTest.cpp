/*
 * Sets up and tears down the shared fixture of the core dialog tests. It also reads which of an
 * image button's two pictures is showing. The dialogs' surviving state is reset after the base
 * fixture on both set-up and tear-down, so each test starts from, and leaves behind, the first
 * values.
 */
#include "CoreDialogTest.h"

#include "core/frmDeletePassword.h"
#include "core/frmLogOff.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "core/frmShift.h"
#include "core/frmVerification.h"
#include "core/mdlMain.h"
#include "support/SignIn.h"

namespace coretest {

void resetDialogStates() {
    mdlMain::resetForTests();
}

void CoreDialogTest::SetUp() {
    PharmacyTest::SetUp();
    resetDialogStates();
    // The data folder is made before signing in, and it is dropped last on tear-down.
    folder = std::make_unique<support::TestDataFolder>();
    support::signIn({.allComponents = false});
}

void CoreDialogTest::TearDown() {
    PharmacyTest::TearDown();
    resetDialogStates();
    folder.reset();
}

int CoreDialogTest::pictureShown(QWidget& window, const QString& button) {
    auto* normal = child<QLabel>(window, button + QStringLiteral("_0"));
    auto* twin = child<QLabel>(window, button + QStringLiteral("_1"));
    // A missing label, or both pictures shown or both hidden, gives -1; otherwise the hidden one
    // decides which picture is showing.
    if (!normal || !twin || normal->isHidden() == twin->isHidden())
        return -1;
    return normal->isHidden() ? 1 : 0;
}

} // namespace coretest
