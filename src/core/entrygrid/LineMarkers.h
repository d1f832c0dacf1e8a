#pragma once

#include <QString>

// Texts the entry windows write into the cells of a line to mark what becomes of it.
namespace LineMarkers {

// In the numeric cells of a line that will not be posted.
inline const QString XXX = QStringLiteral("XXX");
// Request lines withdrawn, or left pending.
inline const QString CANCELLED = QStringLiteral("CANCELLED");
inline const QString DELAYED = QStringLiteral("DELAYED");
// Unit-dose lines.
inline const QString BYPASSED = QStringLiteral("BYPASSED");
inline const QString DISCONTINUED = QStringLiteral("DISCONTINUED");
inline const QString Issued = QStringLiteral("--Issued--");
inline const QString Discontinued = QStringLiteral("--Discontinued--");
// In the numeric cells of a discontinued unit-dose line.
inline const QString DiscontinuedCells = QStringLiteral("!!!");
// Flags kept in hidden columns, and the scan flag of a request line.
inline const QString Flag = QStringLiteral("*");
inline const QString Scanned = QStringLiteral("1");
inline const QString NotScanned = QStringLiteral("0");

} // namespace LineMarkers
