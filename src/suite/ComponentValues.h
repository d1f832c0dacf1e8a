#pragma once

#include <QString>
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

// An ISO date ("yyyy-mm-dd", a time after it ignored) as the program shows it, "mm/dd/yyyy";
// anything else as it stands. Cheap enough for lists of hundreds of thousands of rows.
inline QString mdyFromIso(const QString& iso) {
    if (iso.size() < 10 || iso.at(4) != QLatin1Char('-') || iso.at(7) != QLatin1Char('-'))
        return iso;
    return iso.mid(5, 2) + QLatin1Char('/') + iso.mid(8, 2) + QLatin1Char('/') + iso.left(4);
}

} // namespace suite
