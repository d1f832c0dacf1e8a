/*
 * Works out in integers what the pricing tests expect a line to come to. A quantity becomes
 * thousandths and a rate becomes hundredths of a percent. The product of price, quantity and rate
 * is formed in 128 bits, so nothing is rounded before the single final division. Every line
 * builder takes its gross from `atPrice` and its discount from `rateOf`, and charges gross minus
 * discount, so a line's discount and amount always add up to its gross. `itemPrices` reads the
 * prices those rules start from out of the test database.
 */
#include "support/PricingRules.h"

#include "platform/db/Recordset.h"
#include "support/Figures.h"
#include "support/TestDataFolder.h"

#include <cmath>

namespace support::pricing {
namespace {

// Quantities to the thousandth, rates to the hundredth of a percent: the windows take no finer.
constexpr qint64 kQuantityScale = 1000;
constexpr qint64 kRateScale = 100;

// 1.5 becomes 1500; 0.3333 becomes 333, so any finer part of the quantity is dropped here.
qint64 quantityUnits(double quantity) {
    return std::llround(quantity * double(kQuantityScale));
}
// 12.5 percent becomes 1250.
qint64 rateUnits(double rate) {
    return std::llround(rate * double(kRateScale));
}

// numerator / denominator in whole centavos, half away from zero (denominator > 0).
Money rounded(__int128 numerator, __int128 denominator) {
    const bool negative = numerator < 0;
    const __int128 magnitude = negative ? -numerator : numerator;
    // This computes floor(m/d + 1/2) on the magnitude, and the sign is put back afterwards. For
    // example, 5/2 gives (10+2)/4 = 3, and -5/2 gives -3.
    const __int128 whole = (2 * magnitude + denominator) / (2 * denominator);
    return Money::fromCentavos(qint64(negative ? -whole : whole));
}

// price * quantity * parts / 100 %, rounded once; `parts` in hundredths of a percent.
Money portion(Money price, double quantity, qint64 parts) {
    // The denominator is 1000·100·100 = 10,000,000. For example, 12.34 × 1.5 at 20%:
    // 1234·1500·2000 / 10^7 = 370.2, which gives 370 centavos (3.70). The 128-bit product keeps
    // three scaled factors from overflowing.
    return rounded(__int128(price.centavos()) * quantityUnits(quantity) * parts,
                   __int128(kQuantityScale) * 100 * kRateScale);
}

} // namespace

ItemPrices itemPrices(TestDataFolder& folder, const QString& code) {
    // Only the stock row at location '20' is joined in. The code is trimmed, so padded item codes
    // still match.
    const db::Recordset rs = folder.query(
        "SELECT i.SellingPriceIn, i.SellingPriceOut, m.IsSeniorDiscounted "
        "FROM Inventory.tbInvMaster m JOIN Inventory.tbinvent i ON i.ItemID = m.ItemID "
        "AND i.LocationID = '20' WHERE m.ItemID = ?",
        {code.trimmed()});
    // An unknown item gives `found` false and default prices.
    if (rs.recordCount() == 0)
        return {};
    return {.found = true,
            .in = support::figures::stored(rs.field("SellingPriceIn")),
            .out = support::figures::stored(rs.field("SellingPriceOut")),
            .takesDiscount = rs.field("IsSeniorDiscounted").toInt() != 0};
}

QString Line::text() const {
    return QStringLiteral("gross %1, discount %2, amount %3")
        .arg(gross.toString(), discount.toString(), amount.toString());
}

Money rateOf(Money price, double quantity, double rate) {
    return portion(price, quantity, rateUnits(rate));
}

Line atPrice(Money price, double quantity) {
    // 100·100 parts is the whole 100 percent, so the line's gross and its amount are the same.
    const Money amount = portion(price, quantity, 100 * kRateScale);
    return {amount, Money(), amount};
}

Line requestLine(Money price, double quantity, double rate, bool seniorMark) {
    const Money full = atPrice(price, quantity).amount;
    if (!seniorMark)
        return {full, Money(), full};
    // The discount is taken from price × quantity exactly, not from the gross after rounding.
    const Money discount = rateOf(price, quantity, rate);
    return {full, discount, full - discount};
}

Line typeALine(Money price, double quantity, double rate, bool discounted) {
    const Money full = atPrice(price, quantity).amount;
    if (!discounted)
        return {full, Money(), full};
    // Here the discount is taken from the gross after rounding. For example, a gross of 10.05 at
    // 50% gives 502.5 centavos, which rounds to a discount of 5.03 and leaves 5.02 to charge.
    const Money discount = rateOf(full, 1, rate);
    return {full, discount, full - discount};
}

Line employeeLine(Money priceIn, double quantity, double rate) {
    const Money full = atPrice(priceIn, quantity).amount;
    // A zero gross gives a zero discount without working out the rate.
    const Money discount = full.isZero() ? Money() : rateOf(priceIn, quantity, rate);
    return {full, discount, full - discount};
}

bool priceTaken(Money listPrice, Money typed) {
    // A typed price of zero or below is refused. Any positive price at or above the list price is
    // taken.
    return typed.centavos() > 0 && !(typed < listPrice);
}

Line total(const QList<Line>& lines) {
    // Sums each column on its own; an empty list gives a default `Line`.
    Line sum;
    for (const Line& l : lines) {
        sum.gross += l.gross;
        sum.discount += l.discount;
        sum.amount += l.amount;
    }
    return sum;
}

} // namespace support::pricing
