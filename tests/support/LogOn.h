#pragma once

#include "support/ModalInterceptor.h"

#include <QString>
#include <functional>

namespace support {

// Answers the suite's log-on dialog by typing the employee number and password into it and
// pressing Enter in each field, as a user does. `afterLogOn` runs once the dialog has closed
// after a successful log-on (before start-up goes on).
void logOnAs(ModalInterceptor& modals, const QString& employee, const QString& password,
             std::function<void()> afterLogOn = {});
// Answers the log-on dialog with Esc.
void cancelLogOn(ModalInterceptor& modals);

} // namespace support
