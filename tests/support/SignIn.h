#pragma once

#include "support/TestDataFolder.h"

#include <QString>

namespace support {

// Who works at which workstation: what the start-up and the board leave in the
// application-wide state once someone has logged on.
struct SignIn {
    QString employee = TestDataFolder::kDemoEmployee;
    QString password = TestDataFolder::kDemoPassword;
    QString host = QStringLiteral("PHARMA-09");
    // The shift chosen at the board; 0 leaves it unchosen.
    int shift = 0;
    // Every component created and connected, the options and the hospital read, as the start-up
    // does; otherwise the session component alone.
    bool allComponents = true;
    // The hospital's name and address in place of the hospital's own.
    QString hospitalName = {};
    QString hospitalAddress = {};
};

// Logs on to the data folder PHARMACY_DATA names, as the start-up does without its windows, and
// sets the employee, workstation and shift. A refusal fails the test fatally.
void signIn(const SignIn& how = {});

} // namespace support
