#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// The number a text begins with, as the grids read their cells, written plainly for a number
// reader ("- 1 2.5e3 mg" gives "-12.5e3"): blanks before and inside it skipped, a sign, digits
// and one point, then an exponent (e, E, d or D, a sign, digits) that counts only when a digit
// follows it at once. Empty when the text begins with no number. The grids' numbers
// (conv::leadingNumber) and amounts (Money::leading) both read it, so that a cell is the same
// number to both.
QString leadingNumberText(QStringView text);

} // namespace platform
