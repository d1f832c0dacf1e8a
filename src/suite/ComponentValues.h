#pragma once

#include <QVariant>
#include <cmath>
#include <optional>

namespace suite {

// A generic's code as the callers pass it (a number, or its text); none when it is not a whole
// number.
inline std::optional<qlonglong> genericCodeOf(const QVariant& value) {
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::floor(number) != number)
        return std::nullopt;
    return static_cast<qlonglong>(number);
}

} // namespace suite
