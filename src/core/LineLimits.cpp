/*
 * Checks typed prices and quantities against the largest storable amount and the largest line
 * quantity. Each check returns the refusal text to show, or an empty text when the value can be
 * taken, and only TakeQuantity shows the message itself. A price is checked against the amount
 * bound before the line bound, so the first rule that fails decides the message.
 */
#include "core/LineLimits.h"

#include "core/Conversions.h"
#include "platform/MsgBox.h"

#include <cmath>

namespace limits {

bool Storable(platform::Money amount) {
    return amount >= -kLargestAmount && amount <= kLargestAmount;
}

QString AmountRefusal(const QString& typed) {
    // A number past what the money reader holds is past the bound anyway.
    const std::optional<platform::Money> amount = platform::Money::parse(typed);
    // numericValue catches forms the money reader cannot hold: "1e15" reads as 1e15 and is refused
    // here.
    if (std::fabs(conv::numericValue(typed)) >= 1e10 || (amount && !Storable(*amount)))
        return kAmountTooLargeMessage;
    return {};
}

QString PriceRefusal(const QString& typed, double quantity) {
    if (const QString refusal = AmountRefusal(typed); !refusal.isEmpty())
        return refusal;
    const std::optional<platform::Money> price = platform::Money::parse(typed);
    // A price that Money::parse cannot read is not refused here.
    if (price && !Storable(price->times(quantity)))
        return kPricedLineTooLargeMessage;
    return {};
}

QString QuantityRefusal(double quantity, platform::Money unitPrice) {
    // Written as a negated "<=" so that a NaN quantity, for which every comparison is false, is
    // refused too.
    if (!(std::fabs(quantity) <= kLargestQuantity))
        return kQuantityTooLargeMessage;
    if (!Storable(unitPrice.times(quantity)))
        return kLineAmountTooLargeMessage;
    return {};
}

bool TakeQuantity(double quantity, platform::Money unitPrice) {
    const QString refusal = QuantityRefusal(quantity, unitPrice);
    if (refusal.isEmpty())
        return true;
    platform::MsgBox(refusal, platform::vbInformation);
    return false;
}

} // namespace limits
