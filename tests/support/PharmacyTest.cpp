#include "support/PharmacyTest.h"

#include "core/SlipPrinting.h"
#include "core/mdlMain.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "suite/Component.h"

#include <QApplication>
#include <QWidget>

namespace support {
namespace {

void resetRunState() {
    mdlMain::resetForTests();
    suite::testing::reset();
    platform::clock::reset();
}

} // namespace

void PharmacyTest::registerSuiteComponents() {
    suite::registerComponents();
}

PharmacyTest::PharmacyTest() {
    platform::settings::setFilePath(scratch.filePath(QStringLiteral("user.ini")));
    platform::SingleInstance::setLockFolder(scratch.path());
    qunsetenv("PHARMACY_DATA");
}

void PharmacyTest::SetUp() {
    ASSERT_TRUE(scratch.isValid());
    registerSuiteComponents();
    resetRunState();
    // Slips and reports print from the source tree's definitions.
    SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_SOURCE_REPORTS));
}

void PharmacyTest::TearDown() {
    messages.verify();
    resetRunState();
    // Windows a test left open must not leak into the next one.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    platform::SingleInstance::setLockFolder(QString());
    platform::settings::setFilePath(QString());
}

} // namespace support
