#pragma once

#include "platform/AppError.h"

namespace platform::report {

// The number of every error the report engine raises; the description says what went wrong.
inline constexpr long kReportError = 3700;

[[noreturn]] inline void raise(const QString& description, const QString& source) {
    throw AppError(kReportError, description, source);
}

} // namespace platform::report
