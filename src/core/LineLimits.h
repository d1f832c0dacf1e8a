#pragma once

#include "hospitaldb/ValueLimits.h"
#include "platform/Money.h"

#include <QString>

class QWidget;

// What a line can hold, checked where a number is typed: a price box refuses an amount and a
// quantity cell a quantity past them, with a word, keeping what was typed.
namespace limits {

// The largest amount the hospital stores, a typed price and every line computed from one alike
// (hospitaldb/ValueLimits.h: the server holds the workstations' rows to the same).
constexpr platform::Money kLargestAmount =
    platform::Money::fromCentavos(hospitaldb::limits::kLargestAmountCentavos);
// The largest quantity of a line.
constexpr double kLargestQuantity = hospitaldb::limits::kLargestQuantity;

inline const QString kAmountTooLargeMessage =
    QStringLiteral("The amount is too large. Please enter an amount below 10,000,000,000.00.");
inline const QString kQuantityTooLargeMessage = QStringLiteral(
    "The quantity entered is too large: a line holds at most 32767. Please check the quantity.");
inline const QString kLineAmountTooLargeMessage =
    QStringLiteral("The amount of the line would be 10,000,000,000.00 or more. Please check the "
                   "quantity.");
inline const QString kPricedLineTooLargeMessage =
    QStringLiteral("The amount of the line would be 10,000,000,000.00 or more. Please enter a "
                   "smaller amount.");

// Whether an amount is one the hospital stores (either sign).
bool Storable(platform::Money amount);

// Why a typed amount (a price) cannot be taken: one the hospital cannot store, read as a number
// whatever its form ("1e15" is a thousand million million); empty when it can.
QString AmountRefusal(const QString& typed);

// Why a price typed for a line of that quantity cannot be taken: a price the hospital cannot
// store, or a line amount it cannot store; empty when it can.
QString PriceRefusal(const QString& typed, double quantity);

// Why a quantity typed into a line of that unit price cannot be taken: more than a line holds,
// or a line amount the hospital cannot store; empty when it can.
QString QuantityRefusal(double quantity, platform::Money unitPrice);

// The quantity cells' check: says why a quantity cannot be taken (information icon) and
// answers false; true when it can.
bool TakeQuantity(double quantity, platform::Money unitPrice);

} // namespace limits
