#pragma once

#include "support/ModalInterceptor.h"
#include "support/ScriptedMessages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace support {

// Base of the program's tests: every test starts with no application state, no components,
// the system clock, an empty per-user settings file and a lock folder of its own, and fails on
// any message box or modal window it did not expect.
class PharmacyTest : public ::testing::Test {
protected:
    // The settings, environment and lock folder are set before the derived fixture's members
    // (such as a TestDataFolder) are made, so that those may change them.
    PharmacyTest();
    void SetUp() override;
    void TearDown() override;

    // Makes sure every component name of the start-up can be created. Until the suite registers
    // a data component itself, a plain one of its class stands in.
    static void registerSuiteComponents();

    QTemporaryDir scratch;
    ScriptedMessages messages;
    ModalInterceptor modals;
};

} // namespace support
