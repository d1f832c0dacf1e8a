#pragma once

#include <QString>

// The pharmacy's own location on the stock card and in the stock tables.
inline const QString kPharmacyLocation = QStringLiteral("20");
