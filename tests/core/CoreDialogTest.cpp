#include "CoreDialogTest.h"

#include "core/frmDeletePassword.h"
#include "core/frmLogOff.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "core/frmShift.h"
#include "core/frmVerification.h"
#include "core/mdlMain.h"
#include "suite/SessionComponent.h"

namespace coretest {

void resetDialogStates() {
    mdlMain::resetForTests();
}

void CoreDialogTest::SetUp() {
    PharmacyTest::SetUp();
    resetDialogStates();
    folder = std::make_unique<support::TestDataFolder>();
    mdlMain::SessionComponent =
        std::make_unique<suite::SessionComponent>(suite::kSessionComponentName);
    mdlMain::SessionComponent->PasswordDeptCode = QStringLiteral("15");
    QString message;
    ASSERT_TRUE(mdlMain::SessionComponent->logOn(support::TestDataFolder::kDemoEmployee,
                                                 support::TestDataFolder::kDemoPassword, message))
        << message.toStdString();
}

void CoreDialogTest::TearDown() {
    PharmacyTest::TearDown();
    resetDialogStates();
    folder.reset();
}

int CoreDialogTest::pictureShown(QWidget& window, const QString& button) {
    auto* normal = child<QLabel>(window, button + QStringLiteral("_0"));
    auto* twin = child<QLabel>(window, button + QStringLiteral("_1"));
    if (!normal || !twin || normal->isHidden() == twin->isHidden())
        return -1;
    return normal->isHidden() ? 1 : 0;
}

} // namespace coretest
